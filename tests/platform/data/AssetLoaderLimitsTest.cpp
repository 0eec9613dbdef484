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
#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using datatest::TempFolder;

// `depth` lists around `inner`: [[[1]]].
std::string Lists(int depth, const std::string& inner = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}
// `depth` tables around `inner`: {"a": {"a": 1}}.
std::string Tables(int depth, const std::string& inner = "1") {
  std::string out;
  for (int i = 0; i < depth; ++i) out += "{\"a\": ";
  return out + inner + std::string(static_cast<std::size_t>(depth), '}');
}

const std::pair<std::string, std::string> kBlock{"templates/Block.json", R"({ "components": [{ "type": "Pixel" }] })"};

struct LimitCase {
  const char* label;
  std::function<std::vector<std::pair<std::string, std::string>>()> files;
  // The whole message after "<folder>/".
  std::string message;
};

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

class AssetLoaderLimitTest : public testing::EngineFixture, public ::testing::WithParamInterface<LimitCase> {
 protected:
  AssetLoaderLimitTest() { datatest::RegisterTestTypes(engine().registry()); }
};

TEST_P(AssetLoaderLimitTest, FailsWithOneShortMessage) {
  const LimitCase& c = GetParam();
  TempFolder folder;
  for (const auto& [file, text] : c.files()) folder.Write(file, text);
  const std::size_t live = Object::LiveCount();
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_FALSE(store.Load(error));
  EXPECT_EQ(error, folder.path().generic_string() + "/" + c.message);
  EXPECT_EQ(Object::LiveCount(), live) << "nothing of the failed load survives";
}

INSTANTIATE_TEST_SUITE_P(Limits, AssetLoaderLimitTest, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                           std::string name;
                           for (const char* p = info.param.label; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

class AssetLoaderSizeTest : public testing::EngineFixture {
 protected:
  AssetLoaderSizeTest() { datatest::RegisterTestTypes(engine().registry()); }
};

TEST_F(AssetLoaderSizeTest, AFileLargerThanTheCapIsRefusedUnread) {
  TempFolder folder;
  folder.Write("templates/Big.json", "{}");
  // A sparse file: as large as the cap plus one byte, without writing 32 MiB.
  std::filesystem::resize_file(folder.path() / "templates/Big.json", kMaxJsonFileBytes + 1);
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_FALSE(store.Load(error));
  EXPECT_EQ(error, folder.path().generic_string() + "/templates/Big.json: is larger than 33554432 bytes, the most it may hold");
}

TEST_F(AssetLoaderSizeTest, ATemplateOfManyChildrenLoadsWhole) {
  // 320,000 children took 15 s when every value was copied once per level by the parse; the
  // figure for 12 MB is in bench/DataBench.cpp.
  std::string text = "{ \"children\": [";
  for (int i = 0; i < 20000; ++i) text += std::string(i ? ", " : "") + "{ \"name\": \"C" + std::to_string(i) + "\" }";
  TempFolder folder;
  folder.Write("templates/Wide.json", text + "] }");
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_TRUE(store.Load(error)) << error;
  const GameObject* wide = store.FindTemplate("templates/Wide");
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(wide->transform()->childCount(), 20000);
  EXPECT_EQ(wide->transform()->GetChild(19999)->gameObject()->name(), "C19999");
}

}  // namespace
}  // namespace platform
