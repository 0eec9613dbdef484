#include "game/levels/PackageGroup.h"

namespace game {

void PackageGroup::Describe(platform::Fields<PackageGroup>& f) {
  using platform::FieldUse;
  f.Field("GroupName", &PackageGroup::GroupName)
      .Field("colorIdGroup", &PackageGroup::colorIdGroup, FieldUse::Runtime)
      .Field("isAuto", &PackageGroup::isAuto)
      .Field("groupID", &PackageGroup::groupID, FieldUse::Runtime)
      .Field("contGroup", &PackageGroup::contGroup);
}

void PackageGroup::GetFolderFiles() {}

void PackageGroup::Init() {}

}  // namespace game
