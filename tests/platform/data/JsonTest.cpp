// The JSON reader: comments allowed, repeated keys refused, errors with line and column.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/data/Json.h"

namespace platform {
namespace {

// Feeds short texts to ParseJson and two paths to ReadJsonFile, and checks the returned bool
// together with the document or the error text. By default an error may quote the input; with
// JsonErrorDetail::PositionOnly it must leave out key names and values. Within a test, `doc` and
// `error` are reused from call to call.
TEST(JsonTest, AcceptsLineAndBlockCommentsAndKeepsKeyOrder) {
  Json doc;
  std::string error;
  ASSERT_TRUE(ParseJson(R"(// a scene
    { "z": 1, /* inline */ "a": [1, 2], // trailing
      "m": "http://not-a-comment" })",
                        doc, error))
      << error;
  ASSERT_TRUE(doc.is_object());
  // "z" is written before "a", so a table sorted by key would fail here.
  EXPECT_EQ(doc.begin().key(), "z") << "file order is kept";
  EXPECT_EQ(doc["a"].size(), 2u);
  EXPECT_EQ(doc["m"], "http://not-a-comment");
}

TEST(JsonTest, RefusesAKeyWrittenTwiceInOneObjectButNotAcrossObjects) {
  Json doc;
  std::string error;
  EXPECT_TRUE(ParseJson(R"({ "a": { "x": 1 }, "b": { "x": 2 } })", doc, error)) << error;
  EXPECT_FALSE(ParseJson(R"({ "a": { "x": 1, "y": 2, "x": 3 } })", doc, error));
  EXPECT_EQ(error, "key \"x\" appears twice in one object");
  EXPECT_FALSE(ParseJson(R"({ "secret-name": 1, "secret-name": 2 })", doc, error, JsonErrorDetail::PositionOnly));
  EXPECT_EQ(error, "a key appears twice in one object");
}

TEST(JsonTest, SyntaxErrorsNameLineAndColumnAndMayHideTheText) {
  Json doc;
  std::string error;
  EXPECT_FALSE(ParseJson("{\n  \"a\": 1,\n  \"b\": tru\n}", doc, error));
  EXPECT_EQ(error.rfind("parse error at line 3, column", 0), 0u) << error;
  EXPECT_FALSE(ParseJson("{\n  \"key\": \"SECRETVALUE", doc, error, JsonErrorDetail::PositionOnly));
  EXPECT_EQ(error.rfind("parse error at line 2", 0), 0u) << error;
  EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
  EXPECT_FALSE(ParseJson("", doc, error));
}

TEST(JsonTest, ANumberBeyondADoublesRangeNamesItsLineAndColumn) {
  Json doc;
  std::string error;
  EXPECT_FALSE(ParseJson("{\n  \"a\": [1,\n    -1e400]\n}", doc, error, JsonErrorDetail::PositionOnly));
  // Four spaces put the minus sign, where the number starts, at column 5.
  EXPECT_EQ(error, "number too large at line 3, column 5");
  // The largest double is about 1.8e308, so this is just past it. Without PositionOnly the number
  // itself is quoted.
  EXPECT_FALSE(ParseJson("[2e308]", doc, error));
  EXPECT_EQ(error, "number too large at line 1, column 2: number overflow parsing '2e308'");
  // A long integer is read as a double, which holds it.
  EXPECT_TRUE(ParseJson("[123456789012345678901234567890]", doc, error)) << error;
}

TEST(JsonTest, UnreadableFileSaysSo) {
  Json doc;
  std::string error;
  EXPECT_FALSE(ReadJsonFile("/nonexistent/tintrail.json", doc, error));
  EXPECT_EQ(error, "does not exist");
  EXPECT_FALSE(ReadJsonFile("/", doc, error));
  EXPECT_EQ(error, "is a folder, not a file");
}

}  // namespace
}  // namespace platform
