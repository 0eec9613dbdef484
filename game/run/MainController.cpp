/*
 * Keeps the values of a run in step with what the player sees and feels. Start resets the fever
 * gauge, finds the level manager and then prepares the run; from there Update feeds the progress
 * bar and the fever step each frame. The coin and score setters each store the value, show it on
 * the HUD, request a haptic pulse and inform the score manager, and the Add methods go through
 * them so no step is missed. All pulses share one set of haptic fields, so the latest request
 * decides strength and length for those still pending.
 */
#include "game/run/MainController.h"

// The run controller's fields, its singleton, the frame's progress bar, the run's counters,
// the jump effect and the haptic pulses. Its other ideas have their own files:
// MainControllerPreparation.cpp (the run's preparation and the part colours),
// MainControllerFever.cpp (fever) and MainControllerRunEnd.cpp (the end of the run).

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/HUDPanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScoreManager.h"
#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/levels/Level.h"
#include "game/levels/PackageGroup.h"
#include "game/levels/PathPart.h"
#include "game/util/AddCapped.h"
#include "game/util/MyUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Haptics.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Log;
using platform::LogWarning;
using platform::Ref;
using platform::Time;

Ref<MainController> MainController::_mc;

namespace {

// Out-of-range strengths are folded in: negative values play light, values above 2 play heavy.
platform::HapticImpact ImpactOf(int power) {
  if (power <= 0) return platform::HapticImpact::Light;
  if (power == 1) return platform::HapticImpact::Medium;
  return platform::HapticImpact::Heavy;
}

}  // namespace

void MainController::Describe(platform::Fields<MainController>& f) {
  using platform::FieldUse;
  // The action name "tapticRun" is the same string that callTaptic schedules and tapticRun
  // cancels, so the three have to change together.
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
      .Min(0)
      .Field("LEN_COLOR", &MainController::LEN_COLOR, FieldUse::Runtime)
      .Field("listPartColors", &MainController::listPartColors, FieldUse::Runtime)
      .Field("listColorMat", &MainController::listColorMat)
      .Field("listPackages", &MainController::listPackages)
      .Field("listParts", &MainController::listParts)
      .Field("player", &MainController::player)
      .Field("selectLevel", &MainController::selectLevel, FieldUse::Runtime)
      .Field("imgFever", &MainController::imgFever)
      .Field("hUDPanel", &MainController::hUDPanel)
      .Field("levelManager", &MainController::levelManager, FieldUse::Runtime)
      .Action("tapticRun", &MainController::tapticRun)
      .NeedsObject<LevelManager>("Canvas");
}

void MainController::Awake() {
  if (_mc && _mc.Get() != this) {
    platform::Destroy(gameObject());
    return;
  }
  _mc = this;
}

void MainController::Start() {
  SetCounterFever(0);
  platform::GameObject* canvas = platform::GameObject::Find("Canvas");
  // Looked up before Init, so that preparation already finds the reference set, or null with the
  // warning logged.
  levelManager = canvas ? canvas->GetComponent<LevelManager>() : nullptr;
  if (!levelManager) LogWarning("MainController on \"" + name() + "\": no LevelManager on \"Canvas\"; levels count as 1");
  Init();
}

void MainController::Update() {
  GameManager* gm = GameManager::Instance();
  Follow* follow = player.Get();
  Body* body = follow ? follow->body.Get() : nullptr;
  const bool playing = gm && gm->CheckState(States::Play);
  // The HUD's progress bar, once the hero runs.
  if (playing && body && body->eventID == 1 && hUDPanel) {
    if (platform::Slider* slider = hUDPanel->levelSlider.Get()) {
      // A maximum of 0 marks a bar not yet sized. A path of 350 sets the maximum once, and
      // walkTravelled is then written against it each frame; if the distance is still 0, the next
      // frame tries again. With a maximum of 1 or less the value is left alone.
      if (slider->maxValue() == 0.0f) slider->SetMaxValue(follow->getPathDistance());
      if (slider->maxValue() > 1.0f) slider->SetValue(follow->walkTravelled);
    }
  }
  // Called outside play too, and with a null body when there is no hero, because the view still
  // has to ease back after fever has ended.
  FeverStep(body, Time::deltaTime(), playing);
}

void MainController::CreateJumpPP() {
  Follow* follow = player.Get();
  Body* body = follow ? follow->body.Get() : nullptr;
  if (!body || !prefJumpPS) return;
  const platform::Vec3 p = follow->transform()->position();
  const platform::Vec3 local = body->transform()->localPosition();
  // Only the body's sideways offset is added: with the carrier at x 4 and the body at local x 1.5
  // the effect appears at 5.5. Height and depth come from the carrier, so the body's own lift does
  // not raise the effect.
  platform::GameObject* effect = MyUtils::CreateUtils(prefJumpPS.Get(), platform::Vec3(p.x + local.x, p.y, p.z),
                                                      follow->contPS.Get(), platform::Euler(-90.0f, 0.0f, 0.0f));
  if (!effect) return;
  platform::ParticleSystem* ps = effect->GetComponentInChildren<platform::ParticleSystem>();
  platform::Material* mat = PaletteMaterial(body->colorIdBody, *this);
  // Without a palette material the effect keeps the template's colour.
  if (ps && mat) ps->main.startColor = mat->color;
}

void MainController::SetPosWater(float _y) {
  if (!objWater) return;
  objWater->transform()->SetPosition(platform::Vec3(0.0f, _y, 0.0f));
}

ScoreManager* MainController::Scores() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->scoreManager.Get() : nullptr;
}

void MainController::SetCoin(int v) {
  _coin = v;
  if (hUDPanel && hUDPanel->coinTxt) hUDPanel->coinTxt->text = std::to_string(v);
  callTaptic(0.0f, 1, 2);
  if (ScoreManager* scores = Scores()) scores->UpdateCoin(v);
}

void MainController::AddCoin(int _add) { SetCoin(AddCapped(_coin, _add)); }

void MainController::SetScore(int v) {
  _score = v;
  if (hUDPanel && hUDPanel->scoreTxt) hUDPanel->scoreTxt->text = std::to_string(v);
  callTaptic(0.0f, 1, 1);
  if (ScoreManager* scores = Scores()) scores->UpdateScore(1);
}

void MainController::AddScore(int _add) { SetScore(AddCapped(_score, _add)); }

void MainController::SetPercentCounter(int v) { _percentCounter = v; }

// The percent counter has to be set first, since it tells a cleared section from one that had
// nothing to collect. With 12 blocks, the call that brings the value to 0 rates the section
// perfect; with a percent counter of 0 the same call does nothing. While isPerfect stays true,
// further calls at 0 do not repeat the rating.
void MainController::SetCounterPixel(int v) {
  _counterPixel = v;
  if (v > 0) return;
  if (isPerfect) return;
  if (_percentCounter < 1) return;
  isPerfect = true;
  Log("PERFECT...");
  if (hUDPanel) hUDPanel->SetIsPrefect(true);
}

void MainController::callTaptic(float _time, int _len, int _type) {
  countTaptic = _len;
  indexTaptic = 0;
  tapticPower = _type;
  // A pulse cancelled by an earlier one of the same frame's batch must not run either: each
  // pending call remembers the cancel count it was scheduled under.
  const int cancels = tapticCancels_;
  // Two requests made under cancel count 4 both remember 4. If the first pulse completes the
  // batch, the count becomes 5 and the second does nothing, while a request made afterwards
  // remembers 5 and runs.
  platform::Invoke(this, "tapticRun", _time, [this, cancels] {
    if (cancels == tapticCancels_) tapticRun();
  });
}

void MainController::tapticRun() {
  platform::Haptics::Impact(ImpactOf(tapticPower));
  ++indexTaptic;
  // The pulse is played before this test, so even a length of 0 gives one pulse. CancelInvoke
  // drops the calls still waiting under this name, and raising the count disables those it no
  // longer reaches.
  if (indexTaptic >= countTaptic) {
    platform::CancelInvoke(this, "tapticRun");
    ++tapticCancels_;
  }
}

}  // namespace game
