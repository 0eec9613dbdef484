// The test raise's text and the signals' names (what the signals do is tested on the
// executable, tests/app/TintrailTest.cpp).

#include "platform/app/ProcessSignals.h"

#include <csignal>
#include <optional>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks the two text sides of signal handling without raising a signal: reading a name and a
// frame number from a string, and giving a signal's name back. Each table row pairs a text with
// the parsed result, or with nullopt where the text must be refused.
struct RaiseText {
  const char* text;
  std::optional<TestRaise> expected;
};

class TestRaiseText : public ::testing::TestWithParam<RaiseText> {};

TEST_P(TestRaiseText, ReadsASignalNameAndAFrameOrNothing) {
  const std::optional<TestRaise> got = ProcessSignals::ParseTestRaise(GetParam().text);
  // Stops here when only one side has a value; the lines below read through both optionals.
  ASSERT_EQ(got.has_value(), GetParam().expected.has_value()) << GetParam().text;
  if (!got) return;
  EXPECT_EQ(got->signal, GetParam().expected->signal);
  EXPECT_EQ(got->frame, GetParam().expected->frame);
}

// The form is strict: one space, a frame of at least 1, and nothing after the digits. 1234567890
// is refused although it would fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Texts, TestRaiseText,
                         ::testing::Values(RaiseText{"SIGTERM 600", TestRaise{SIGTERM, 600}},
                                           RaiseText{"SIGINT 1", TestRaise{SIGINT, 1}},
                                           RaiseText{"SIGFPE 30", TestRaise{SIGFPE, 30}},
                                           RaiseText{"SIGKILL 30", std::nullopt},  // not one the program handles
                                           RaiseText{"SIGTERM 0", std::nullopt},
                                           RaiseText{"SIGTERM", std::nullopt},
                                           RaiseText{"SIGTERM 3x", std::nullopt},
                                           RaiseText{"SIGTERM  3", std::nullopt},
                                           RaiseText{"SIGTERM 1234567890", std::nullopt},
                                           RaiseText{"", std::nullopt}));

TEST(ProcessSignalsTest, NamesTheSignalsItHandles) {
  EXPECT_EQ(ProcessSignals::Name(SIGSEGV), "SIGSEGV");
  EXPECT_EQ(ProcessSignals::Name(SIGTERM), "SIGTERM");
  // A signal outside the handled ones gets its number, built from the constant because SIGUSR1
  // differs between platforms.
  EXPECT_EQ(ProcessSignals::Name(SIGUSR1), "signal " + std::to_string(SIGUSR1));
}

}  // namespace
}  // namespace platform
