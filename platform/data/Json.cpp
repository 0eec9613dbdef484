#include "platform/data/Json.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

// Line and column (both from 1) of the byte offset `byte` (counted from 1, as nlohmann does).
std::string Position(std::string_view text, std::size_t byte) {
  const std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's text without its "[json.exception.parse_error.101] " prefix.
std::string WithoutExceptionId(const char* what) {
  std::string message = what;
  if (!message.empty() && message.front() == '[') {
    const auto close = message.find("] ");
    if (close != std::string::npos) message.erase(0, close + 2);
  }
  return message;
}

// Finds where a number too large for a double starts: nlohmann reports such a number
// without a position, so the text is read again by a pass that only records positions.
class NumberOverflowFinder final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception&) override {
    // `position` counts the bytes read, the token's last one included.
    start = position >= token.size() ? position - token.size() + 1 : 1;
    return false;
  }
  std::size_t start = 0;  // byte offset of the number, from 1; 0 when none was found
};

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error, JsonErrorDetail detail) {
  // Keys seen so far in each object being read, innermost last. Objects of data files are
  // small, so a list beats a hash set.
  std::vector<std::vector<std::string>> open;
  std::optional<std::string> repeated;
  const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!open.empty()) open.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!open.empty() && parsed.is_string()) {
          const auto& key = parsed.get_ref<const std::string&>();
          auto& keys = open.back();
          if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            if (!repeated) repeated = key;
          } else {
            keys.push_back(key);
          }
        }
        break;
      default:
        break;
    }
    return true;
  };
  try {
    out = Json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    // The position is counted here, at the character the parser stopped on: nlohmann counts
    // a line ended by the character it read last as the next line, column 0.
    error = "parse error at " + Position(text, e.byte);
    if (detail == JsonErrorDetail::Full) {
      const std::string message = WithoutExceptionId(e.what());
      const auto column = message.find("column ");
      const auto colon = column == std::string::npos ? column : message.find(": ", column);
      if (colon != std::string::npos) error += message.substr(colon);
    }
    return false;
  } catch (const Json::out_of_range& e) {
    // The one range fault of parsing (406): a number beyond a double's range.
    NumberOverflowFinder finder;
    Json::sax_parse(text.begin(), text.end(), &finder, nlohmann::detail::input_format_t::json, true, true);
    error = finder.start > 0 ? "number too large at " + Position(text, finder.start) : std::string("number too large");
    if (detail == JsonErrorDetail::Full) error += ": " + WithoutExceptionId(e.what());
    return false;
  } catch (const Json::exception& e) {
    error = detail == JsonErrorDetail::Full ? WithoutExceptionId(e.what()) : std::string("the text is not JSON");
    return false;
  }
  if (repeated) {
    error = detail == JsonErrorDetail::Full ? "key \"" + *repeated + "\" appears twice in one object"
                                            : std::string("a key appears twice in one object");
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::filesystem::path& path, Json& out, std::string& error, JsonErrorDetail detail) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot be read";
    return false;
  }
  std::ostringstream buffer;
  buffer << file.rdbuf();
  if (file.bad()) {
    error = "cannot be read";
    return false;
  }
  return ParseJson(buffer.str(), out, error, detail);
}

const char* JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "a table";
    default: return "a value of no data kind";
  }
}

}  // namespace platform
