#include "game/run/MainController.h"

#include <string>
#include <typeinfo>

#include "game/flow/GameManager.h"
#include "game/flow/HUDPanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/ScoreManager.h"
#include "game/hero/Body.h"
#include "game/hero/Exit.h"
#include "game/hero/Follow.h"
#include "game/hero/HeroDestroy.h"
#include "game/levels/Level.h"
#include "game/levels/LevelGenerate.h"
#include "game/levels/PackageGroup.h"
#include "game/levels/PathPart.h"
#include "game/util/AddCapped.h"
#include "game/util/MyUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Text.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Haptics.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Log;
using platform::Ref;
using platform::Time;

Ref<MainController> MainController::_mc;

namespace {

ScoreManager* Scores() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->scoreManager.Get() : nullptr;
}

platform::HapticImpact ImpactOf(int power) {
  if (power <= 0) return platform::HapticImpact::Light;
  if (power == 1) return platform::HapticImpact::Medium;
  return platform::HapticImpact::Heavy;
}

}  // namespace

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
  levelManager = canvas ? canvas->GetComponent<LevelManager>() : nullptr;
  if (!levelManager) Log("MainController on \"" + name() + "\": no LevelManager on \"Canvas\"; levels count as 1");
  Init();
}

std::string MainController::MissingForRun() const {
  if (!contLevel) return "field \"contLevel\" is not set";
  if (!player) return "field \"player\" is not set";
  if (static_cast<int>(listColorMat.size()) < LEN_COLOR) {
    return "field \"listColorMat\" holds " + std::to_string(listColorMat.size()) + " materials, needs " +
           std::to_string(LEN_COLOR);
  }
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
    Log("MainController on \"" + name() + "\": " + missing + "; the run is not prepared");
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
    listLevels = lg->getlistLevelAll;
  }
  if (listLevels.empty()) {
    Log("MainController on \"" + name() + "\": the play order holds no level; the run is not prepared");
    return;
  }
  indexLevel = lg->PlayableIndex(indexLevel);
  ColorGenerate();
  CreateLevel();
}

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
    Log("MainController on \"" + name() + "\": play order position " + std::to_string(indexLevel) +
        " names no level template; the run is not prepared");
    return;
  }
  platform::GameObject* created =
      MyUtils::CreateUtils(chosen->gameObject(), platform::Vec3(0.0f), contLevel.Get(), platform::Quat(1, 0, 0, 0));
  selectLevel = created ? created->GetComponent<Level>() : nullptr;
  if (!selectLevel) return;
  templatePlayed_ = chosen->name();
  Follow* follow = player.Get();
  follow->listPaths = selectLevel->listPaths;
  follow->SetIndexPaths(0);
  Exit* exit = selectLevel->exit.Get();
  if (exit && exit->exitDot) {
    follow->posFinish = exit->exitDot->transform()->position();
  } else {
    Log("MainController: level \"" + selectLevel->name() + "\" has no exit point; the hero stops at the origin");
  }
}

void MainController::Update() {
  GameManager* gm = GameManager::Instance();
  Follow* follow = player.Get();
  Body* body = follow ? follow->body.Get() : nullptr;
  const float dt = Time::deltaTime();
  if (gm && gm->CheckState(States::Play)) {
    if (body && body->eventID == 1 && hUDPanel) {
      if (platform::Slider* slider = hUDPanel->levelSlider.Get()) {
        if (slider->maxValue() == 0.0f) slider->SetMaxValue(follow->getPathDistance());
        if (slider->maxValue() > 1.0f) slider->SetValue(follow->walkTravelled);
      }
    }
    if (eventID == 1) {
      if (body) {
        if (platform::Camera* cam = body->camreaMain.Get())
          cam->fieldOfView = platform::Lerp(cam->fieldOfView, 135.0f, 3.0f * dt);
        if (platform::CapsuleCollider* capsule = body->boxCollider.Get())
          capsule->SetRadius(platform::Lerp(capsule->radius(), 8.0f, 10.0f * dt));
      }
      speedFast = 55.0f;
      speedRun = platform::Lerp(speedRun, 55.0f, 2.0f * dt);
      counterTimeFever -= dt;
      if (imgFever) imgFever->SetFillAmount(counterTimeFever / timeFever);
      if (counterTimeFever <= 0.0f) finishFever();
    }
  }
  if (eventID == 2 && body) {
    platform::Camera* cam = body->camreaMain.Get();
    if (cam) cam->fieldOfView = platform::Lerp(cam->fieldOfView, 110.0f, 2.0f * dt);
    if (platform::CapsuleCollider* capsule = body->boxCollider.Get())
      capsule->SetRadius(platform::Lerp(capsule->radius(), 2.5f, 10.0f * dt));
    if (!cam || cam->fieldOfView <= 111.0f) {
      eventID = 0;
      if (cam) cam->fieldOfView = 110.0f;
    }
  }
}

void MainController::CreateJumpPP() {
  Follow* follow = player.Get();
  Body* body = follow ? follow->body.Get() : nullptr;
  if (!body || !prefJumpPS) return;
  const platform::Vec3 p = follow->transform()->position();
  const platform::Vec3 local = body->transform()->localPosition();
  platform::GameObject* effect = MyUtils::CreateUtils(prefJumpPS.Get(), platform::Vec3(p.x + local.x, p.y, p.z),
                                                      follow->contPS.Get(), platform::Euler(-90.0f, 0.0f, 0.0f));
  if (!effect) return;
  platform::ParticleSystem* ps = effect->GetComponentInChildren<platform::ParticleSystem>();
  platform::Material* mat = PaletteMaterial(body->colorIdBody, *this);
  if (ps && mat) ps->main.startColor = mat->color;
}

platform::Material* MainController::PaletteMaterial(int colorId, const platform::Component& user, bool quiet) {
  const MainController* mc = Instance();
  const std::size_t size = mc ? mc->listColorMat.size() : 0;
  if (mc && colorId >= 0 && static_cast<std::size_t>(colorId) < size) return mc->listColorMat[static_cast<std::size_t>(colorId)].Get();
  if (!quiet) {
    Log(platform::fields::ShortTypeName(typeid(user)) + " on \"" + user.name() + "\": colour " + std::to_string(colorId) +
        " has no palette material (" +
        (mc ? "the run controller's listColorMat holds " + std::to_string(size) : std::string("no run controller")) + ")");
  }
  return nullptr;
}

int MainController::GetLevel() {
  LevelGenerate* lg = LevelGenerate::Instance();
  if (!lg) return indexLevel;
  const int next = indexLevel + 1;
  if (next > static_cast<int>(listLevels.size()) - 1) {
    lg->saveSelectIndex(0, 1);
  } else {
    lg->saveSelectIndex(next, 0);
  }
  return lg->callSelectIndex().index;
}

void MainController::LevelFinish() {
  finishFever();
  Follow* follow = player.Get();
  if (!follow) return;
  follow->eventID = 2;
  if (Body* body = follow->body.Get()) body->SetIsPipe(false);
  follow->speedDown = speedRun;
}

void MainController::LevelCelebrate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Log("MainController.LevelCelebrate: no GameManager in the scene");
    return;
  }
  if (!gm->ClaimRunEnd(States::Completed, "MainController.LevelCelebrate")) return;
  Log("Celebrate.......");
  if (particleSystem) particleSystem->gameObject()->SetActive(false);
  if (selectLevel) selectLevel->LevelFinish();
  callTaptic(1.0f, 10, 2);
  indexLevel = GetLevel();
  if (PanelManager* panels = gm->panelManager.Get()) {
    panels->ChangePanelState(Panels::HUDPanel, false, 0.0f);
    panels->ChangePanelState(Panels::LevelCompletePanel, true, 1.5f);
  }
}

void MainController::GameOver() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Log("MainController.GameOver: no GameManager in the scene");
    return;
  }
  if (!gm->ClaimRunEnd(States::GameOver, "MainController.GameOver")) return;
  finishFever();
  callTaptic(0.1f, 1, 2);
  if (PanelManager* panels = gm->panelManager.Get()) {
    panels->ChangePanelState(Panels::HUDPanel, false, 0.0f);
    panels->ChangePanelState(Panels::GameOverPanel, true, 0.0f);
  }
}

void MainController::SetPosWater(float _y) {
  if (!objWater) return;
  objWater->transform()->SetPosition(platform::Vec3(0.0f, _y, 0.0f));
}

void MainController::SetIsHeroDestroy(const CustomData& d) {
  _IsHeroDestroy = d;
  if (!prefHeroDestroy) return;
  platform::GameObject* effect =
      MyUtils::CreateUtils(prefHeroDestroy.Get(), d.pos, contLevel.Get(), platform::Quat(1, 0, 0, 0));
  HeroDestroy* destroy = effect ? effect->GetComponent<HeroDestroy>() : nullptr;
  if (!destroy) return;
  destroy->scaleXZ = d.scaleXZ;
  destroy->Init();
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

void MainController::SetCounterPixel(int v) {
  _counterPixel = v;
  if (v > 0) return;
  if (isPerfect) return;
  if (_percentCounter < 1) return;
  isPerfect = true;
  Log("PERFECT...");
  if (hUDPanel) hUDPanel->SetIsPrefect(true);
}

void MainController::SetCounterFever(int v) {
  _counterFever = v;
  CalculateFever(v);
}

void MainController::CalculateFever(int _val) {
  if (imgFever) imgFever->SetFillAmount(static_cast<float>(_val) / static_cast<float>(totalFever));
  if (_val != totalFever) return;
  isFever = true;
  if (speedEffect) speedEffect->SetActive(true);
  if (particleSystem)
    particleSystem->shape.radius = platform::Lerp(particleSystem->shape.radius, 3.0f, 2.0f * Time::deltaTime());
  eventID = 1;
  Log("Fever................" + platform::FormatFloat(speedRun));
}

void MainController::finishFever() {
  Log("Level finish fever....");
  eventID = 2;
  isFever = false;
  SetCounterFever(0);
  speedFast = 48.0f;
  counterTimeFever = timeFever;
  if (speedEffect) speedEffect->SetActive(false);
  if (particleSystem) particleSystem->shape.radius = 1.5f;
  speedRun = platform::Lerp(speedRun, speedFast, 2.0f * Time::deltaTime());
}

void MainController::callTaptic(float _time, int _len, int _type) {
  countTaptic = _len;
  indexTaptic = 0;
  tapticPower = _type;
  // A pulse cancelled by an earlier one of the same frame's batch must not run either: each
  // pending call remembers the cancel count it was scheduled under.
  const int cancels = tapticCancels_;
  platform::Invoke(this, "tapticRun", _time, [this, cancels] {
    if (cancels == tapticCancels_) tapticRun();
  });
}

void MainController::tapticRun() {
  platform::Haptics::Impact(ImpactOf(tapticPower));
  ++indexTaptic;
  if (indexTaptic >= countTaptic) {
    platform::CancelInvoke(this, "tapticRun");
    ++tapticCancels_;
  }
}

}  // namespace game
