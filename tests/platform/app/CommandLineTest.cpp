// The command line: every option, both spellings, and what is refused.

#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

namespace platform {
namespace {

// Gives argument lists, without a program name, to ParseCommandLine and compares the options and
// error text that come back. An accepted list leaves the error empty, and its options are then
// checked one at a time. Refused lists sit in a table that feeds one parameterized test, which
// compares whole messages, so a change of wording in the parser needs the same change here. The
// remaining tests search the usage text for option names and controls.
TEST(CommandLine, NoOptionsGiveAWindowedGameOnMain) {
  const ParsedCommandLine p = ParseCommandLine({});
  EXPECT_TRUE(p.error.empty());
  EXPECT_FALSE(p.options.headless);
  EXPECT_EQ(p.options.scene, "Main");
  EXPECT_EQ(p.options.width, 540);
  EXPECT_EQ(p.options.height, 960);
}

TEST(CommandLine, EveryOptionIsRead) {
  // Mixes both spellings: --data-dir and --frames carry their value after an equals sign, the
  // other valued options take the next argument. The flags --headless, --autoplay and --summary
  // are followed by more options or stand between them, so a flag that swallowed its neighbour
  // would show up below.
  const ParsedCommandLine p = ParseCommandLine({"--headless", "--autoplay", "--seed", "42", "--data-dir=/tmp/d",
                                                "--runs", "3", "--frames=600", "--input", "in.txt", "--record", "out.txt",
                                                "--screenshot", "s.png", "--size", "1080x2340", "--log", "l.txt",
                                                "--settings", "b.json", "--assets", "a", "--scene", "Demo", "--summary",
                                                "--ads-fail", "2"});
  // An ASSERT, because the starred values below may only be read once the options have been set.
  ASSERT_TRUE(p.error.empty()) << p.error;
  const AppOptions& o = p.options;
  EXPECT_TRUE(o.headless && o.autoplay && o.summary);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(*o.dataDir, "/tmp/d");
  EXPECT_EQ(*o.runs, 3);
  EXPECT_EQ(*o.frames, 600);
  EXPECT_EQ(*o.input, "in.txt");
  EXPECT_EQ(*o.record, "out.txt");
  EXPECT_EQ(*o.screenshot, "s.png");
  // Width, height, scene and adsFail are read without a star: they hold a value even when not
  // given, such as 540 by 960 and Main.
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.height, 2340);
  EXPECT_EQ(*o.logFile, "l.txt");
  EXPECT_EQ(*o.settings, "b.json");
  EXPECT_EQ(*o.assets, "a");
  EXPECT_EQ(o.scene, "Demo");
  EXPECT_EQ(o.adsFail, 2);
}

// One refused argument list and the complete message it must produce.
struct BadCase {
  std::vector<std::string> args;
  std::string error;
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefusedWithTheReason) {
  // Only the error is compared; what the options hold after a refusal is left open.
  EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error);
}

// Each entry becomes a test of its own, numbered by position, so inserting one in the middle
// renumbers those after it. The limits quoted are the largest 32-bit signed and 64-bit unsigned
// integers. For --runs, -99999999999 is out of range as well as negative, and the message about
// whole numbers must win over the one about size. In the escape case the input holds one control
// byte, while the expected text spells it as four visible characters. The 5000-byte argument is
// cut to its first 32 characters, with the full length added.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(BadCase{{"--fly"}, "unknown option \"--fly\""}, BadCase{{"fly"}, "unknown option \"fly\""},
                      BadCase{{"--seed"}, "--seed needs a value (N)"},
                      BadCase{{"--seed", "x"}, "--seed needs a whole number of 0 or more, not \"x\""},
                      BadCase{{"--seed=-1"}, "--seed needs a whole number of 0 or more, not \"-1\""},
                      BadCase{{"--frames", "0"}, "--frames needs a whole number of 1 or more, not \"0\""},
                      BadCase{{"--runs", "2.5"}, "--runs needs a whole number of 1 or more, not \"2.5\""},
                      BadCase{{"--size", "540"}, "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), not \"540\""},
                      BadCase{{"--size", "0x960"}, "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), not \"0x960\""},
                      // Beyond what the renderer draws: refused here rather than by the renderer later.
                      BadCase{{"--size", "540x8193"}, "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), not \"540x8193\""},
                      BadCase{{"--headless=yes"}, "--headless takes no value"},
                      BadCase{{"--data-dir="}, "--data-dir needs a value"},
                      BadCase{{"--scene", ""}, "--scene needs a value"},
                      BadCase{{"--ads-fail", "-1"}, "--ads-fail needs a whole number of 0 or more, not \"-1\""},
                      BadCase{{"--ads-fail", "99999999999"},
                              "--ads-fail \"99999999999\" is too large (at most 2147483647)"},
                      BadCase{{"--frames", "99999999999"}, "--frames \"99999999999\" is too large (at most 2147483647)"},
                      BadCase{{"--seed", "99999999999999999999"},
                              "--seed \"99999999999999999999\" is too large (at most 18446744073709551615)"},
                      BadCase{{"--runs", "-99999999999"}, "--runs needs a whole number of 1 or more, not \"-99999999999\""},
                      // Outside text is quoted short and with its control characters escaped.
                      BadCase{{"--\x1b[2Jwipe"}, "unknown option \"--\\x1B[2Jwipe\""},
                      BadCase{{std::string(5000, 'x')}, "unknown option \"" + std::string(32, 'x') + "...\" (5000 bytes)"}));

TEST(CommandLine, UsageListsEveryOption) {
  const std::string usage = UsageText();
  // The names are kept by hand, so a new option is only looked for in the usage text once it is
  // added here.
  for (const char* name : {"--headless", "--autoplay", "--seed", "--data-dir", "--runs", "--frames", "--input", "--record",
                           "--screenshot", "--size", "--log", "--settings", "--summary", "--ads-fail", "--help", "--version"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

TEST(CommandLine, DashHIsHelpAndTheUsageListsTheControls) {
  const ParsedCommandLine p = ParseCommandLine({"-h"});
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_TRUE(p.options.help);
  // The counterpart to -h: another single-dash letter is refused like any unknown option, quoted
  // with its dash.
  EXPECT_EQ(ParseCommandLine({"-x"}).error, "unknown option \"-x\"");
  const std::string usage = UsageText();
  // These are matched letter for letter, so "Space, Enter" must appear in that order with the
  // comma; rewording the controls in the usage text means changing this list too.
  for (const char* control : {"mouse or touch", "Space, Enter", "gamepad", "Esc", "F11", "F12"})
    EXPECT_NE(usage.find(control), std::string::npos) << control;
}

}  // namespace
}  // namespace platform
