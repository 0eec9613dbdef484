/*
 * Checks how the folder for saved data is chosen and created, and how the preference store opens
 * in it. An explicit override comes first, then XDG_DATA_HOME, then HOME, and a relative or empty
 * XDG value is passed over in favour of HOME. The result carries a path or an error text, and the
 * store turns such an error into a log line and an in-memory store. Every test changes
 * process-wide environment variables or relies on them, so the shared fixture saves them first and
 * restores them afterwards, and files go under a temporary root.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "TempDirectory.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using platform::DataDirectory;
using platform::ResolveDataDirectory;
using storage_test::TempDirectory;

// Sets HOME and XDG_DATA_HOME for one test and puts the old values back after it.
class EnvironmentTest : public testing::Test {
 protected:
  // The values are copied into strings because the pointer from getenv may stop being valid once
  // the variable is changed. An empty optional records that a variable was not set, which differs
  // from being set to an empty string.
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  // Runs after a failed check as well, so one failing test does not pass its environment on to the
  // next.
  void TearDown() override {
    for (const auto& [name, value] : saved_) SetVariable(name, value);
  }

  // Without a value the variable is removed rather than set to empty; with one, an existing value
  // is overwritten.
  static void SetVariable(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  TempDirectory root_;

 private:
  // The names are string literals, so keeping plain pointers to them is enough.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Empty and Unset are separate because an XDG variable that exists but holds nothing must act as
// if it were missing.
enum class Xdg { Unset, Empty, Relative, Absolute };
enum class Home { Unset, Relative, Absolute };

struct ResolutionCase {
  const char* name;
  bool override;
  Xdg xdg;
  Home home;
  const char* expected;  // under the test's root; null: no directory can be named
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as the struct. A
// failure then shows the case's name instead of its raw bytes.
void PrintTo(const ResolutionCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ResolutionOrderTest : public EnvironmentTest, public testing::WithParamInterface<ResolutionCase> {};

// An override is used as given, an XDG folder gets "tintrail" added, and HOME gets
// ".local/share/tintrail". An unusable source is skipped rather than reported, so an error appears
// only when none is left.
INSTANTIATE_TEST_SUITE_P(
    Order, ResolutionOrderTest,
    testing::Values(
        ResolutionCase{"OverrideWinsOverBoth", true, Xdg::Absolute, Home::Absolute, "chosen"},
        ResolutionCase{"OverrideWithoutEnvironment", true, Xdg::Unset, Home::Unset, "chosen"},
        ResolutionCase{"XdgWinsOverHome", false, Xdg::Absolute, Home::Absolute, "xdg/tintrail"},
        ResolutionCase{"RelativeXdgIsIgnored", false, Xdg::Relative, Home::Absolute, "home/.local/share/tintrail"},
        ResolutionCase{"EmptyXdgIsIgnored", false, Xdg::Empty, Home::Absolute, "home/.local/share/tintrail"},
        ResolutionCase{"HomeWithoutXdg", false, Xdg::Unset, Home::Absolute, "home/.local/share/tintrail"},
        ResolutionCase{"NeitherSet", false, Xdg::Unset, Home::Unset, nullptr},
        ResolutionCase{"RelativeHomeIsIgnored", false, Xdg::Relative, Home::Relative, nullptr}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return info.param.name; });

TEST_P(ResolutionOrderTest, PicksTheFirstUsableSourceAndCreatesIt) {
  const ResolutionCase& c = GetParam();
  const fs::path root = root_.path();
  // Both variables are set or removed in each case, so the values of the machine running the test
  // have no influence.
  switch (c.xdg) {
    case Xdg::Unset:
      SetVariable("XDG_DATA_HOME", std::nullopt);
      break;
    case Xdg::Empty:
      SetVariable("XDG_DATA_HOME", "");
      break;
    case Xdg::Relative:
      SetVariable("XDG_DATA_HOME", "relative/xdg");
      break;
    case Xdg::Absolute:
      SetVariable("XDG_DATA_HOME", (root / "xdg").string());
      break;
  }
  switch (c.home) {
    case Home::Unset:
      SetVariable("HOME", std::nullopt);
      break;
    case Home::Relative:
      SetVariable("HOME", "relative/home");
      break;
    case Home::Absolute:
      SetVariable("HOME", (root / "home").string());
      break;
  }
  const std::optional<fs::path> override = c.override ? std::optional<fs::path>(root / "chosen") : std::nullopt;

  const DataDirectory result = ResolveDataDirectory(override);

  if (c.expected == nullptr) {
    EXPECT_FALSE(result.IsUsable());
    EXPECT_TRUE(result.path.empty());
    EXPECT_EQ(result.error, "no data directory: neither XDG_DATA_HOME nor HOME is set to an absolute path");
    // Both relative values begin with "relative", so this one check shows that neither was created
    // under the working directory.
    EXPECT_FALSE(fs::exists("relative"));
    return;
  }
  EXPECT_TRUE(result.IsUsable()) << result.error;
  EXPECT_EQ(result.path, root / c.expected);
  EXPECT_TRUE(fs::is_directory(root / c.expected));
}

TEST_F(EnvironmentTest, RelativeOverrideIsMadeAbsolute) {
  const fs::path previous = fs::current_path();
  // The path is relative to the working directory, which belongs to the whole process. It is put
  // back before the checks, so a failing one cannot leave it changed.
  fs::current_path(root_.path());
  const DataDirectory result = ResolveDataDirectory(fs::path("saves/./mine/"));
  fs::current_path(previous);

  EXPECT_TRUE(result.IsUsable()) << result.error;
  // The "." and the trailing slash are gone from the result: the path is tidied as well as made
  // absolute.
  EXPECT_EQ(result.path, root_.path() / "saves" / "mine");
  EXPECT_TRUE(fs::is_directory(root_.path() / "saves" / "mine"));
}

TEST_F(EnvironmentTest, DirectoryThatCannotBeCreatedIsAnError) {
  storage_test::WriteBytes(root_.path() / "file", "x");
  // A regular file stands where a parent folder is needed, so creating the directory fails with
  // ENOTDIR even for a user with full rights.
  const fs::path wanted = root_.path() / "file" / "data";

  const DataDirectory result = ResolveDataDirectory(wanted);

  EXPECT_FALSE(result.IsUsable());
  // The path is filled in on this failure too, so it alone doesn't tell success from failure;
  // IsUsable() does.
  EXPECT_EQ(result.path, wanted);
  EXPECT_EQ(result.error,
            "cannot create the data directory " + wanted.string() + ": " + std::generic_category().message(ENOTDIR));
}

TEST_F(EnvironmentTest, EmptyOverrideIsAnError) {
  const DataDirectory result = ResolveDataDirectory(fs::path());
  // An empty override is not treated as a missing one, so there is no fallback to the environment.
  EXPECT_FALSE(result.IsUsable());
  EXPECT_EQ(result.error, "the data directory given is empty");
}

TEST_F(EnvironmentTest, OpenDefaultStoresInTheResolvedDirectory) {
  SetVariable("XDG_DATA_HOME", (root_.path() / "xdg").string());
  {
    platform::PreferenceStore store = platform::PreferenceStore::OpenDefault(std::nullopt);
    EXPECT_EQ(store.FilePath(), root_.path() / "xdg" / "tintrail" / "prefs.sqlite3");
    store.SetInt("Score", 8);
  }
  // The first store was destroyed at the end of the block, so reading 8 from a newly opened one
  // shows that the value reached the file.
  EXPECT_EQ(platform::PreferenceStore::Open(root_.path() / "xdg" / "tintrail").GetInt("Score"), 8);

  // XDG_DATA_HOME is still set here, so this also shows the override winning when the store is
  // opened.
  platform::PreferenceStore chosen = platform::PreferenceStore::OpenDefault(root_.path() / "chosen");
  EXPECT_EQ(chosen.FilePath(), root_.path() / "chosen" / "prefs.sqlite3");
}

TEST_F(EnvironmentTest, OpenDefaultWithoutAnyDirectoryLogsAndUsesMemory) {
  SetVariable("XDG_DATA_HOME", std::nullopt);
  SetVariable("HOME", std::nullopt);

  platform::LogCapture log;
  platform::PreferenceStore store = platform::PreferenceStore::OpenDefault(std::nullopt);

  // The resolver's error text is embedded in the store's message, so changing that wording breaks
  // this check as well as the resolution test.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: no data directory: neither XDG_DATA_HOME nor HOME is "
                                                  "set to an absolute path; using an in-memory store, nothing will "
                                                  "be saved"});
  EXPECT_TRUE(store.IsInMemory());
  // The fallback store still takes and returns values, so callers can go on without handling the
  // error themselves.
  store.SetString("Name", "Hero");
  EXPECT_EQ(store.GetString("Name"), "Hero");
}

}  // namespace
