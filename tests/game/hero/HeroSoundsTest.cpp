// What the hero's run sounds like: each contact and counter the game already has, through a
// recording sink, with the contacts delivered as the engine delivers them (the sounds'
// component first, then the body).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/hero/HeroSounds.h"
#include "game/levels/PathPart.h"
#include "game/track/Pixel.h"
#include "game/track/SizeRect.h"
#include "platform/audio/Audio.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/hero/HeroFixture.h"
#include "tests/support/RecordingAudioSink.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PentatonicPitch;
using platform::Sound;

class HeroSoundsTest : public testing::HeroFixture {
 public:
  HeroSoundsTest() {
    SetState(States::Play);
    sounds = body->gameObject()->AddComponent<HeroSounds>();
    Steps(1);  // the first look takes the counts
    sink.played.clear();
  }

  // A pad tagged `tag` on a track part of colour `color`.
  GameObject* Pad(const std::string& tag, int color = 1) {
    GameObject* part = Create("Part");
    part->AddComponent<PathPart>()->colorIdPart = color;
    GameObject* pad = Create("Pad", part->transform());
    pad->SetTag(tag);
    pad->AddComponent<platform::BoxCollider>();
    return pad;
  }
  // A cube showing palette colour `color` (the hero is colour 0).
  GameObject* Cube(int color) {
    GameObject* cube = Create("Cube");
    cube->SetTag("tagPixel");
    GameObject* box = Create("Box", cube->transform());
    box->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(palette[static_cast<std::size_t>(color)].get());
    cube->AddComponent<Pixel>()->objBox = box;
    return cube;
  }
  // A solid contact as the engine makes it: every component of the hero's object in order.
  void Touch(GameObject* other) {
    platform::Collision c;
    c.gameObject = other;
    c.transform = other->transform();
    c.collider = other->GetComponent<platform::Collider>();
    sounds->OnCollisionEnter(c);
    body->OnCollisionEnter(c);
  }
  // A trigger the hero enters: the hero's side first (its collider is the older), then the other's.
  void Enter(GameObject* volume) {
    auto* trigger = volume->GetComponent<platform::BoxCollider>();
    sounds->OnTriggerEnter(*trigger);
    body->OnTriggerEnter(*trigger);
    if (auto* rect = volume->GetComponent<SizeRect>()) rect->OnTriggerEnter(*body->GetComponent<platform::CapsuleCollider>());
  }
  GameObject* Trigger(const std::string& tag) {
    GameObject* volume = Create("Volume");
    volume->SetTag(tag);
    volume->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    return volume;
  }

  // "Name" or "Name@step" for a pitch on the pentatonic scale, "Name*pitch" otherwise.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const auto& p : sink.played) {
      std::string name(platform::SoundName(p.sound));
      if (p.pitch != 1.0f) {
        int step = -1;
        for (int s = 1; s <= 15; ++s)
          if (std::abs(PentatonicPitch(s) - p.pitch) < 1e-5f) step = s;
        name += step > 0 ? "@" + std::to_string(step) : "*" + std::to_string(p.pitch).substr(0, 4);
      }
      out.push_back(name);
    }
    return out;
  }

  platform::testing::RecordingAudioSink sink;
  HeroSounds* sounds = nullptr;
};

struct EventCase {
  const char* name;
  std::function<void(HeroSoundsTest&)> act;  // then one step and its frame
  std::vector<std::string> heard;
};

class HeroEvents : public HeroSoundsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(HeroEvents, PlayTheirEffect) {
  GetParam().act(*this);
  Steps(1);
  EXPECT_EQ(Heard(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeroEvents,
    ::testing::Values(
        EventCase{"JumpPad", [](HeroSoundsTest& t) { t.Touch(t.Pad("tagJump")); }, {"Jump"}},
        EventCase{"RotatingJumpPad", [](HeroSoundsTest& t) { t.Touch(t.Pad("tagJumpRotate")); }, {"Jump*1.12"}},
        EventCase{"RoundingPad", [](HeroSoundsTest& t) { t.Touch(t.Pad("tagJumpRound")); }, {"Jump*0.84"}},
        EventCase{"BouncePad", [](HeroSoundsTest& t) { t.Touch(t.Pad("tagBounce")); }, {"Bounce"}},
        EventCase{"ASecondJumpPadMidArcIsNotUsed",
                  [](HeroSoundsTest& t) {
                    t.Touch(t.Pad("tagJump"));
                    t.Touch(t.Pad("tagJump"));  // the body waits for the landing
                  },
                  {"Jump"}},
        EventCase{"CubeOfTheHerosColour", [](HeroSoundsTest& t) { t.Touch(t.Cube(0)); }, {"Cube"}},
        EventCase{"ABurstsCubesInOneFrameSoundAsAChord",
                  [](HeroSoundsTest& t) {
                    for (int i = 0; i < 7; ++i) t.Touch(t.Cube(0));
                  },
                  {"Cube", "Cube@2", "Cube@4"}},
        EventCase{"CubeOfAnotherColourThenTheWarning", [](HeroSoundsTest& t) { t.Touch(t.Cube(1)); },
                  {"WrongColor", "Warning"}},
        EventCase{"ABlockBurstAtTheHero",
                  [](HeroSoundsTest& t) {
                    GameObject* rect = t.Trigger("tagItemPixels");
                    rect->AddComponent<SizeRect>();
                    t.Enter(rect);
                  },
                  {"BlockBurst"}},
        EventCase{"ABomb", [](HeroSoundsTest& t) { t.Enter(t.Trigger("tagBomber")); }, {"Bomb"}},
        EventCase{"OtherTriggersAreSilent", [](HeroSoundsTest& t) { t.Enter(t.Trigger("Untagged")); },
                  std::vector<std::string>{}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroSoundsTest, AStreakClimbsAStepACubeRipplesAtTheTopAndFallsBackWhenItBreaks) {
  for (int i = 0; i < 4; ++i) {
    Touch(Cube(0));
    Steps(1);
  }
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Cube", "Cube@1", "Cube@2", "Cube@3"}));

  // A wrong cube breaks it; so do kStreakGap seconds without a cube.
  sink.played.clear();
  Touch(Cube(1));
  Steps(1);
  Touch(Cube(0));
  Steps(1);
  Touch(Cube(0));
  Steps(1);
  Steps(static_cast<int>(HeroSounds::kStreakGap / 0.02f) + 2);
  Touch(Cube(0));
  Steps(1);
  std::vector<std::string> heard = Heard();
  std::erase(heard, "Warning");
  EXPECT_EQ(heard, (std::vector<std::string>{"WrongColor", "Cube", "Cube@1", "Cube"}));

  // Past the top the streak ripples through the top octave; a frame of many cubes is one
  // chord on its step.
  Steps(static_cast<int>(HeroSounds::kStreakGap / 0.02f) + 2);
  sink.played.clear();
  for (int i = 0; i < 13; ++i) {
    Touch(Cube(0));
    Steps(1);
  }
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Cube", "Cube@1", "Cube@2", "Cube@3", "Cube@4", "Cube@5", "Cube@1",
                                               "Cube@2", "Cube@3", "Cube@4", "Cube@5", "Cube@1", "Cube@2"}));
  sink.played.clear();
  for (int i = 0; i < 40; ++i) Touch(Cube(0));
  Steps(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Cube@3", "Cube@5", "Cube@7"}));
}

TEST_F(HeroSoundsTest, ARowOfBlocksStepsThroughTheScaleAndABlastOfWrongCubesThudsNowAndThen) {
  const auto burst = [this] {
    GameObject* rect = Trigger("tagItemPixels");
    rect->AddComponent<SizeRect>();
    Enter(rect);
  };
  // Blocks two steps (0.04 s) apart, then two in one step, then one after a pause.
  for (int i = 0; i < 6; ++i) {
    burst();
    Steps(2);
  }
  burst();
  burst();
  Steps(1);
  Steps(static_cast<int>(0.4f / 0.02f));
  burst();
  Steps(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"BlockBurst", "BlockBurst@2", "BlockBurst@4", "BlockBurst@1", "BlockBurst@3",
                                               "BlockBurst", "BlockBurst@2", "BlockBurst"}));

  // Wrong cubes every step for half a second: a thud each kThudGap.
  sink.played.clear();
  for (int i = 0; i < 25; ++i) {
    Touch(Cube(1));
    Steps(1);
  }
  EXPECT_EQ(sink.Count(Sound::WrongColor), 4) << "at 0, 0.16, 0.32 and 0.48 s";
}

TEST_F(HeroSoundsTest, TheWarningPulsesWhileItLasts) {
  warningLook->SetActive(false);
  Steps(1);
  // The body shows the warning look for as long as the warning runs (1.5 s ends the run).
  Touch(Cube(1));
  Touch(Cube(1));
  const int steps = static_cast<int>(1.2f / 0.02f);
  for (int i = 0; i < steps; ++i) {
    Touch(Cube(1));  // wrong cubes all along keep it going
    Steps(1);
  }
  // 1.2 s of warning at a pulse each 0.5 s: at 0, 0.5 and 1.0.
  EXPECT_EQ(sink.Count(Sound::Warning), 3);
  EXPECT_GE(sink.Count(Sound::WrongColor), 1);
}

TEST_F(HeroSoundsTest, WithoutADeviceNothingIsHeardAndNothingBreaks) {
  platform::Audio::Get().SetSink(nullptr);
  Touch(Pad("tagJump", 0));
  Touch(Cube(0));
  Steps(1);
  EXPECT_TRUE(sink.played.empty());
  EXPECT_EQ(mc->score(), 1) << "the game plays on";
}

}  // namespace
}  // namespace game
