// The keys that drive the pointer in a window.

#include <SDL_scancode.h>

#include <array>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/Window.h"

namespace platform {
namespace {

// Feeds ReadKeyControls a made-up keyboard state and checks the steering and press it returns,
// with no window or SDL event involved. Each case lists the keys held, and the test sets those
// entries in an array indexed by scancode, the form SDL itself uses for its keyboard state.
struct HeldKeys {
  const char* name;
  std::vector<SDL_Scancode> keys;
  float steer;
  bool press;
};

class KeyControlsTest : public ::testing::TestWithParam<HeldKeys> {};

TEST_P(KeyControlsTest, SteerAndPressAsTheKeysHeldSay) {
  // The braces zero the array, so a key that is not listed reads as up.
  std::array<unsigned char, SDL_NUM_SCANCODES> state{};
  for (SDL_Scancode key : GetParam().keys) state[key] = 1;
  const KeyControls controls = ReadKeyControls(state.data());
  // Compared exactly, which works because the expected values are just -1, 0 and 1.
  EXPECT_EQ(controls.steer, GetParam().steer);
  EXPECT_EQ(controls.press, GetParam().press);
}

// BothWays takes its opposite keys from different pairs, A and the right arrow, so letters and
// arrows must add up to one direction: -1 and 1 cancel to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyControlsTest,
    ::testing::Values(HeldKeys{"Nothing", {}, 0.0f, false},
                      HeldKeys{"Space", {SDL_SCANCODE_SPACE}, 0.0f, true},
                      HeldKeys{"Enter", {SDL_SCANCODE_RETURN}, 0.0f, true},
                      HeldKeys{"KeypadEnter", {SDL_SCANCODE_KP_ENTER}, 0.0f, true},
                      HeldKeys{"UpArrow", {SDL_SCANCODE_UP}, 0.0f, true},
                      HeldKeys{"LeftArrow", {SDL_SCANCODE_LEFT}, -1.0f, false},
                      HeldKeys{"DWithEnter", {SDL_SCANCODE_D, SDL_SCANCODE_RETURN}, 1.0f, true},
                      HeldKeys{"BothWays", {SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, 0.0f, false},
                      HeldKeys{"EscapeAndF12DoNotPress", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F12}, 0.0f, false}),
    [](const ::testing::TestParamInfo<HeldKeys>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
