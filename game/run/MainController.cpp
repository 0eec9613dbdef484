#include "game/run/MainController.h"

#include "game/flow/HUDPanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/hero/Follow.h"
#include "game/levels/Level.h"
#include "game/levels/PackageGroup.h"
#include "game/levels/PathPart.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"

namespace game {

platform::Ref<MainController> MainController::_mc;

void MainController::Describe(platform::Fields<MainController>& f) {
  using platform::FieldUse;
  f.Field("contLevel", &MainController::contLevel)
      .Field("prefPsDestroy", &MainController::prefPsDestroy)
      .Field("prefHeroDestroy", &MainController::prefHeroDestroy)
      .Field("prefJumpPS", &MainController::prefJumpPS)
      .Field("objWater", &MainController::objWater)
      .Field("speedEffect", &MainController::speedEffect)
      .Field("listLevels", &MainController::listLevels, FieldUse::Runtime)
      .Field("particleSystem", &MainController::particleSystem)
      .Field("speedRun", &MainController::speedRun, FieldUse::Runtime)
      .Field("speedSlow", &MainController::speedSlow, FieldUse::Runtime)
      .Field("speedFast", &MainController::speedFast, FieldUse::Runtime)
      .Field("rangeY", &MainController::rangeY)
      .Field("LEN_COLOR", &MainController::LEN_COLOR, FieldUse::Runtime)
      .Field("listPartColors", &MainController::listPartColors, FieldUse::Runtime)
      .Field("listColorMat", &MainController::listColorMat)
      .Field("listPackages", &MainController::listPackages)
      .Field("listParts", &MainController::listParts)
      .Field("player", &MainController::player)
      .Field("selectLevel", &MainController::selectLevel, FieldUse::Runtime)
      .Field("imgFever", &MainController::imgFever)
      .Field("hUDPanel", &MainController::hUDPanel)
      .Field("levelManager", &MainController::levelManager, FieldUse::Runtime);
}

void MainController::Awake() {}

void MainController::Start() {}

void MainController::Update() {}

void MainController::CreateJumpPP() {}

void MainController::LevelFinish() {}

void MainController::LevelCelebrate() {}

void MainController::GameOver() {}

void MainController::SetPosWater(float) {}

void MainController::SetIsHeroDestroy(const CustomData& d) { _IsHeroDestroy = d; }

void MainController::SetCoin(int v) { _coin = v; }

void MainController::SetScore(int v) { _score = v; }

void MainController::SetPercentCounter(int v) { _percentCounter = v; }

void MainController::SetCounterPixel(int v) { _counterPixel = v; }

void MainController::SetCounterFever(int v) { _counterFever = v; }

void MainController::callTaptic(float, int, int) {}

void MainController::Init() {}

void MainController::ColorGenerate() {}

void MainController::CreateLevel() {}

int MainController::GetLevel() { return indexLevel; }

void MainController::CalculateFever(int) {}

void MainController::finishFever() {}

void MainController::tapticRun() {}

}  // namespace game
