// docs/ARCHITECTURE.md stays true: every path it names exists, and every symbol and quoted
// text it names in backticks is still in the files its section names (in the code map), or
// somewhere in the sources (in the rest of the page).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Splits a Markdown page into headed sections, sorts the backticked texts into paths, symbols and
// quoted strings, and looks them up in a source tree. For each section MapCheck first resolves the
// paths, which in the code map also fixes the files to search, and then tests the symbols and
// strings. File contents are cached for the life of one MapCheck. One test runs the check on the
// real page, and a table of cases runs it on a small tree in the temp folder.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One heading of the page and the text under it, up to the next heading.
struct Section {
  std::string title;
  // True only for headings of level three and deeper below `Code map`; text right under that
  // heading itself is checked like the rest of the page.
  bool inCodeMap = false;
  std::vector<std::string> spans;  // the texts in backticks, in order
};

// The list starts with one untitled section, so back() is valid for text before the first heading.
std::vector<Section> ReadSections(const std::string& page) {
  std::vector<Section> sections(1);
  bool codeMap = false;
  bool fence = false;
  std::istringstream lines(page);
  const std::regex span("`([^`]+)`");
  for (std::string line; std::getline(lines, line);) {
    // A fence line only flips the state. Headings and backticks between two of them are skipped,
    // so a `#` line in a sample starts no section.
    if (line.rfind("```", 0) == 0) {
      fence = !fence;
      continue;
    }
    if (fence) continue;
    if (line.rfind("#", 0) == 0) {
      const std::size_t level = line.find_first_not_of('#');
      const std::string title = line.substr(line.find_first_not_of("# "));
      // Only a level one or two heading opens or closes the code map; a `###` inherits the state.
      // So `## Absent` after the map sends its names back to the whole sources.
      if (level <= 2) codeMap = title == "Code map";
      sections.push_back({title, codeMap && level > 2, {}});
    }
    for (std::sregex_iterator it(line.begin(), line.end(), span), end; it != end; ++it)
      sections.back().spans.push_back((*it)[1]);
  }
  return sections;
}

bool IsPath(const std::string& text) {
  // The slash after the folder is required: `game/` is a path, while a bare `game` is taken for a
  // symbol.
  static const std::regex folder("(platform|game|app|assets|tests|docs|bench|scripts)/[A-Za-z0-9_./-]*");
  static const std::set<std::string> topFiles{"README.md", "DEVELOPERS.md", "CMakeLists.txt", "CMakePresets.json"};
  return std::regex_match(text, folder) || topFiles.count(text) > 0;
}

bool IsSymbol(const std::string& text) {
  // `Ref<T>` and `--headless` don't match and go unchecked, but a plain word in backticks does
  // match and must be found.
  static const std::regex symbol("[A-Za-z_~][A-Za-z0-9_]*(::[A-Za-z_~][A-Za-z0-9_]*)*(\\(\\))?");
  return std::regex_match(text, symbol);
}

// The quotes stay part of the text searched for, and at least one character must stand between
// them.
bool IsQuoted(const std::string& text) { return text.size() > 2 && text.front() == '"' && text.back() == '"'; }

bool HasWord(const std::string& content, const std::string& word) {
  auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  // Goes on after a hit inside a longer name: `Fever` in `totalFever` is rejected for the `l`
  // before it, and the search resumes one character later.
  for (std::size_t at = content.find(word); at != std::string::npos; at = content.find(word, at + 1)) {
    const bool startsWord = at == 0 || !isWordChar(content[at - 1]);
    const std::size_t after = at + word.size();
    if (startsWord && (after == content.size() || !isWordChar(content[after]))) return true;
  }
  return false;
}

// `A::B` is found in a file that spells it so, or that holds both names (a member declared
// inside its class); a plain name, in a file that holds it as a whole word.
bool HoldsSymbol(const std::string& content, std::string symbol) {
  if (symbol.size() > 2 && symbol.compare(symbol.size() - 2, 2, "()") == 0) symbol.resize(symbol.size() - 2);
  // The full spelling alone isn't enough, as `Gauge::Fill` also begins `Gauge::FillAll`, so the
  // last name must be a whole word too. For a plain name rfind gives npos, and npos + 1 wraps to
  // 0, which keeps the whole name.
  if (content.find(symbol) != std::string::npos && HasWord(content, symbol.substr(symbol.rfind(':') + 1))) return true;
  std::size_t start = 0;
  for (std::size_t colon = symbol.find("::"); ; colon = symbol.find("::", start)) {
    // Each part must be a whole word of this same file. On the last part colon is npos, so the
    // length runs to the end of the symbol.
    if (!HasWord(content, symbol.substr(start, colon - start))) return false;
    if (colon == std::string::npos) return true;
    start = colon + 2;
  }
}

// Filters folder walks only; a file the page names directly is searched whatever its kind. The
// empty string lets in files without an extension.
bool IsSourceFile(const fs::path& file) {
  static const std::set<std::string> kinds{".h", ".cpp", ".json", ".md", ".txt", ""};
  return kinds.count(file.extension().string()) > 0;
}

// Checks a page against the tree at `root`; each problem is one line.
class MapCheck {
 public:
  explicit MapCheck(fs::path root) : root_(std::move(root)) {}

  // Problems come out section by section, a section's paths before its symbols and texts; the
  // cases compare the list in exactly this order.
  std::vector<std::string> Check(const std::string& page) {
    std::vector<std::string> problems;
    for (const Section& section : ReadSections(page)) {
      std::vector<fs::path> files;
      bool namesPath = false;
      for (const std::string& span : section.spans) {
        if (!IsPath(span)) continue;
        // Set before the path is looked up, so a missing file is reported once and not also as a
        // section that names none.
        namesPath = true;
        const fs::path path = root_ / span;
        if (!fs::exists(path)) {
          problems.push_back(section.title + ": the path `" + span + "` does not exist");
          continue;
        }
        AddFiles(path, files);
      }
      if (section.inCodeMap && !namesPath) problems.push_back(section.title + ": names no file to find its symbols in");
      // Binds without a copy, and Sources() is called only for a section outside the code map.
      const std::vector<fs::path>& searched = section.inCodeMap ? files : Sources();
      for (const std::string& span : section.spans) {
        const bool symbol = IsSymbol(span);
        if (!symbol && !IsQuoted(span)) continue;
        bool found = false;
        for (const fs::path& file : searched) {
          const std::string& content = Content(file);
          found = symbol ? HoldsSymbol(content, span) : content.find(span) != std::string::npos;
          if (found) break;
        }
        if (!found)
          problems.push_back(section.title + ": `" + span + "` is not in " +
                             (section.inCodeMap ? std::string("the files the section names") : std::string("the sources")));
      }
    }
    return problems;
  }

 private:
  // A file with its pair (a class's header and source), or every file of a folder.
  static void AddFiles(const fs::path& path, std::vector<fs::path>& files) {
    if (fs::is_directory(path)) {
      for (const auto& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
      return;
    }
    files.push_back(path);
    // Naming `Gauge.cpp` brings in `Gauge.h` as well, where a member like `totalFever` is
    // declared.
    for (const char* pair : {".h", ".cpp"}) {
      fs::path other = path;
      other.replace_extension(pair);
      if (other != path && fs::exists(other)) files.push_back(other);
    }
  }

  const std::vector<fs::path>& Sources() {
    // Filled on first use. Tests, docs and assets are left out, so a name that survives only there
    // counts as gone.
    if (sources_.empty())
      for (const char* folder : {"platform", "game", "app"})
        if (fs::exists(root_ / folder)) AddFiles(root_ / folder, sources_);
    return sources_;
  }

  const std::string& Content(const fs::path& file) {
    auto it = contents_.find(file);
    if (it == contents_.end()) it = contents_.emplace(file, ReadText(file)).first;
    return it->second;
  }

  fs::path root_;
  std::vector<fs::path> sources_;
  std::map<fs::path, std::string> contents_;
};

TEST(ArchitectureMapTest, EveryPathSymbolAndTextTheMapNamesIsThere) {
  const fs::path root = TINTRAIL_SOURCE_DIR;
  const std::string page = ReadText(root / "docs/ARCHITECTURE.md");
  // ReadText gives an empty string for a file it can't open; without this stop an empty page would
  // pass with nothing to check.
  ASSERT_FALSE(page.empty()) << "docs/ARCHITECTURE.md is missing";
  const std::vector<std::string> problems = MapCheck(root).Check(page);
  std::string listed;
  for (const std::string& p : problems) listed += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << "docs/ARCHITECTURE.md is out of date:" << listed;
  for (const char* page : {"README.md", "DEVELOPERS.md"})
    EXPECT_NE(ReadText(root / page).find("docs/ARCHITECTURE.md"), std::string::npos) << page << " links to the map";
}

// The check itself, on a small tree: what it must find, and what it must let pass.
struct MapCase {
  const char* name;
  const char* page;
  std::vector<std::string> problems;
};

class MapCheckCases : public ::testing::TestWithParam<MapCase> {
 protected:
  void SetUp() override {
    // The process id and the case name keep cases that run in parallel processes out of each
    // other's folder.
    root_ = fs::temp_directory_path() /
            ("tintrail-map-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(root_);
    Write("game/run/Gauge.h", "class Gauge {\n  int totalFever = 100;\n  void Fill();\n};\n");
    Write("game/run/Gauge.cpp", "void Gauge::Fill() { Log(\"Fever...\"); }\n");
    Write("platform/core/Clock.h", "struct Clock { double unscaled; };\n");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  fs::path root_;
};

TEST_P(MapCheckCases, FindsWhatIsGoneAndPassesWhatIsThere) {
  EXPECT_EQ(MapCheck(root_).Check(GetParam().page), GetParam().problems);
}

// In MemberOfAnotherClass the file holds `Fill` but not `Meter`, so one matching part must not be
// enough. `Clock` exists under `platform/`, which passes after the code map but not in a section
// that names only Gauge. The case names become test names, so they keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, MapCheckCases,
    ::testing::Values(
        MapCase{"AllThere",
                "## Code map\n### Fever\n`game/run/Gauge.cpp`: `Gauge::Fill` logs `\"Fever...\"` up to "
                "`Gauge::totalFever` (`totalFever`), in `game/run/`.\n",
                {}},
        MapCase{"MissingPath", "## Code map\n### Fever\n`game/run/Meter.cpp`\n",
                {"Fever: the path `game/run/Meter.cpp` does not exist"}},
        MapCase{"RenamedMember", "## Code map\n### Fever\n`game/run/Gauge.h`: `Gauge::Empty`\n",
                {"Fever: `Gauge::Empty` is not in the files the section names"}},
        MapCase{"MemberOfAnotherClass", "## Code map\n### Fever\n`game/run/Gauge.h`: `Meter::Fill()`\n",
                {"Fever: `Meter::Fill()` is not in the files the section names"}},
        MapCase{"ChangedText", "## Code map\n### Fever\n`game/run/Gauge.cpp` logs `\"Fever!\"`\n",
                {"Fever: `\"Fever!\"` is not in the files the section names"}},
        MapCase{"SymbolElsewhereThanItsSection", "## Code map\n### Fever\n`game/run/Gauge.cpp`: `Clock`\n",
                {"Fever: `Clock` is not in the files the section names"}},
        MapCase{"NoFileNamed", "## Code map\n### Fever\n`Gauge::Fill`\n",
                {"Fever: names no file to find its symbols in", "Fever: `Gauge::Fill` is not in the files the section names"}},
        MapCase{"OverviewSearchesTheSources",
                "## One frame\n`Clock` and `Gauge::Fill`, not `Timer`; `--headless` and `Ref<T>` are no symbols.\n"
                "```\n`Inside::A::Fence`\n```\n",
                {"One frame: `Timer` is not in the sources"}},
        MapCase{"AfterTheCodeMap", "## Code map\n### Fever\n`game/run/`\n## Absent\n`Clock`\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
