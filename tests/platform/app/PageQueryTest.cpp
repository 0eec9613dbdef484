// A page address's query string as the program's arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/PageQuery.h"

namespace platform {
namespace {

// Turns a page's query string into the argument list a command line would give, and then feeds
// such lists to the real command line parser. The table checks the splitting and decoding alone,
// as text in and strings out. The last test checks that the two steps fit together, for a bad
// option and for good ones.
struct QueryCase {
  const char* name;
  const char* query;
  std::vector<std::string> arguments;
};

class PageQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(PageQueryTest, GivesTheArgumentsOfACommandLine) {
  EXPECT_EQ(PageQueryArguments(GetParam().query), GetParam().arguments);
}

// Splitting comes before decoding: in data-dir=a%26b the %26 becomes an ampersand inside the value
// and starts no new part. A part without an equals sign gives one argument, while seed= gives two,
// the second empty.
INSTANTIATE_TEST_SUITE_P(
    Table, PageQueryTest,
    ::testing::Values(
        QueryCase{"Empty", "", {}}, QueryCase{"QuestionMarkOnly", "?", {}},
        QueryCase{"HeadlessTestRun", "?headless&autoplay&seed=3&runs=2",
                  {"--headless", "--autoplay", "--seed", "3", "--runs", "2"}},
        QueryCase{"WithoutQuestionMark", "summary", {"--summary"}},
        QueryCase{"EmptyPartsSkipped", "?&&frames=10&", {"--frames", "10"}},
        QueryCase{"EmptyValueKept", "?seed=", {"--seed", ""}},
        QueryCase{"OnlyTheFirstEqualsSplits", "?data-dir=a=b", {"--data-dir", "a=b"}},
        QueryCase{"FormDecoding", "?data-dir=%2Fsave+games%2fone", {"--data-dir", "/save games/one"}},
        QueryCase{"BrokenPercentStays", "?x=%2&y=%zz&z=%", {"--x", "%2", "--y", "%zz", "--z", "%"}},
        QueryCase{"AmpersandInsideAValue", "?data-dir=a%26b", {"--data-dir", "a&b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageQuery, ABadOptionIsNamedAsOnACommandLine) {
  const ParsedCommandLine parsed = ParseCommandLine(PageQueryArguments("?headless&seeds=3"));
  EXPECT_NE(parsed.error.find("--seeds"), std::string::npos) << parsed.error;
  const ParsedCommandLine good = ParseCommandLine(PageQueryArguments("?headless&autoplay&seed=3&runs=2"));
  EXPECT_TRUE(good.error.empty()) << good.error;
  EXPECT_TRUE(good.options.headless);
  // The value travels as the string "2" and becomes a number only in ParseCommandLine.
  EXPECT_EQ(good.options.runs, 2);
}

}  // namespace
}  // namespace platform
