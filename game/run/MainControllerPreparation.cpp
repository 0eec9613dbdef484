/*
 * Init resets the run's values, asks MissingForRun whether the scene is complete, reads the play
 * order from LevelGenerate, then fills the part colours and builds the level. CreateLevel copies
 * the chosen template and hands its paths and finish point to the hero. An unmet precondition ends
 * the preparation early and leaves the values set up to that point in place. PaletteMaterial
 * stands apart: other components call it to turn a colour id into a material of the controller's
 * palette.
 */
#include "game/run/MainController.h"

// MainController: the run's preparation when the scene loads (the designer values it needs,
// the play order, the level) and the colours of the track parts.

#include <string>
#include <typeinfo>
#include <vector>

#include "game/flow/LevelManager.h"
#include "game/flow/ScoreManager.h"
#include "game/hero/Exit.h"
#include "game/hero/Follow.h"
#include "game/levels/Level.h"
#include "game/levels/LevelGenerate.h"
#include "game/levels/PackageGroup.h"
#include "game/levels/PathPart.h"
#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"

namespace game {

using platform::Log;
using platform::LogWarning;

// Returns the first problem found as text for the log, or an empty string when the run can be
// prepared. LEN_COLOR has to be set before the call, since the palette size is measured against
// it.
std::string MainController::MissingForRun() const {
  if (!contLevel) return "field \"contLevel\" is not set";
  if (!player) return "field \"player\" is not set";
  if (static_cast<int>(listColorMat.size()) < LEN_COLOR) {
    return "field \"listColorMat\" holds " + std::to_string(listColorMat.size()) + " materials, needs " +
           std::to_string(LEN_COLOR);
  }
  // Covers the whole list, so an empty slot beyond LEN_COLOR also blocks the run.
  for (std::size_t i = 0; i < listColorMat.size(); ++i)
    if (!listColorMat[i]) return "field \"listColorMat\": element " + std::to_string(i) + " is empty";
  if (listParts.size() < static_cast<std::size_t>(kPartCount)) {
    return "field \"listParts\" holds " + std::to_string(listParts.size()) + " part templates, needs " +
           std::to_string(kPartCount);
  }
  for (std::size_t i = 0; i < listParts.size(); ++i)
    if (!listParts[i]) return "field \"listParts\": element " + std::to_string(i) + " is empty";
  if (!LevelGenerate::Instance()) return "no LevelGenerate in the scene";
  return {};
}

void MainController::Init() {
  isFever = false;
  isPerfect = false;
  counterTimeFever = timeFever;
  eventID = 0;
  SetScore(0);
  ScoreManager* scores = Scores();
  SetCoin(scores ? scores->GetCoin() : 0);
  LEN_COLOR = 3;
  speedRun = 48.0f;
  speedSlow = 10.0f;
  speedFast = 48.0f;

  if (std::string missing = MissingForRun(); !missing.empty()) {
    LogWarning("MainController on \"" + name() + "\": " + missing + "; the run is not prepared");
    return;
  }
  LevelGenerate* lg = LevelGenerate::Instance();
  const LevelReturnData record = lg->callSelectIndex();
  indexLevel = record.index;
  levelNumber_ = levelManager ? levelManager->GetLevel() : 1;
  Log(std::to_string(levelNumber_) + "...Init..." + std::to_string(indexLevel));
  lg->GetLevelData(false, false);
  listLevels = lg->getlistLevelAll;
  if (record.mixerEventID == 1) {
    Log("generate level index....");
    lg->GetLevelData(true, true);
    // The second load comes after listLevels was filled, so the list has to be taken again.
    listLevels = lg->getlistLevelAll;
  }
  // Must come before CreateLevel, which indexes listLevels without a check of its own.
  if (listLevels.empty()) {
    LogWarning("MainController on \"" + name() + "\": the play order holds no level; the run is not prepared");
    return;
  }
  indexLevel = lg->PlayableIndex(indexLevel);
  ColorGenerate();
  CreateLevel();
}

// Joins six blocks, one UniqueRandomInt call for each; clearing first keeps a repeated call from
// growing the list.
void MainController::ColorGenerate() {
  listPartColors.clear();
  for (int i = 0; i < 6; ++i) {
    const std::vector<int> block = MyUtils::UniqueRandomInt(0, LEN_COLOR, true);
    listPartColors.insert(listPartColors.end(), block.begin(), block.end());
  }
}

void MainController::CreateLevel() {
  Level* chosen = listLevels[static_cast<std::size_t>(indexLevel)].Get();
  if (!chosen) {
    LogWarning("MainController on \"" + name() + "\": play order position " + std::to_string(indexLevel) +
        " names no level template; the run is not prepared");
    return;
  }
  platform::GameObject* created =
      MyUtils::CreateUtils(chosen->gameObject(), platform::Vec3(0.0f), contLevel.Get(), platform::Quat(1, 0, 0, 0));
  selectLevel = created ? created->GetComponent<Level>() : nullptr;
  if (!selectLevel) return;
  // Takes the template's name, not that of the copy in selectLevel.
  templatePlayed_ = chosen->name();
  Follow* follow = player.Get();
  // follow is used unchecked because MissingForRun has already refused an unset player. The paths
  // go in before index 0 is chosen.
  follow->listPaths = selectLevel->listPaths;
  follow->SetIndexPaths(0);
  Exit* exit = selectLevel->exit.Get();
  if (exit && exit->exitDot) {
    follow->posFinish = exit->exitDot->transform()->position();
  } else {
    LogWarning("MainController: level \"" + selectLevel->name() + "\" has no exit point; the hero stops at the origin");
  }
}

// Null comes back for a missing controller, an id outside the list or an empty slot; the last
// gives no warning, and `quiet` silences the other two. With three materials, ids 0 to 2 pass and
// 3 fails the size test.
platform::Material* MainController::PaletteMaterial(int colorId, const platform::Component& user, bool quiet) {
  const MainController* mc = Instance();
  const std::size_t size = mc ? mc->listColorMat.size() : 0;
  if (mc && colorId >= 0 && static_cast<std::size_t>(colorId) < size) return mc->listColorMat[static_cast<std::size_t>(colorId)].Get();
  if (!quiet) {
    LogWarning(platform::fields::ShortTypeName(typeid(user)) + " on \"" + user.name() + "\": colour " + std::to_string(colorId) +
        " has no palette material (" +
        (mc ? "the run controller's listColorMat holds " + std::to_string(size) : std::string("no run controller")) + ")");
  }
  return nullptr;
}

}  // namespace game
