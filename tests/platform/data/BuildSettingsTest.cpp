// Build settings: every value checked at load, and no part of any value in any message.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/data/BuildSettings.h"
#include "tests/platform/data/DataTestSupport.h"

namespace platform {
namespace {

using datatest::TempFolder;

// Values of the right form, from alphabets that share no four characters with any message.
std::map<std::string, std::string> GoodValues() {
  // Five characters to start, then the loop picks the next one by the current length modulo 9:
  // length 5 adds "J", length 6 "K", length 9 "V". It ends at 86, the length the loader asks for,
  // and the key holds both "_" and "-", so the two marks the form allows are tried as well.
  std::string key = "QZXW_";
  while (key.size() < 86) key += "VQZX-JKWQ"[key.size() % 9];
  key.resize(86);
  return {
      {"adServiceKey", key},
      {"bannerAndroid", "9f8e7d6c5b4a3f2e"},
      {"interstitialAndroid", "1a2b3c4d5e6f7a8b"},
      {"rewardedAndroid", "b8a7f6e5d4c3b2a1"},
      {"bannerIos", "e2f3a4b5c6d7e8f9"},
      {"interstitialIos", "a1a2a3a4a5a6a7a8"},
      {"rewardedIos", "c9c8c7c6c5c4c3c2"},
      {"attributionDevKey", "QWXZJKQVZWXJ7Q9V3K2Z8W"},
      {"attributionReceiver", "AttributionCallbacks"},
  };
}

// Writes the values as a JSON table, one setting to a line, in the map's sorted key order. The
// value of `rawKey` is replaced by `rawValue` exactly as given, without added quotes, so a caller
// can put a number, null, a list or a badly formed text there. The other values are quoted but not
// escaped, so they must hold no quote or backslash.
std::string ToJson(const std::map<std::string, std::string>& values, const std::string& rawKey = "",
                   const std::string& rawValue = "") {
  std::string text = "// fake settings for a test\n{\n";
  bool first = true;
  for (const auto& [k, v] : values) {
    text += (first ? "  \"" : ",\n  \"") + k + "\": " + (k == rawKey ? rawValue : "\"" + v + "\"");
    first = false;
  }
  return text + "\n}\n";
}

// No run of four characters of `value` appears in `message`.
void ExpectNoPartOf(const std::string& value, const std::string& message) {
  // Adding to `i` instead of subtracting from the size keeps the unsigned arithmetic from
  // wrapping: a value of three characters or fewer is not checked at all. For 16 characters `i`
  // runs from 0 to 12.
  for (std::size_t i = 0; i + 4 <= value.size(); ++i) {
    // A failed ASSERT returns from this helper alone, so one leaked value gives one report and the
    // calling test goes on.
    ASSERT_EQ(message.find(value.substr(i, 4)), std::string::npos)
        << "\"" << value.substr(i, 4) << "\" of the value is in: " << message;
  }
}

TEST(BuildSettingsTest, ShippedSettingsFileLoads) {
  BuildSettings settings;
  std::string error;
  ASSERT_TRUE(LoadBuildSettings(BuildSettings::DefaultPath(), settings, error)) << error;
  EXPECT_EQ(settings.adServiceKey.size(), 86u);
  // With start 0, rfind can match nowhere but at the front, so a result of 0 means "starts with".
  EXPECT_EQ(settings.adServiceKey.rfind("FAKE-", 0), 0u) << "the shipped key is clearly not real";
  EXPECT_FALSE(settings.attributionReceiver.empty());
}

TEST(BuildSettingsTest, GoodFileGivesEveryValueAndRedactedHidesThem) {
  TempFolder folder;
  const auto values = GoodValues();
  folder.Write("build.json", ToJson(values));
  BuildSettings settings;
  std::string error;
  ASSERT_TRUE(LoadBuildSettings(folder.path() / "build.json", settings, error)) << error;
  EXPECT_EQ(settings.adServiceKey, values.at("adServiceKey"));
  EXPECT_EQ(settings.bannerAndroid, values.at("bannerAndroid"));
  EXPECT_EQ(settings.interstitialAndroid, values.at("interstitialAndroid"));
  EXPECT_EQ(settings.rewardedAndroid, values.at("rewardedAndroid"));
  EXPECT_EQ(settings.bannerIos, values.at("bannerIos"));
  EXPECT_EQ(settings.interstitialIos, values.at("interstitialIos"));
  EXPECT_EQ(settings.rewardedIos, values.at("rewardedIos"));
  EXPECT_EQ(settings.attributionDevKey, values.at("attributionDevKey"));
  EXPECT_EQ(settings.attributionReceiver, "AttributionCallbacks");
  const std::string redacted = settings.Redacted();
  for (const auto& [key, value] : values) {
    EXPECT_NE(redacted.find(key), std::string::npos) << key;
    // The receiver is left out because Redacted shows it in full, as the last check requires.
    if (key != "attributionReceiver") ExpectNoPartOf(value, redacted);
  }
  EXPECT_NE(redacted.find("\"AttributionCallbacks\""), std::string::npos);
}

// One row of the table below: a setting, the faulty value that ToJson splices in for it, and the
// words that must end the error.
struct BadValue {
  const char* setting;
  std::string json;  // the value as written in the file
  std::string reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it, in place of
// a dump of the struct's bytes.
void PrintTo(const BadValue& c, std::ostream* os) { *os << c.setting << " = " << c.json; }

// Both texts must stay above kBadValues: objects in one source file are initialized in order of
// definition, and the table copies these while it is built. They fit a text of the wrong form; a
// value of another type gets a message that also tells what was found.
const std::string kKeyForm = "must be 86 characters of letters, digits, \"_\" and \"-\"";
const std::string kUnitForm = "must be 16 lowercase hexadecimal characters";

// Many rows miss the form by a single step. The key has 85 characters, then 87, then 86 with a "!"
// at the end. The units have 15 characters, capitals, a final "g", 17 characters, or a leading
// space that keeps the length at 16. The attributionDevKey has 21 characters, then 22 with a "_".
// The 65 letters are one more than the receiver may have.
const BadValue kBadValues[] = {
    {"adServiceKey", "\"" + GoodValues()["adServiceKey"].substr(1) + "\"", kKeyForm},
    {"adServiceKey", "\"" + GoodValues()["adServiceKey"] + "Q\"", kKeyForm},
    {"adServiceKey", "\"" + GoodValues()["adServiceKey"].substr(1) + "!\"", kKeyForm},
    {"adServiceKey", "\"\"", kKeyForm},
    {"adServiceKey", "86", "must be a text of 86 characters of letters, digits, \"_\" and \"-\", found a number"},
    {"bannerAndroid", "\"9f8e7d6c5b4a3f2\"", kUnitForm},
    {"interstitialAndroid", "\"1A2B3C4D5E6F7A8B\"", kUnitForm},
    {"rewardedAndroid", "\"b8a7f6e5d4c3b2ag\"", kUnitForm},
    {"bannerIos", "\"e2f3a4b5c6d7e8f9a\"", kUnitForm},
    {"interstitialIos", "null", "must be a text of 16 lowercase hexadecimal characters, found null"},
    {"rewardedIos", "\" c9c8c7c6c5c4c3c\"", kUnitForm},
    {"attributionDevKey", "\"QWXZJKQVZWXJ7Q9V3K2Z8\"", "must be 22 letters and digits"},
    {"attributionDevKey", "\"QWXZJKQVZWXJ7Q9V3K2Z8_\"", "must be 22 letters and digits"},
    {"attributionReceiver", "\"\"", "must be an object name of 1 to 64 bytes without control characters"},
    {"attributionReceiver", "[\"QZXWV\"]",
     "must be an object name of 1 to 64 bytes without control characters, found a list"},
    // The receiver appears in log lines: no terminal escape, nothing long.
    {"attributionReceiver", "\"QZ\\u001b[2JXW\"", "must be an object name of 1 to 64 bytes without control characters"},
    {"attributionReceiver", "\"" + std::string(65, 'Q') + "\"",
     "must be an object name of 1 to 64 bytes without control characters"},
};

class BuildSettingsBadValueTest : public ::testing::TestWithParam<BadValue> {};

// The row's value is the one fault in an otherwise good file, so the error can be compared as a
// whole.
TEST_P(BuildSettingsBadValueTest, NamesTheSettingAndNoPartOfTheValue) {
  const BadValue& c = GetParam();
  TempFolder folder;
  const auto values = GoodValues();
  folder.Write("build.json", ToJson(values, c.setting, c.json));
  const auto path = folder.path() / "build.json";
  BuildSettings settings;
  // A marker for the last check: a load that filled in settings before it found the fault would
  // overwrite it.
  settings.attributionReceiver = "unchanged";
  std::string error;
  ASSERT_FALSE(LoadBuildSettings(path, settings, error));
  EXPECT_EQ(error, "build settings \"" + path.generic_string() + "\": setting \"" + c.setting + "\" " + c.reason);
  // The cut drops the opening and closing quote; an empty text has size 2 and leaves nothing to
  // look for. Rows with a number, null or a list are skipped.
  if (c.json.starts_with("\"")) ExpectNoPartOf(c.json.substr(1, c.json.size() - 2), error);
  // The good values in the same file must stay out of the error too. The receiver is skipped
  // because its value shares runs such as "ttri" with its own setting name, which the error may
  // hold.
  for (const auto& [key, value] : values)
    if (key != "attributionReceiver") ExpectNoPartOf(value, error);
  EXPECT_EQ(settings.attributionReceiver, "unchanged") << "a failed load changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Values, BuildSettingsBadValueTest, ::testing::ValuesIn(kBadValues));

// The steps share one path and each Write replaces the whole file, so the check for a missing file
// has to come before the first Write.
TEST(BuildSettingsTest, MissingUnknownAndBrokenFilesAreClearErrorsWithoutValues) {
  TempFolder folder;
  const auto path = folder.path() / "build.json";
  const std::string prefix = "build settings \"" + path.generic_string() + "\": ";
  BuildSettings settings;
  std::string error;

  EXPECT_FALSE(LoadBuildSettings(path, settings, error));
  EXPECT_EQ(error, prefix + "does not exist");

  auto values = GoodValues();
  values.erase("rewardedIos");
  folder.Write("build.json", ToJson(values));
  EXPECT_FALSE(LoadBuildSettings(path, settings, error));
  EXPECT_EQ(error, prefix + "setting \"rewardedIos\" is missing");

  values = GoodValues();
  // Added beside the nine good settings, so the unknown name is the one fault. With two letters
  // swapped it is close enough to a real name to get a suggestion.
  values["bannerAndriod"] = "QZXWVQZXWV";
  folder.Write("build.json", ToJson(values));
  EXPECT_FALSE(LoadBuildSettings(path, settings, error));
  EXPECT_EQ(error.rfind(prefix + "a setting has an unknown name (did you mean \"bannerAndroid\"?); the settings are adServiceKey, ", 0), 0u)
      << error;
  EXPECT_EQ(error.find("Andriod"), std::string::npos) << "the unknown key itself is not echoed";

  // A syntax error in the middle of the key: only the position is told.
  values = GoodValues();
  std::string text = ToJson(values);
  // The first inserted quote ends the key after 40 characters, and the second opens a new text
  // where a comma or a brace is due.
  text.insert(text.find(values["adServiceKey"]) + 40, "\"\"");
  folder.Write("build.json", text);
  EXPECT_FALSE(LoadBuildSettings(path, settings, error));
  EXPECT_EQ(error.rfind(prefix + "parse error at line 3, column", 0), 0u) << error;
  ExpectNoPartOf(values["adServiceKey"], error);

  folder.Write("build.json", "[1, 2]");
  EXPECT_FALSE(LoadBuildSettings(path, settings, error));
  EXPECT_EQ(error, prefix + "expected a table of settings, found a list");

  // A number beyond a double's range: its line and column, not the number.
  values = GoodValues();
  folder.Write("build.json", ToJson(values, "bannerIos", "1e999"));
  EXPECT_FALSE(LoadBuildSettings(path, settings, error));
  EXPECT_EQ(error, prefix + "number too large at line 7, column 16");
}

TEST(BuildSettingsTest, AHugeUnknownKeyIsRefusedAtOnceWithoutBeingQuoted) {
  TempFolder folder;
  auto values = GoodValues();
  // 10 << 20 is 10,485,760 letters, far over the 65,536 bytes a file may hold.
  values[std::string(10 << 20, 'Q')] = "x";
  folder.Write("build.json", ToJson(values));
  BuildSettings settings;
  std::string error;
  EXPECT_FALSE(LoadBuildSettings(folder.path() / "build.json", settings, error));
  EXPECT_NE(error.find("is larger than 65536 bytes, the most it may hold"), std::string::npos) << error.substr(0, 200);

  // Under the size limit, a long unknown key is not compared letter by letter with every name.
  values = GoodValues();
  // 60,000 letters and the other settings stay below 65,536 bytes, so here the name is refused,
  // not the size. The message expected has no "did you mean" part, unlike the one for the short
  // misspelling above.
  values[std::string(60000, 'Q')] = "x";
  folder.Write("build.json", ToJson(values));
  EXPECT_FALSE(LoadBuildSettings(folder.path() / "build.json", settings, error));
  EXPECT_NE(error.find("a setting has an unknown name; the settings are"), std::string::npos) << error.substr(0, 200);
  EXPECT_EQ(error.find("QQQQ"), std::string::npos);
}

TEST(BuildSettingsTest, NestingTooDeepIsRefusedByTheParseWithItsPosition) {
  TempFolder folder;
  const auto path = folder.path() / "build.json";
  const std::string prefix = "build settings \"" + path.generic_string() + "\": ";
  BuildSettings settings;
  std::string error;
  // 30,000 lists fit in the file's 64 KiB; the value starts at line 7, column 16.
  folder.Write("build.json", ToJson(GoodValues(), "bannerIos", std::string(30000, '[') + std::string(30000, ']')));
  EXPECT_FALSE(LoadBuildSettings(path, settings, error));
  // The table around the value is level 1, so the 999 lists at columns 16 to 1014 reach level
  // 1000, and the next one, at column 1015, is too deep.
  EXPECT_EQ(error, prefix + "parse error at line 7, column 1015: lists and tables nest deeper than 1000 levels");
  // 50,000 do not: read from elsewhere, the text is refused by the parse all the same.
  EXPECT_FALSE(ParseBuildSettings(std::string(50000, '[') + std::string(50000, ']'), path, settings, error));
  // No table stands around these lists, so the 1001st bracket is the one refused. The text was
  // passed in directly; `path` gives the message its file name.
  EXPECT_EQ(error, prefix + "parse error at line 1, column 1001: lists and tables nest deeper than 1000 levels");
}

TEST(BuildSettingsTest, WhatIsNotARegularFileIsRefusedByName) {
  TempFolder folder;
  BuildSettings settings;
  std::string error;
  // Reading /dev/zero never comes to an end, so the kind of file has to be checked before the
  // content is read, or this call would not return.
  EXPECT_FALSE(LoadBuildSettings("/dev/zero", settings, error));
  EXPECT_EQ(error, "build settings \"/dev/zero\": is not a regular file (a device, a pipe or a socket)");
  EXPECT_FALSE(LoadBuildSettings(folder.path(), settings, error));
  EXPECT_EQ(error, "build settings \"" + folder.path().generic_string() + "\": is a folder, not a file");
}

// The receiver is set directly because a load refuses control characters, so Redacted has to
// escape on its own. The single byte 0x1b must come out as four characters: a backslash, "x", "1"
// and "B".
TEST(BuildSettingsTest, RedactedQuotesTheReceiverEscaped) {
  BuildSettings settings;
  settings.attributionReceiver = "Receiver\x1b]0;title\x07";
  EXPECT_NE(settings.Redacted().find("attributionReceiver: \"Receiver\\x1B]0;title\\x07\""), std::string::npos)
      << settings.Redacted();
}

}  // namespace
}  // namespace platform
