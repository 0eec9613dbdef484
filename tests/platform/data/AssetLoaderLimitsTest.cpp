// Data that would crash, hang or exhaust memory: nesting too deep for any stack, files too
// large, keys and values too long to quote. Each fails the load with one short message, or
// loads, in time linear in its size.

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/AssetStore.h"
#include "platform/data/Json.h"
#include "platform/paths/PathComponent.h"
#include "platform/render/ParticleSystem.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using datatest::TempFolder;

// `depth` lists around `inner`: [[[1]]].
std::string Lists(int depth, const std::string& inner = "1") {
  // Two counted runs of brackets, with no recursion, so building 50000 levels costs the test no
  // stack of its own.
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}
// `depth` tables around `inner`: {"a": {"a": 1}}.
std::string Tables(int depth, const std::string& inner = "1") {
  std::string out;
  for (int i = 0; i < depth; ++i) out += "{\"a\": ";
  return out + inner + std::string(static_cast<std::size_t>(depth), '}');
}

// The nested template that the "set" cases place. It needs a Pixel component for "Pixel.speed" to
// have a target, and the placed object, given no name of its own, shows up in messages as
// "A/Block".
const std::pair<std::string, std::string> kBlock{"templates/Block.json", R"({ "components": [{ "type": "Pixel" }] })"};

// One row: a folder of files that must fail to load, and the message it must fail with. The files
// come from a function, so a text of many megabytes exists only while its own case runs and not
// from program start.
struct LimitCase {
  const char* label;
  std::function<std::vector<std::pair<std::string, std::string>>()> files;
  // The whole message after "<folder>/".
  std::string message;
};

// gtest finds this overload by the argument's type and prints the label. Without it a failing case
// would be shown as the raw bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }

constexpr const char* kTooDeep = ": lists and tables nest deeper than 1000 levels";

// Where a nesting starts at the beginning of line 2, the bracket that opens level 1001 is in
// column 1001 minus the levels open before the line.
const LimitCase kLimits[] = {
    // ---- Nesting: refused by the parse, whatever reads the value ----
    {"field value of 30000 lists",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Pixel\", \"speed\":\n" + Lists(30000) + " }] }"}}; },
     std::string("templates/A.json: parse error at line 2, column 998") + kTooDeep},
    {"record field of 30000 lists",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Linker\", \"route\": [{ \"time\":\n" + Lists(30000) + " }] }] }"}}; },
     std::string("templates/A.json: parse error at line 2, column 996") + kTooDeep},
    {"material colour of 30000 lists",
     [] { return std::vector<std::pair<std::string, std::string>>{{"materials/Red.json", "{ \"color\":\n" + Lists(30000) + " }"}}; },
     std::string("materials/Red.json: parse error at line 2, column 1000") + kTooDeep},
    {"named material colour of 30000 lists",
     [] { return std::vector<std::pair<std::string, std::string>>{{"materials/Red.json", "{ \"_TintColor\":\n" + Lists(30000) + " }"}}; },
     std::string("materials/Red.json: parse error at line 2, column 1000") + kTooDeep},
    {"set value of 30000 lists",
     [] { return std::vector<std::pair<std::string, std::string>>{
              kBlock, {"templates/A.json", "{ \"children\": [{ \"template\": \"templates/Block\", \"set\": { \"Pixel.speed\":\n" +
                                               Lists(30000) + " } }] }"}}; },
     std::string("templates/A.json: parse error at line 2, column 997") + kTooDeep},
    {"50000 lists anywhere in a template",
     [] { return std::vector<std::pair<std::string, std::string>>{{"templates/A.json", "{ \"name\": \"A\", \"tag\":\n" + Lists(50000) + " }"}}; },
     std::string("templates/A.json: parse error at line 2, column 1000") + kTooDeep},
    {"50000 lists as a whole template",
     [] { return std::vector<std::pair<std::string, std::string>>{{"templates/A.json", Lists(50000)}}; },
     std::string("templates/A.json: parse error at line 1, column 1001") + kTooDeep},
    {"50000 tables in a scene",
     [] { return std::vector<std::pair<std::string, std::string>>{{"scenes/Main.json", "{ \"objects\":\n" + Tables(50000) + " }"}}; },
     std::string("scenes/Main.json: parse error at line 2, column 5995") + kTooDeep},
    {"children nesting past the parse's depth",
     [] {
       std::string text = "{}";
       // Wraps from the inside out. 600 rounds of two levels around "{}" make 1201 levels; the
       // first 1000 are 500 openers of 14 bytes, so level 1001 opens at column 500 * 14 + 1 =
       // 7001.
       for (int i = 0; i < 600; ++i) text = "{\"children\": [" + text + "]}";
       return std::vector<std::pair<std::string, std::string>>{{"templates/A.json", text}};
     },
     // Each object and its children list take two levels: "{\"children\": [" is 14 bytes.
     std::string("templates/A.json: parse error at line 1, column 7001") + kTooDeep},

    // ---- The deepest values the parse lets through reach the field tables intact ----
    {"field value nested to the limit",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Pixel\", \"speed\": " + Lists(997) + " }] }"}}; },
     "templates/A.json: object \"A\": component Pixel: field \"speed\": expected a number, found a list"},
    {"record field nested to the limit",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Linker\", \"route\": [{ \"time\": " + Lists(995) + " }] }] }"}}; },
     "templates/A.json: object \"A\": component Linker: field \"route\": element 0: time: expected a number, found a list"},
    {"material colour nested to the limit",
     [] { return std::vector<std::pair<std::string, std::string>>{{"materials/Red.json", "{ \"_TintColor\": " + Lists(999) + " }"}}; },
     "materials/Red.json: Material \"Red\": field \"_TintColor\": expected a list of 3 or 4 numbers, found a list of 1"},
    {"set value nested to the limit",
     [] { return std::vector<std::pair<std::string, std::string>>{
              kBlock, {"templates/A.json", "{ \"children\": [{ \"template\": \"templates/Block\", \"set\": { \"Pixel.speed\": " +
                                               Tables(996) + " } }] }"}}; },
     "templates/A.json: object \"A/Block\": component Pixel: field \"speed\": expected a number, found a table"},
};

// ---- Keys and values too long to echo, or holding control characters ----

// `count` copies of `c`, and how a message shows such a text: its first 64 bytes.
std::string Long(std::size_t count, char c = 'x') { return std::string(count, c); }
std::string Shown(std::size_t count, char c = 'x') {
  // Right only for texts longer than 64 bytes, since the dots and the count are added regardless.
  // Where a message quotes something before the long run, the case spells the cut out:
  // "@materials/" takes 11 of the 64 bytes, which leaves 53 for the run, and the count becomes
  // 100011.
  return "\"" + std::string(64, c) + "...\" (" + std::to_string(count) + " bytes)";
}
// 10 * 1048576 = 10485760, the number the message must show. The braces make the shift happen in
// std::size_t.
constexpr std::size_t kTenMegabytes = std::size_t{10} << 20;

// Each row puts an overlong or unprintable text in a different place that a message quotes. Quoted
// keys and values are cut at 64 bytes, but an object path at 160: "A/" and 158 more. In the parse
// error 8 bytes stand before the run of 100000, so the control character is at column 100009. The
// last two rows expect escapes such as \x1B and \n in the message, which keeps it on one line and
// keeps terminal codes out of it.
const LimitCase kLongTexts[] = {
    {"unknown key of 10 MB",
     [] { return std::vector<std::pair<std::string, std::string>>{{"templates/A.json", "{ \"" + Long(kTenMegabytes) + "\": 1 }"}}; },
     "templates/A.json: object \"A\": unknown key " + Shown(kTenMegabytes)},
    {"unknown key in a scene",
     [] { return std::vector<std::pair<std::string, std::string>>{{"scenes/Main.json", "{ \"objects\": [], \"" + Long(100000) + "\": 1 }"}}; },
     "scenes/Main.json: unknown key " + Shown(100000)},
    {"unknown field",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Pixel\", \"" + Long(100000) + "\": 1 }] }"}}; },
     "templates/A.json: object \"A\": component Pixel: unknown field " + Shown(100000)},
    {"unknown field of a record",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Linker\", \"route\": [{ \"" + Long(100000) + "\": 1 }] }] }"}}; },
     "templates/A.json: object \"A\": component Linker: field \"route\": element 0: unknown field " + Shown(100000) + " of Waypoint"},
    {"unknown component type",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"" + Long(100000) + "\" }] }"}}; },
     "templates/A.json: object \"A\": component " + Shown(100000) + ": unknown component type"},
    {"unknown choice name",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Pixel\", \"mode\": \"" + Long(100000) + "\" }] }"}}; },
     "templates/A.json: object \"A\": component Pixel: field \"mode\": no value named " + Shown(100000)},
    {"text where a reference goes",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Linker\", \"first\": \"" + Long(100000) + "\" }] }"}}; },
     "templates/A.json: object \"A\": component Linker: field \"first\": expected a reference (\"#Child/Name\" or "
     "\"@folder/Name\"), found the text " + Shown(100000)},
    {"reference to a missing asset",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"components\": [{ \"type\": \"Pixel\", \"material\": \"@materials/" + Long(100000) + "\" }] }"}}; },
     "templates/A.json: object \"A\": component Pixel: field \"material\": \"@materials/" + Long(53) + "...\" (100011 bytes) "
     "refers to nothing: there is no such file"},
    {"missing nested template",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"children\": [{ \"name\": \"B\", \"template\": \"" + Long(100000) + "\" }] }"}}; },
     "templates/A.json: object \"A/B\": field \"template\": there is no template " + Shown(100000)},
    {"set key",
     [] { return std::vector<std::pair<std::string, std::string>>{
              kBlock, {"templates/A.json", "{ \"children\": [{ \"template\": \"templates/Block\", \"set\": { \"" + Long(100000) +
                                               "\": 1 } }] }"}}; },
     "templates/A.json: object \"A/Block\": set " + Shown(100000) + ": " + Shown(100000) +
     " is neither Type.field nor one of the object's active, tag, position, rotation and scale"},
    {"name in an object path",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"children\": [{ \"name\": \"" + Long(100000) + "\", \"positon\": [0, 0, 0] }] }"}}; },
     "templates/A.json: object \"A/" + Long(158) + "...\" (100002 bytes): unknown key \"positon\""},
    {"repeated key",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", "{ \"" + Long(100000) + "\": 1, \"" + Long(100000) + "\": 2 }"}}; },
     "templates/A.json: key " + Shown(100000) + " appears twice in one object"},
    {"text read last by a parse error",
     [] { return std::vector<std::pair<std::string, std::string>>{{"templates/A.json", "{ \"a\": \"" + Long(100000) + "\x01\" }"}}; },
     "templates/A.json: parse error at line 1, column 100009: syntax error while parsing value - invalid string: control "
     "character U+0001 (SOH) must be escaped to \\u0001; last read: \"\\\"" + Long(63) + "...\" (100009 bytes)"},
    {"escape sequence in a key",
     [] { return std::vector<std::pair<std::string, std::string>>{{"templates/A.json", R"({ "\u001b[31mred\u001b[0m": 1 })"}}; },
     R"(templates/A.json: object "A": unknown key "\x1B[31mred\x1B[0m")"},
    {"line break and tab in a field name",
     [] { return std::vector<std::pair<std::string, std::string>>{
              {"templates/A.json", R"({ "components": [{ "type": "Pixel", "spe\ned\t": 1 }] })"}}; },
     R"(templates/A.json: object "A": component Pixel: unknown field "spe\ned\t")"},
};

// ---- Numbers that become counts and sizes, each held to its field's stated cap ----

std::vector<std::pair<std::string, std::string>> Component(const std::string& component) {
  // Wraps one component's JSON in a template file named A, which is why the messages of the rows
  // below begin with the same file and object.
  return {{"templates/A.json", "{ \"components\": [" + component + "] }"}};
}

// The rows meet different refusals. 2147483647 fits a 32-bit integer and 1e20 fits a float, so
// only the field's cap stops them, and the message gives the range. 1e39 is beyond the largest
// float, about 3.4e38, and is reported as out of range with no cap named. A choice given an
// unknown number gets the list of its values.
const LimitCase kValueCaps[] = {
    {"path anchors at 1e20",
     [] { return Component(R"({ "type": "PathComponent", "anchors": [[0, 0, 0], [1e20, 0, 0]] })"); },
     "templates/A.json: object \"A\": component PathComponent: field \"anchors\": element 1: x: must be "
     "-1000000..1000000, found 1e+20"},
    {"path handle at 1e20",
     [] { return Component(R"({ "type": "PathComponent", "anchors": [[0, 0, 0], [1, 0, 0]], "handles": [{ "anchor": 0, "out": [0, -1e20, 0] }] })"); },
     "templates/A.json: object \"A\": component PathComponent: field \"handles\": element 0: out: y: must be "
     "-1000000..1000000, found -1e+20"},
    {"particle cap of 2147483647",
     [] { return Component(R"({ "type": "ParticleSystem", "main": { "maxParticles": 2147483647 }, "emission": { "rateOverTime": 100000 } })"); },
     "templates/A.json: object \"A\": component ParticleSystem: field \"main\": maxParticles: must be 0..100000, found 2147483647"},
    {"emission rate of 1e12",
     [] { return Component(R"({ "type": "ParticleSystem", "emission": { "rateOverTime": 1e12 } })"); },
     "templates/A.json: object \"A\": component ParticleSystem: field \"emission\": rateOverTime: must be 0..100000, found 1e+12"},
    {"burst count of 1e12",
     [] { return Component(R"({ "type": "ParticleSystem", "emission": { "bursts": [{ "count": 1e12 }] } })"); },
     "templates/A.json: object \"A\": component ParticleSystem: field \"emission\": bursts: element 0: count: the number is "
     "out of range"},
    {"choice given 1e20",
     [] { return Component(R"({ "type": "ParticleSystem", "shape": { "shapeType": 1e20 } })"); },
     "templates/A.json: object \"A\": component ParticleSystem: field \"shape\": shapeType: 1e+20 is not one of Sphere (0), "
     "Circle (1)"},
    {"float field given 1e39",
     [] { return Component(R"({ "type": "Pixel", "speed": 1e39 })"); },
     "templates/A.json: object \"A\": component Pixel: field \"speed\": the number is out of range"},
    {"position given 1e39",
     [] { return std::vector<std::pair<std::string, std::string>>{{"templates/A.json", R"({ "children": [{ "name": "B", "position": [1e39, 0, 0] }] })"}}; },
     "templates/A.json: object \"A/B\": field \"position\": element 0: the number is out of range"},
    {"choice given 99",
     [] { return Component(R"({ "type": "ParticleSystem", "main": { "simulationSpace": 99 } })"); },
     "templates/A.json: object \"A\": component ParticleSystem: field \"main\": simulationSpace: 99 is not one of Local (0), "
     "World (1)"},
};

// ---- Files that expand to more objects than one template or scene may hold ----

// The list of `count` objects C0.. (each written by `object` from its name), comma separated.
std::string Objects(int count, const std::function<std::string(const std::string&)>& object) {
  std::string out;
  // The comma goes before each element but the first, so there is none trailing, and a count of 0
  // gives an empty text. Objects(2, Named) gives { "name": "C0" }, { "name": "C1" }.
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + object("C" + std::to_string(i));
  return out;
}
std::string Named(const std::string& name) { return "{ \"name\": \"" + name + "\" }"; }
// The template is named by its path without ".json", as in "templates/A3", and that file has to be
// in the same folder for the load to get as far as the limit.
std::string CopyOf(const std::string& name, const std::string& of) {
  return "{ \"name\": \"" + name + "\", \"template\": \"" + of + "\" }";
}

// A0 holds 9 objects under its root; each A(k+1) holds ten copies of A(k): 10, 101, 1011,
// 10111, 101111 objects.
std::vector<std::pair<std::string, std::string>> TimesTen(int levels) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"templates/A0.json", "{ \"children\": [" + Objects(9, Named) + "] }"}};
  // The parameter counts files, not the highest number: 5 gives A0 to A4. A file k refers only to
  // file k - 1, so the chain has no cycle and ends at A0, which has no references.
  for (int k = 1; k < levels; ++k) {
    const std::string inner = "templates/A" + std::to_string(k - 1);
    // An object count is one root plus ten copies: 1 + 10 * 10 = 101 for A1, 1 + 10 * 101 = 1011
    // for A2. The text itself grows by only one small file per level. Capturing by reference is
    // fine because Objects calls the lambda before it returns.
    files.push_back({"templates/A" + std::to_string(k) + ".json",
                     "{ \"children\": [" + Objects(10, [&](const std::string& n) { return CopyOf(n, inner); }) + "] }"});
  }
  return files;
}

// The tenth copy is the one blamed. In A4 the root and nine copies of A3 come to 1 + 9 * 10111 =
// 91000 objects, still under the cap, and C9 would make 101111. In the scene nine copies are 90999
// objects and the tenth would make 101110.
const LimitCase kExpansions[] = {
    {"templates multiplying by ten",
     [] { return TimesTen(5); },
     "templates/A4.json: object \"A4/C9\": field \"template\": \"templates/A3\" (10111 objects) takes the file past "
     "100000 objects, the most one template or scene expands to"},
    {"a scene of many copies",
     [] {
       // Four files end at A3 with 10111 objects, well under the cap, so no template fails by
       // itself and the error has to come from the scene.
       auto files = TimesTen(4);
       files.push_back({"scenes/Main.json",
                        "{ \"objects\": [" + Objects(10, [](const std::string& n) { return CopyOf(n, "templates/A3"); }) +
                            "] }"});
       return files;
     },
     "scenes/Main.json: object \"C9\": field \"template\": \"templates/A3\" (10111 objects) takes the file past "
     "100000 objects, the most one template or scene expands to"},
};

// Adds only the parameter interface, because the engine fixture is already a gtest test. Inside
// this namespace a plain "testing" finds platform::testing, where the fixture lives; gtest's own
// needs the leading colons.
class AssetLoaderLimitTest : public testing::EngineFixture, public ::testing::WithParamInterface<LimitCase> {
 protected:
  // The types are registered in the constructor, so they are known before a test body builds its
  // store. An unregistered type would fail as an unknown component, and the value caps would not
  // be reached.
  AssetLoaderLimitTest() {
    datatest::RegisterTestTypes(engine().registry());
    // Engine types whose numbers become counts and sizes (the test types keep "Material").
    engine().registry().Add<PathComponent>("PathComponent");
    engine().registry().Add<ParticleSystem>("ParticleSystem");
  }
};

// Runs one row: write its files to a fresh folder, load them, and compare the whole error text.
// Comparing for equality, not for a part, also shows that nothing is added to the message, such as
// a second complaint.
TEST_P(AssetLoaderLimitTest, FailsWithOneShortMessage) {
  const LimitCase& c = GetParam();
  TempFolder folder;
  // The list is returned by value; the loop keeps it alive until its last file is written.
  for (const auto& [file, text] : c.files()) folder.Write(file, text);
  // Counted before the store exists. The store is still in scope at the second count, so a failed
  // Load has to release what it made by itself, without help from the destructor.
  const std::size_t live = Object::LiveCount();
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  // Stops the test here if the load succeeds, since the checks on the error text would then mean
  // nothing.
  ASSERT_FALSE(store.Load(error));
  // generic_string writes forward slashes, the form in which the messages give paths.
  EXPECT_EQ(error, folder.path().generic_string() + "/" + c.message);
  // The temporary folder's path varies by machine, so it is left out of the bound. Given the
  // equality above, this limits the table itself: a row that expected a long echo would fail here.
  EXPECT_LT(error.size(), folder.path().generic_string().size() + 600) << "a short message";
  EXPECT_EQ(Object::LiveCount(), live) << "nothing of the failed load survives";
}

std::string CaseName(const ::testing::TestParamInfo<LimitCase>& info) {
  std::string name;
  // gtest accepts only letters, digits and underscores in a case name, so "path anchors at 1e20"
  // becomes path_anchors_at_1e20. Labels of one table must still differ after this, or gtest
  // rejects the duplicate. The cast is needed because isalnum is undefined for a negative char.
  for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// One test body serves four tables. The first argument starts the full test name, as in
// Limits/AssetLoaderLimitTest, so a single table can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Limits, AssetLoaderLimitTest, ::testing::ValuesIn(kLimits), CaseName);
INSTANTIATE_TEST_SUITE_P(ValueCaps, AssetLoaderLimitTest, ::testing::ValuesIn(kValueCaps), CaseName);
INSTANTIATE_TEST_SUITE_P(LongTexts, AssetLoaderLimitTest, ::testing::ValuesIn(kLongTexts), CaseName);
INSTANTIATE_TEST_SUITE_P(Expansions, AssetLoaderLimitTest, ::testing::ValuesIn(kExpansions), CaseName);

// For files whose size or object count is the point. These tests check more than one message, some
// of them a load that succeeds, so they are written out and not put in a table.
class AssetLoaderSizeTest : public testing::EngineFixture {
 protected:
  AssetLoaderSizeTest() { datatest::RegisterTestTypes(engine().registry()); }
};

TEST_F(AssetLoaderSizeTest, AFileLargerThanTheCapIsRefusedUnread) {
  TempFolder folder;
  // resize_file needs an existing file. Growing it leaves "{}" followed by zero bytes, which is
  // not valid JSON, so an error about size and not about syntax shows that the size was checked
  // before any parse.
  folder.Write("templates/Big.json", "{}");
  // A sparse file: as large as the cap plus one byte, without writing 32 MiB.
  std::filesystem::resize_file(folder.path() / "templates/Big.json", kMaxJsonFileBytes + 1);
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_FALSE(store.Load(error));
  // 33554432 is 32 * 1024 * 1024. The file is one byte over, the smallest size that must be
  // refused.
  EXPECT_EQ(error, folder.path().generic_string() + "/templates/Big.json: is larger than 33554432 bytes, the most it may hold");
}

// Tests both sides of the cap. A row is 1 + 999 objects, and the grid 1 + 99 * 1000 + 999 =
// 100000, which has to load; one plain object more has to fail.
TEST_F(AssetLoaderSizeTest, ATemplateOfExactlyTheMostObjectsLoadsAndOneMoreIsRefused) {
  // Row: 1000 objects. Grid: its root, 99 rows and 999 cells: 100,000 objects.
  const auto grid = [](bool oneMore) {
    // Both lists number from C0, so the rows get an "R" in front: RC0 to RC98 beside the cells C0
    // to C998, with no name used twice under the root.
    std::string text = "{ \"children\": [" +
                       Objects(99, [](const std::string& n) { return CopyOf("R" + n, "templates/Row"); }) + ", " +
                       Objects(999, Named);
    // The extra object goes at the end, after exactly 100000 others, so it is the one the message
    // names.
    return text + (oneMore ? ", " + Named("Last") : "") + "] }";
  };
  TempFolder folder;
  folder.Write("templates/Row.json", "{ \"children\": [" + Objects(999, Named) + "] }");
  folder.Write("templates/Grid.json", grid(false));
  {
    AssetStore store(engine().registry(), folder.path());
    std::string error;
    ASSERT_TRUE(store.Load(error)) << error;
    // The store counts both templates, 101000 objects together, and still loads: the cap holds for
    // each file by itself, not for the folder.
    EXPECT_EQ(store.objectCount(), 1000u + 100000u);
  }
  // Overwrites the grid only after the first store has left its scope; a new store then reads the
  // folder from the start.
  folder.Write("templates/Grid.json", grid(true));
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_FALSE(store.Load(error));
  // No field "template" is named here, unlike in the expansion cases: "Last" is a plain object and
  // passes the cap by itself, not through a copy.
  EXPECT_EQ(error, folder.path().generic_string() +
                       "/templates/Grid.json: object \"Grid/Last\": takes the file past 100000 objects, the most one "
                       "template or scene expands to");
}

TEST_F(AssetLoaderSizeTest, ATemplateOfManyChildrenLoadsWhole) {
  // 320,000 children took 15 s when every value was copied once per level by the parse; the
  // figure for 12 MB is in bench/DataBench.cpp.
  std::string text = "{ \"children\": [";
  // With the root this makes 20001 objects, far below the cap, so width alone is under test. The
  // closing brackets are added when the file is written.
  for (int i = 0; i < 20000; ++i) text += std::string(i ? ", " : "") + "{ \"name\": \"C" + std::to_string(i) + "\" }";
  TempFolder folder;
  folder.Write("templates/Wide.json", text + "] }");
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_TRUE(store.Load(error)) << error;
  const GameObject* wide = store.FindTemplate("templates/Wide");
  ASSERT_NE(wide, nullptr);
  // The count catches lost or doubled children; the name of the last one, at index 19999, shows
  // that the order of the file was kept to the end.
  ASSERT_EQ(wide->transform()->childCount(), 20000);
  EXPECT_EQ(wide->transform()->GetChild(19999)->gameObject()->name(), "C19999");
}

}  // namespace
}  // namespace platform
