#include "game/hero/HeroSounds.h"

#include <algorithm>
#include <iterator>

#include "game/hero/Body.h"
#include "game/run/MainController.h"
#include "game/track/Pixel.h"
#include "platform/audio/Audio.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/time/Time.h"

namespace game {

using platform::Audio;
using platform::Sound;

namespace {
// How loud each of the hero's effects plays (0..1), so that the plucks sit under the rest.
constexpr float kCubeVolume = 0.4f;
constexpr float kWrongVolume = 0.8f;
constexpr float kPadVolume = 0.7f;
constexpr float kBlockVolume = 0.35f;
constexpr float kBombVolume = 0.9f;
constexpr float kWarningVolume = 0.6f;
// Notes of a frame's chord at most, and the steps between them.
constexpr int kChordNotes = 3;
constexpr int kChordSpacing = 2;
// Contacts noted in one frame at most (a burst touches many cubes at once).
constexpr std::size_t kMaxNoted = 256;
// The steps a row of pops goes through, and the pause that starts a row again.
constexpr int kPopSteps[] = {0, 2, 4, 1, 3};
constexpr float kPopRow = 0.3f;

// A pad or a block's trigger is used once: the game removes its box collider then.
bool UsedUp(const platform::GameObject& object) { return object.GetComponent<platform::BoxCollider>() == nullptr; }
}  // namespace

void HeroSounds::Describe(platform::Fields<HeroSounds>& f) { f.Needs<Body>(); }

void HeroSounds::Note(Touch touch, platform::GameObject& object) {
  if (noted_.size() < kMaxNoted) noted_.push_back({touch, &object});
}

void HeroSounds::OnCollisionEnter(const platform::Collision& collision) {
  platform::GameObject* other = collision.gameObject.Get();
  if (!other) return;
  if (other->CompareTag("tagJump")) Note(Touch::JumpPad, *other);
  else if (other->CompareTag("tagJumpRotate")) Note(Touch::RotatingJumpPad, *other);
  else if (other->CompareTag("tagBounce")) Note(Touch::BouncePad, *other);
  else if (other->CompareTag("tagJumpRound")) Note(Touch::RoundingPad, *other);
  else if (other->CompareTag("tagPixel")) Note(Touch::Cube, *other);
}

void HeroSounds::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject* object = other.gameObject();
  if (object->CompareTag("tagItemPixels")) Note(Touch::Block, *object);
  else if (object->CompareTag("tagBomber")) Note(Touch::Bomb, *object);
}

void HeroSounds::Update() {
  Audio& audio = Audio::Get();
  bool wrong = false, jump = false, rotating = false, rounding = false, bounce = false, block = false, bomb = false;
  for (const Noted& n : noted_) {
    platform::GameObject* object = n.object.Get();
    switch (n.touch) {
      case Touch::JumpPad: jump |= object && UsedUp(*object); break;
      case Touch::RotatingJumpPad: rotating |= object && UsedUp(*object); break;
      case Touch::BouncePad: bounce |= object && UsedUp(*object); break;
      case Touch::RoundingPad: rounding |= object && UsedUp(*object); break;
      case Touch::Block: block |= object && UsedUp(*object); break;
      case Touch::Bomb: bomb |= !object;  // the body destroys the bomb it sets off
        break;
      case Touch::Cube: {
        const Pixel* pixel = object ? object->GetComponent<Pixel>() : nullptr;
        wrong |= pixel && pixel->isHit && !pixel->correct;
        break;
      }
    }
  }
  noted_.clear();
  const float now = platform::Time::time();
  if (jump) audio.Play(Sound::Jump, kPadVolume);
  if (rotating) audio.Play(Sound::Jump, kPadVolume, 1.12f);
  if (rounding) audio.Play(Sound::Jump, kPadVolume, 0.84f);
  if (bounce) audio.Play(Sound::Bounce, kPadVolume);
  if (block && now >= nextPop_) {
    if (now - lastPop_ > kPopRow) popStep_ = 0;
    audio.Play(Sound::BlockBurst, kBlockVolume, platform::PentatonicPitch(kPopSteps[popStep_]));
    popStep_ = (popStep_ + 1) % static_cast<int>(std::size(kPopSteps));
    lastPop_ = now;
    nextPop_ = now + kPopGap;
  }
  if (bomb) audio.Play(Sound::Bomb, kBombVolume);
  if (wrong) {
    if (now >= nextThud_) {
      audio.Play(Sound::WrongColor, kWrongVolume);
      nextThud_ = now + kThudGap;
    }
    streak_ = 0;
  }

  if (const MainController* mc = MainController::Instance()) {
    const int score = mc->score();
    // The first look, and a score set back (a new run), only take the count.
    if (counting_ && score > score_) PlayCubes(score - score_);
    counting_ = true;
    score_ = score;
  }

  const Body* body = GetComponent<Body>();
  const platform::GameObject* look = body ? body->objBodyWarning.Get() : nullptr;
  const bool warning = look && look->activeSelf();
  // Also a warning that flickers off and on pulses no faster.
  if (warning && now >= nextPulse_) {
    audio.Play(Sound::Warning, kWarningVolume);
    nextPulse_ = now + kWarningPulse;
  }
}

int HeroSounds::StreakStep(int n) {
  if (n <= kTopStep) return std::max(n, 0);
  return 1 + (n - 1) % kTopStep;
}

void HeroSounds::PlayCubes(int gained) {
  const float now = platform::Time::time();
  if (now - lastCube_ > kStreakGap) streak_ = 0;
  lastCube_ = now;
  const int step = StreakStep(streak_);
  for (int i = 0; i < std::min(gained, kChordNotes); ++i)
    Audio::Get().Play(Sound::Cube, kCubeVolume, platform::PentatonicPitch(step + i * kChordSpacing));
  // Held below the largest int: the ripple repeats anyway.
  streak_ = streak_ < 1000000 ? streak_ + 1 : kTopStep + 1;
}

}  // namespace game
