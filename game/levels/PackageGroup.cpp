/*
 * Fills a track part's package with one randomly picked pixel group. GetFolderFiles turns
 * GroupName and groupID into a resource folder, copies one template from it under contGroup and
 * passes colorIdGroup to the copy. It reads these values while it runs, so they have to be set
 * before the call.
 */
#include "game/levels/PackageGroup.h"

#include <string>

#include "game/track/GroupPixelPath.h"
#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/math/Random.h"

namespace game {

using platform::Log;
using platform::LogWarning;

void PackageGroup::Describe(platform::Fields<PackageGroup>& f) {
  using platform::FieldUse;
  f.Field("GroupName", &PackageGroup::GroupName)
      .Field("colorIdGroup", &PackageGroup::colorIdGroup, FieldUse::Runtime)
      .Field("isAuto", &PackageGroup::isAuto)
      .Field("groupID", &PackageGroup::groupID, FieldUse::Runtime)
      .Field("contGroup", &PackageGroup::contGroup);
}

void PackageGroup::GetFolderFiles() {
  // GroupName "Cube" with groupID 2 gives "Groups/G_Cube/2".
  m_Path = "Groups/G_" + GroupName + "/" + std::to_string(groupID);
  const std::vector<platform::GameObject*> templates = platform::Resources::LoadAll(m_Path);
  if (templates.empty()) {
    LogWarning("PackageGroup \"" + name() + "\": no pixel-group template in Resources/" + m_Path +
        "; the part carries no pixel group");
    return;
  }
  if (!contGroup) {
    LogWarning("PackageGroup \"" + name() + "\": field \"contGroup\" is not set; the part carries no pixel group");
    return;
  }
  // The upper bound is exclusive: four templates give 0 to 3, each a valid index. An empty list
  // has to be turned away before this point, as it has no entry to pick.
  const int pick = platform::Random::Range(0, static_cast<int>(templates.size()));
  const platform::GameObject* chosen = templates[static_cast<std::size_t>(pick)];
  Log("file " + GroupName + " id: " + std::to_string(groupID) + " len: " + chosen->name() + " ========= " +
      std::to_string(pick));
  platform::GameObject* created = MyUtils::CreateUtils(chosen, chosen->transform()->localPosition(), contGroup.Get(),
                                                       platform::Quat(1, 0, 0, 0));
  if (!created) return;
  // A copy without a GroupPixelPath stays in the scene; it just never receives the colour.
  if (GroupPixelPath* group = created->GetComponent<GroupPixelPath>()) {
    group->SetSelectColorGroup(colorIdGroup);
  } else {
    LogWarning("PackageGroup \"" + name() + "\": template \"" + chosen->name() + "\" in Resources/" + m_Path +
        " carries no GroupPixelPath; its lanes keep their colours");
  }
}

void PackageGroup::Init() { GetFolderFiles(); }

}  // namespace game
