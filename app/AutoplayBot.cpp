#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/flow/GameManager.h"
#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/track/ItemPixels.h"
#include "platform/app/OfflineAdsPresenter.h"
#include "platform/app/PauseMenu.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/paths/PathComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/OfflineAds.h"
#include "platform/services/ServiceOwner.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRect.h"

namespace tintrail {

using game::Body;
using game::GameManager;
using game::States;
using platform::PointerAction;
using platform::Vec3;

namespace {

// The tags of the pads that recolour the hero to their part's colour.
constexpr const char* kPadTags[] = {"tagJump", "tagJumpRotate", "tagBounce", "tagJumpRound"};

Body* Hero() {
  game::MainController* mc = game::MainController::Instance();
  game::Follow* follow = mc ? mc->player.Get() : nullptr;
  return follow ? follow->body.Get() : nullptr;
}

// The steering value of a point in the carrier's frame: its x on the road, its distance
// from the middle of the pipe's half circle (of `radius`, around an axis as far below) in
// pipe mode.
float SteerOf(const Vec3& local, bool pipe, float radius) {
  if (!pipe) return local.x;
  return radius * std::atan2(local.x, local.y + radius) + 0.1f;
}

}  // namespace

const AutoplayBot::Sight& AutoplayBot::Look() const {
  const int now = platform::Time::frameCount();
  if (sight_.frame >= 0 && now >= sight_.frame && now - sight_.frame < kRescanFrames) return sight_;
  sight_ = Sight{};
  sight_.frame = now;
  for (platform::Button* b : engine_.FindObjectsOfType<platform::Button>()) {
    // The pause and the settings are the player's: a paused game stays paused.
    if (b->transform()->root()->gameObject()->GetComponent<platform::PauseMenu>()) continue;
    sight_.buttons.emplace_back(b);
  }
  for (const char* tag : kPadTags)
    for (platform::GameObject* pad : platform::GameObject::FindGameObjectsWithTag(tag)) sight_.pads.emplace_back(pad);
  for (game::ItemPixels* item : engine_.FindObjectsOfType<game::ItemPixels>()) sight_.blocks.emplace_back(item);
  return sight_;
}

platform::Button* AutoplayBot::VisibleButton() const {
  for (const auto& ref : Look().buttons)
    if (platform::Button* b = ref.Get(); b && b->isActiveAndEnabled() && b->interactable()) return b;
  return nullptr;
}

float AutoplayBot::DesiredSteer() const {
  Body* body = Hero();
  if (!body) return 0.0f;
  platform::Transform* carrier = body->transform()->parent();
  if (!carrier) return 0.0f;
  const bool pipe = body->isPipe();
  const float current = body->objCurve ? body->objCurve->transform()->localPosition().x : body->transform()->localPosition().x;
  float range = 7.0f;
  float radius = 0.0f;  // of the half circle the hero runs on around a pipe
  if (pipe && body->pathCurve) {
    const float length = body->pathCurve->path().length();
    range = length * 0.5f - 0.1f;
    radius = length / std::numbers::pi_v<float>;
  }

  // The colour the hero will have at a distance ahead: the first unused pad recolours it.
  float padAhead = kLookAhead + 1.0f;
  int padColour = body->colorIdBody;
  const Sight& sight = Look();
  // The cheap tests first: most pads and blocks of a level are behind the hero or far ahead.
  const glm::mat4& toCarrier = carrier->worldToLocalMatrix();
  const auto local = [&toCarrier](const platform::Transform& t) { return Vec3(toCarrier * glm::vec4(t.position(), 1.0f)); };
  for (const auto& ref : sight.pads) {
    platform::GameObject* pad = ref.Get();
    if (!pad || !pad->activeInHierarchy()) continue;  // gone
    const float dz = local(*pad->transform()).z;
    if (!(dz > -1.0f && dz < padAhead) || !pad->GetComponent<platform::BoxCollider>()) continue;  // out of sight or used
    platform::Transform* parent = pad->transform()->parent();
    const game::PathPart* part = parent ? parent->gameObject()->GetComponent<game::PathPart>() : nullptr;
    if (part) {
      padAhead = dz;
      padColour = part->colorIdPart;
    }
  }

  struct Block {
    float steer, half, dz;
    bool good;
  };
  std::vector<Block> blocks;
  for (const auto& ref : sight.blocks) {
    game::ItemPixels* item = ref.Get();
    platform::GameObject* rect = item ? item->objSizeRect.Get() : nullptr;
    if (!rect || !rect->activeInHierarchy()) continue;
    const Vec3 at = local(*rect->transform());
    if (at.z < -1.0f || at.z > kLookAhead || !rect->GetComponent<platform::BoxCollider>()) continue;  // out of sight or burst
    const int colour = at.z > padAhead ? padColour : body->colorIdBody;
    blocks.push_back({SteerOf(at, pipe, radius), rect->transform()->lossyScale().x * 0.5f, at.z, item->colorID == colour});
  }
  if (blocks.empty()) return current;

  float best = current;
  float bestScore = -1e9f;
  for (float c = -range; c <= range + 1e-3f; c += 0.25f) {
    float score = -0.02f * std::abs(c - current);
    for (const Block& b : blocks) {
      const float reach = b.half + kHeroReach;
      const float off = std::abs(c - b.steer);
      if (off >= reach) continue;
      // Nearer blocks count more; a block of the hero's colour most through its middle
      // (more of its cubes), any touch of another colour is to be avoided.
      const float weight = 1.0f / (1.0f + std::max(b.dz, 0.0f) / 10.0f);
      score += b.good ? weight * (1.0f - off / reach) : -4.0f * weight;
    }
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

void AutoplayBot::Steer(std::vector<platform::PointerEvent>& out, int frame) {
  Body* body = Hero();
  if (!body || !body->objCurve) return;
  const float width = static_cast<float>(std::max(1, platform::Screen::width()));
  const float current = body->objCurve->transform()->localPosition().x;
  // A hand moves at most about 1.2 world units of drag a frame.
  const float move = std::clamp(DesiredSteer() - current, -1.2f, 1.2f);
  if (std::abs(move) < 0.05f) return;
  const float x = position_.x + move * width / kUnitsPerScreen;
  if (x < 2.0f || x > width - 2.0f) {
    // Out of screen: lift the finger and put it down again in the middle.
    out.push_back({PointerAction::Up, position_});
    phase_ = Phase::Idle;
    nextAt_ = frame + 1;
    return;
  }
  position_.x = x;
  out.push_back({PointerAction::Move, position_});
}

void AutoplayBot::Poll(int frame, std::vector<platform::PointerEvent>& out) {
  const float width = static_cast<float>(platform::Screen::width());
  const float height = static_cast<float>(platform::Screen::height());
  GameManager* gm = GameManager::Instance();
  const bool running = gm && (gm->CheckState(States::Waiting) || gm->CheckState(States::Play));
  switch (phase_) {
    case Phase::Tapping:
      if (frame < releaseAt_) return;
      out.push_back({PointerAction::Up, position_});
      phase_ = Phase::Idle;
      nextAt_ = frame + 20;
      return;
    case Phase::Holding:
      // A press that came before the HUD was up started nothing: lift and press again.
      if (!running || VisibleButton() || (gm->CheckState(States::Waiting) && frame - holdSince_ > 30)) {
        out.push_back({PointerAction::Up, position_});
        phase_ = Phase::Idle;
        nextAt_ = frame + 10;
        return;
      }
      Steer(out, frame);
      return;
    case Phase::Idle:
      break;
  }
  if (frame < nextAt_) return;
  // A house ad over the result screen (in a window; headless runs close it by themselves):
  // its close button, as a player would.
  if (const platform::OfflineAdsService* ads = platform::ServiceOwner::Process().offlineAds();
      ads && ads->IsInterstitialShowing()) {
    position_ = platform::OfflineAdsPresenter::CloseButtonRect(width, height).center();
    out.push_back({PointerAction::Down, position_});
    phase_ = Phase::Tapping;
    releaseAt_ = frame + 2;
    return;
  }
  if (platform::Button* button = VisibleButton()) {
    const auto* rect = button->GetComponent<platform::UIRect>();
    position_ = rect ? rect->screenRect().center() : platform::Vec2(width * 0.5f, height * 0.5f);
    out.push_back({PointerAction::Down, position_});
    phase_ = Phase::Tapping;
    releaseAt_ = frame + 2;
    return;
  }
  if (!running) return;
  // The HUD: the press starts the run; the finger stays down and steers.
  position_ = {width * 0.5f, height * 0.3f};
  out.push_back({PointerAction::Down, position_});
  phase_ = Phase::Holding;
  holdSince_ = frame;
}

}  // namespace tintrail
