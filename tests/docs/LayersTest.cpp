// The layering that DEVELOPERS.md states holds in the sources: inside `platform/` a facility
// includes only those before it in the order (the services and the audio only `math`,
// `core` and `time`), nothing of the engine includes the game, and the game sees SDL, GL,
// Bullet and SQLite only through the engine.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Judges each include by two folders, that of the including file and that of the included one.
// FolderOf cuts both paths down to a folder, and Fault turns the pair into a reason or an empty
// string. The position of a name in kOrder is its rank, which Fault compares, so moving an entry
// changes what is allowed. A table of pairs tests the rule by itself, and the last test applies it
// line by line to the real sources.
const std::vector<std::string> kOrder{"math", "core", "time",   "input",    "data",  "storage", "paths",
                                      "physics", "render", "ui", "services", "audio", "app"};

// The folder of a source that an include names or lives in: "platform/render", "game", "app".
std::string FolderOf(const std::string& path) {
  // 9 is the length of `platform/`, so the cut falls at the slash after the facility:
  // `platform/render/X.h` gives `platform/render`, while `game/run/X.h` gives `game`.
  if (path.rfind("platform/", 0) == 0) return path.substr(0, path.find('/', 9));
  return path.substr(0, path.find('/'));
}

// Empty when `from` (a folder as FolderOf gives it) may include `to`, else why not.
std::string Fault(const std::string& from, const std::string& to) {
  // The top folder `app` may include everything; `platform/app` is a facility and goes through the
  // order below.
  if (from == to || from == "app") return {};
  const bool fromPlatform = from.rfind("platform/", 0) == 0;
  const bool toPlatform = to.rfind("platform/", 0) == 0;
  if (from == "game") {
    if (to == "platform/app") return "the game runs inside the program, not on it";
    return toPlatform ? std::string() : "the game includes only the engine";
  }
  if (!fromPlatform || !toPlatform) return "the engine includes nothing of the game or the program";
  const std::string a = from.substr(9);
  const std::string b = to.substr(9);
  // The rank in kOrder, or its size for a name that isn't there, which has to be refused before
  // ranks are compared.
  const auto at = [](const std::string& f) { return std::find(kOrder.begin(), kOrder.end(), f) - kOrder.begin(); };
  if (at(a) == static_cast<long>(kOrder.size()) || at(b) == static_cast<long>(kOrder.size()))
    return "a facility outside the order of DEVELOPERS.md";
  // Has to come before the general rule, which would let services (10) include data (4); here 4 is
  // above time (2) and is refused.
  if ((a == "services" || a == "audio") && at(b) > at("time")) return a + " use only math, core and time";
  // core (1) on time (2) is refused, while render (8) on physics (7) passes.
  if (at(b) > at(a)) return "an include running back up";
  return {};
}

struct LayerCase {
  const char* name;
  const char* from;
  const char* to;
  bool allowed;
};

class LayerRule : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerRule, AllowsOnlyIncludesDownTheOrder) {
  EXPECT_EQ(Fault(GetParam().from, GetParam().to).empty(), GetParam().allowed) << Fault(GetParam().from, GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayerRule,
    ::testing::Values(LayerCase{"RenderOnPhysics", "platform/render", "platform/physics", true},
                      LayerCase{"CoreOnTime", "platform/core", "platform/time", false},
                      LayerCase{"ServicesOnTime", "platform/services", "platform/time", true},
                      LayerCase{"ServicesOnData", "platform/services", "platform/data", false},
                      LayerCase{"ServicesOnRender", "platform/services", "platform/render", false},
                      LayerCase{"ServicesOnUi", "platform/services", "platform/ui", false},
                      LayerCase{"AppOnServices", "platform/app", "platform/services", true},
                      LayerCase{"GameOnServices", "game", "platform/services", true},
                      LayerCase{"GameOnTheProgram", "game", "platform/app", false},
                      LayerCase{"EngineOnTheGame", "platform/ui", "game", false},
                      LayerCase{"ExecutableOnAll", "app", "game", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layers, EveryIncludeOfTheSourcesRunsDownTheOrder) {
  const fs::path root = TINTRAIL_SOURCE_DIR;
  // Searched for anywhere in a line, so an include inside a comment counts as well. Group 1 is the
  // path without its quotes.
  const std::regex ours("#include \"((platform/[a-z]+|game|app)/[^\"]+)\"");
  const std::regex library("#include <(SDL|epoxy/|GL/|GLES|bullet/|btBullet|Bullet|LinearMath/|sqlite3)");
  std::vector<std::string> faults;
  for (const char* top : {"platform", "game", "app"}) {
    // The iterator throws on a missing folder, so all three must exist.
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      // Relative to the root and with forward slashes, the form FolderOf expects.
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const std::string from = FolderOf(file);
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, ours)) {
          if (std::string why = Fault(from, FolderOf(m[1])); !why.empty())
            faults.push_back(file + " includes " + m[1].str() + ": " + why);
        } else if (from == "game" && std::regex_search(line, m, library)) {
          faults.push_back(file + ": " + line + ": the game sees this library only through the engine");
        }
      }
    }
  }
  // Faults are gathered first and reported together, so one run shows them all.
  std::string listed;
  for (const std::string& f : faults) listed += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << listed;
}

}  // namespace
