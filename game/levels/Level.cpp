/*
 * Builds the track of one run while the level is being created, then sets the water height below
 * it. Random draws from the depth tables give a chain of part indices, and the parts are created
 * end to end with the exit after the last. Chain, group numbers and the run controller's colours
 * are matched by position, so all three must be ready before the first part is created. The final
 * pass reads the parts container, not the chain.
 */
#include "game/levels/Level.h"

#include <algorithm>
#include <string>

#include "game/hero/Exit.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/math/Text.h"

namespace game {

using platform::Log;
using platform::LogWarning;

namespace {

// A draw for the chain's forks: a random integer in [0, 8), low below 4 (probability 1/2).
bool DrawLow() { return platform::Random::Range(0, 8) < 4; }

}  // namespace

void Level::Describe(platform::Fields<Level>& f) {
  using platform::FieldUse;
  f.Field("ID", &Level::ID).Range(0, 9999)
      .Field("TYPE", &Level::TYPE).Range(0, 1)
      .Field("contParts", &Level::contParts)
      .Field("prefExit", &Level::prefExit)
      .Field("contExit", &Level::contExit)
      .Field("listPaths", &Level::listPaths)
      .Field("exit", &Level::exit, FieldUse::Runtime)
      .Field("waterY", &Level::waterY)
      .Field("listCreatePart", &Level::listCreatePart, FieldUse::Runtime);
}

// The track comes first because Init reads the children of the parts container. Init also runs
// when no track was built, so a run controller still gets its water height.
void Level::Awake() {
  GenerateLevel();
  Init();
}

// A part listed twice in a table comes up twice as often. An empty table returns before the draw,
// which needs at least one position.
int Level::GetRangeID(const CustomData& _data) {
  if (_data.pathDepth.empty()) {
    LogWarning("Level \"" + name() + "\": an empty depth table gives part 0");
    return 0;
  }
  const int pick = platform::Random::Range(0, static_cast<int>(_data.pathDepth.size()));
  return _data.pathDepth[static_cast<std::size_t>(pick)];
}

void Level::LevelFinish() {
  if (Exit* e = exit.Get()) e->RunPS();
}

// The chain has 7 to 10 parts: the welcome part, an opening of 1 to 4, then five more. A high
// first draw opens with depth 0 (7 in all). A low one opens with depths 1 and 2 (8), with depth 4
// between them half the time (9), followed by depth 6 in half of those cases (10). Parts are
// pushed in track order.
void Level::GenerateLevel() {
  pathWelcome.pathDepth = listDepthWelcome;
  pathDepth0.pathDepth = listDepth0;
  pathDepth1.pathDepth = listDepth1;
  pathDepth2.pathDepth = listDepth2;
  pathDepth3.pathDepth = listDepth3;
  pathDepth4.pathDepth = listDepth4;
  pathDepth5.pathDepth = listDepth5;
  pathDepth6.pathDepth = listDepth6;
  pathDepth7.pathDepth = listDepth7;
  listPathDepths = {pathWelcome, pathDepth0, pathDepth1, pathDepth2, pathDepth3,
                    pathDepth4,  pathDepth5, pathDepth6, pathDepth7};
  listCreateID.clear();

  listCreateID.push_back(GetRangeID(pathWelcome));
  const bool low = DrawLow();
  if (low) {
    listCreateID.push_back(GetRangeID(pathDepth1));
    if (DrawLow()) {
      listCreateID.push_back(GetRangeID(pathDepth4));
      if (!DrawLow()) listCreateID.push_back(GetRangeID(pathDepth6));
    }
    listCreateID.push_back(GetRangeID(pathDepth2));
  }
  if (!low) listCreateID.push_back(GetRangeID(pathDepth0));
  listCreateID.push_back(GetRangeID(pathDepth0));
  listCreateID.push_back(GetRangeID(pathDepth3));
  listCreateID.push_back(GetRangeID(pathDepth0));
  listCreateID.push_back(DrawLow() ? GetRangeID(pathDepth7) : GetRangeID(pathDepth5));
  listCreateID.push_back(GetRangeID(pathDepth0));

  MixerPartGroupID();
  CreateParts();
}

// Whole blocks are appended until each part has a number, so the list may end up longer than the
// chain.
void Level::MixerPartGroupID() {
  listGroupID.clear();
  while (listGroupID.size() < listCreateID.size()) {
    const std::vector<int> block = MyUtils::UniqueRandomInt(1, 6, true);
    listGroupID.insert(listGroupID.end(), block.begin(), block.end());
  }
  // Drawn over the whole list, spare entries included, so the 0 can fall beyond the last part and
  // reach none.
  const int zero = platform::Random::Range(0, static_cast<int>(listGroupID.size()));
  listGroupID[static_cast<std::size_t>(zero)] = 0;
  MyUtils::printList(listGroupID);
  Log(std::to_string(listGroupID.size()) + " ----------- total part: " + std::to_string(listCreateID.size()));
}

// The order of the checks matters: the controller before its lists, the index range before the
// template lookup. CreateParts relies on them and uses controller, template and colour without
// testing again.
std::string Level::MissingForAssembly() const {
  MainController* mc = MainController::Instance();
  if (!mc) return "no MainController in the scene";
  if (!contParts) return "field \"contParts\" is not set";
  if (mc->listPartColors.size() < listCreateID.size()) {
    return "the run controller's colour sequence holds " + std::to_string(mc->listPartColors.size()) +
           " entries for " + std::to_string(listCreateID.size()) + " parts";
  }
  for (int index : listCreateID) {
    if (index < 0 || index >= static_cast<int>(mc->listParts.size()) ||
        !mc->listParts[static_cast<std::size_t>(index)]) {
      return "part " + std::to_string(index) + " is not among the run controller's " +
             std::to_string(mc->listParts.size()) + " part templates";
    }
  }
  return {};
}

void Level::CreateParts() {
  listCreatePart.clear();
  if (std::string missing = MissingForAssembly(); !missing.empty()) {
    LogWarning("Level \"" + name() + "\": " + missing + "; no track is built");
    return;
  }
  MainController* mc = MainController::Instance();
  platform::Vec3 next(0.0f);
  for (std::size_t i = 0; i < listCreateID.size(); ++i) {
    const PathPart* tmpl = mc->listParts[static_cast<std::size_t>(listCreateID[i])].Get();
    platform::GameObject* created =
        MyUtils::CreateUtils(tmpl->gameObject(), next, contParts.Get(), platform::Quat(1, 0, 0, 0));
    PathPart* part = created ? created->GetComponent<PathPart>() : nullptr;
    // A skipped part leaves `next` unchanged. Since `i` still advances, later parts keep the
    // colour and group of their own place in the chain.
    if (!part) continue;
    if (part->posEnd) {
      next = part->posEnd->position();
    } else {
      LogWarning("Level \"" + name() + "\": part \"" + part->name() + "\" has no end marker; the next part starts where it does");
      next = part->transform()->position();
    }
    part->colorIdPart = mc->listPartColors[i];
    part->SetGroupID(listGroupID[i]);
    listCreatePart.emplace_back(part);
  }
  CreateExit();
}

void Level::CreateExit() {
  if (listCreatePart.empty() || !listCreatePart.back()) return;
  if (!prefExit) {
    LogWarning("Level \"" + name() + "\": field \"prefExit\" is not set; the level has no exit");
    return;
  }
  const PathPart* last = listCreatePart.back().Get();
  const platform::Vec3 end = last->posEnd ? last->posEnd->position() : last->transform()->position();
  platform::GameObject* created = MyUtils::CreateUtils(prefExit.Get(), platform::Vec3(end.x, end.y + 0.1f, end.z),
                                                       contExit ? contExit.Get() : gameObject(),
                                                       platform::Euler(90.0f, 0.0f, 0.0f));
  exit = created ? created->GetComponent<Exit>() : nullptr;
  if (!exit) LogWarning("Level \"" + name() + "\": the exit template carries no Exit");
}

void Level::Init() {
  listPaths.clear();
  if (contParts) {
    platform::Transform* parts = contParts->transform();
    for (int i = 0; i < parts->childCount(); ++i) {
      platform::GameObject* child = parts->GetChild(i)->gameObject();
      PathPart* part = child->GetComponent<PathPart>();
      if (!part) {
        LogWarning("Level \"" + name() + "\": child \"" + child->name() + "\" of the parts carries no PathPart");
        continue;
      }
      // An inactive child still lowers the water, but only an active one adds a path.
      if (part->posStart) waterY = std::min(waterY, part->posStart->position().y);
      if (part->posEnd) waterY = std::min(waterY, part->posEnd->position().y);
      if (child->activeSelf() && part->path) listPaths.push_back(part->path);
    }
  }
  Log("Water Y: " + platform::FormatFloat(waterY));
  // At least 20 below the lowest marker or the template's own value, and never above -80: a lowest
  // point of -70 gives -90, while -10 would give -30 and so becomes -80.
  waterY = std::min(waterY - 20.0f, -80.0f);
  if (MainController* mc = MainController::Instance()) mc->SetPosWater(waterY);
}

}  // namespace game
