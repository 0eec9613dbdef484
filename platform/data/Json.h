#pragma once
// Reading JSON data files: nlohmann-json with comments allowed and repeated keys refused,
// in time linear in the text, with bounded nesting and file size.

#include <cstddef>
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

/// The deepest nesting of lists and tables a text may have (an object of a template with
/// its "children" list takes two levels). Deeper texts are refused, so nothing that walks a
/// parsed value can run out of stack.
inline constexpr std::size_t kMaxJsonDepth = 1000;

/// The largest data file read: 32 MiB (the game's biggest template takes about 40 KB).
inline constexpr std::size_t kMaxJsonFileBytes = std::size_t{32} << 20;

/// Parses `text`, which may hold `//` and `/* */` comments, in time linear in its length. A
/// key written twice in one object is an error (nlohmann would keep the last one silently),
/// and so are lists and tables nested deeper than `kMaxJsonDepth`. On failure returns false
/// and sets `error` to "parse error at line 3, column 5: ..." (no file name: the caller
/// names the file); `out` is then unspecified.
bool ParseJson(std::string_view text, Json& out, std::string& error, JsonErrorDetail detail = JsonErrorDetail::Full);

/// Reads the file at `path` and parses it as `ParseJson` does. A file that is missing, not a
/// regular file, larger than `maxBytes` or unreadable is refused unread with the reason
/// `ReadFileWithLimit` gives ("is larger than 33554432 bytes, the most it may hold").
bool ReadJsonFile(const std::filesystem::path& path, Json& out, std::string& error,
                  JsonErrorDetail detail = JsonErrorDetail::Full, std::size_t maxBytes = kMaxJsonFileBytes);

/// "null", "a boolean", "a number", "a text", "a list" or "a table": the words the field
/// table uses for data values.
const char* JsonKindName(const Json& value);

}  // namespace platform
