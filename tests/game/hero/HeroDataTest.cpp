// The hero's components as data files meet them: what each needs beside it and the values it
// takes.

#include <string>

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

namespace game {
namespace {

// One faulty object and the start of the error it must cause. The name doubles as the test's name,
// so it has to be unique and free of spaces.
struct HeroFault {
  const char* name;
  std::string object;   // one object of a template
  std::string message;  // after "templates/T.json: "
};

// Each entry holds a single fault, so the error can come from that fault alone. ANegativeColour,
// for instance, supplies both the Rigidbody and the CapsuleCollider, so that a missing component
// does not hide the bad field. Messages about a field stop after its name, which leaves the
// wording of the reason open.
const HeroFault kHeroFaults[] = {
    {"BodyWithoutARigidbody", R"({ "name": "Hero", "components": [{ "type": "CapsuleCollider" }, { "type": "Body" }] })",
     "object \"Hero\": component Body: needs component Rigidbody on the same object"},
    {"BodyWithoutItsCapsule", R"({ "name": "Hero", "components": [{ "type": "Rigidbody" }, { "type": "Body" }] })",
     "object \"Hero\": component Body: needs component CapsuleCollider on the same object"},
    {"ANegativeColour",
     R"({ "name": "Hero", "components": [{ "type": "Rigidbody" }, { "type": "CapsuleCollider" }, { "type": "Body", "colorIdBody": -1 }] })",
     "object \"Hero\": component Body: field \"colorIdBody\": "},
    {"ALegStateOutsideTheTable", R"({ "name": "Leg", "components": [{ "type": "Leg", "eventID": 5 }] })",
     "object \"Leg\": component Leg: field \"eventID\": "},
    {"AGlideRequestOutsideTheTable",
     R"({ "name": "Cam", "components": [{ "type": "Camera" }, { "type": "CameraFollow", "eventID": 3 }] })",
     "object \"Cam\": component CameraFollow: field \"eventID\": "},
    {"ACameraRigWithoutItsCamera", R"({ "name": "Cam", "components": [{ "type": "CameraFollow" }] })",
     "object \"Cam\": component CameraFollow: needs component Camera on the same object"},
    {"ADeathVolumeWithoutAVolume", R"({ "name": "Pit", "components": [{ "type": "Dead" }] })",
     "object \"Pit\": component Dead: needs component Collider on the same object"},
    {"AGoalWithoutAVolume", R"({ "name": "Goal", "components": [{ "type": "Target" }] })",
     "object \"Goal\": component Target: needs component Collider on the same object"},
    {"ABlastWithoutAVolume", R"({ "name": "Blast", "components": [{ "type": "BombRadius" }] })",
     "object \"Blast\": component BombRadius: needs component Collider on the same object"},
    {"ANegativePieceScale", R"({ "name": "Burst", "components": [{ "type": "HeroDestroy", "scaleXZ": -1 }] })",
     "object \"Burst\": component HeroDestroy: field \"scaleXZ\": "},
};

class HeroFaultTest : public platform::testing::GameFixture, public ::testing::WithParamInterface<HeroFault> {};

TEST_P(HeroFaultTest, TheTemplateDoesNotLoad) {
  // The object's text becomes the whole content of templates/T.json, and the loader's error comes
  // back as a string.
  const std::string error = LoadErrorOf({{"templates/T.json", GetParam().object}});
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: it gives 0 on a match and npos otherwise. The full error is printed on failure.
  EXPECT_EQ(error.rfind("templates/T.json: " + GetParam().message, 0), 0u) << error;
}

// Makes one test per table entry, so a new fault needs only a new row.
INSTANTIATE_TEST_SUITE_P(Faults, HeroFaultTest, ::testing::ValuesIn(kHeroFaults),
                         [](const ::testing::TestParamInfo<HeroFault>& info) { return std::string(info.param.name); });

class HeroDataTest : public platform::testing::GameFixture {};

// The counterpart of the faults: with the Rigidbody and capsule beside it and a colour of 2, Body
// is accepted, so the rejections above do not come from Body itself.
TEST_F(HeroDataTest, AHeroWithItsBodyAndCapsuleLoads) {
  EXPECT_EQ(LoadErrorOf({{"templates/T.json",
                          R"({ "name": "Hero", "components": [{ "type": "Rigidbody", "isKinematic": true },
                               { "type": "CapsuleCollider", "radius": 2.5 }, { "type": "Body", "colorIdBody": 2 }] })"}}),
            "");
}

}  // namespace
}  // namespace game
