#pragma once
// Reading JSON data files: nlohmann-json with comments allowed and repeated keys refused.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

/// A parsed data file. Objects keep their keys in file order, so the first fault found is
/// the first one in the file.
using Json = nlohmann::ordered_json;

/// How much of the text a parse error may quote.
enum class JsonErrorDetail {
  Full,          ///< position and what the parser read there (data files)
  PositionOnly,  ///< line and column only (files holding secrets)
};

/// Parses `text`, which may hold `//` and `/* */` comments. A key written twice in one
/// object is an error (nlohmann would keep the last one silently). On failure returns false
/// and sets `error` to "parse error at line 3, column 5: ..." (no file name: the caller
/// names the file); `out` is then unspecified.
bool ParseJson(std::string_view text, Json& out, std::string& error, JsonErrorDetail detail = JsonErrorDetail::Full);

/// Reads the file at `path` and parses it as `ParseJson` does; a file that cannot be read
/// gives "cannot be read".
bool ReadJsonFile(const std::filesystem::path& path, Json& out, std::string& error,
                  JsonErrorDetail detail = JsonErrorDetail::Full);

/// "null", "a boolean", "a number", "a text", "a list" or "a table": the words the field
/// table uses for data values.
const char* JsonKindName(const Json& value);

}  // namespace platform
