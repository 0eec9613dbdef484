#include "platform/data/Json.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ReadFile.h"
#include "platform/math/Text.h"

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

// How much of a key or of the text read last a message quotes.
constexpr std::size_t kQuotedBytes = 64;

// nlohmann's "...; last read: '<token>'; expected ..." with the token quoted as every
// message quotes data: a short prefix, control characters escaped (a text of 10 MB with a
// bad character at its end is the token).
std::string WithShortToken(std::string message) {
  constexpr std::string_view kLastRead = "last read: '";
  const auto open = message.find(kLastRead);
  if (open == std::string::npos) return message;
  const std::size_t start = open + kLastRead.size();
  std::size_t close = message.rfind("'; expected");
  if (close == std::string::npos || close < start) {
    if (message.size() <= start || message.back() != '\'') return message;
    close = message.size() - 1;
  }
  const std::string token = message.substr(start, close - start);
  return message.substr(0, open) + "last read: " + QuoteForMessage(token, kQuotedBytes) + message.substr(close + 1);
}

// The byte offset (from 1) of the bracket that opens level `maxDepth + 1`, skipping texts
// and comments; 0 when there is none. Only run once a parse has been refused for depth.
std::size_t TooDeepAt(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && next == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && next == '*') {
      const std::size_t close = text.find("*/", i + 2);
      if (close == std::string_view::npos) return 0;
      i = close + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i + 1;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return 0;
}

// Builds the document from the parser's events. nlohmann's own builders either copy every
// value into its parent once more (the callback parser: quadratic in the nesting, recursive)
// or look each key up among those before it (its ordered tables: quadratic in a table's
// size). Here every value is placed once, a repeated key is found with a hash set once a
// table is large, and nesting stops at `kMaxJsonDepth`.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
 public:
  explicit DocumentBuilder(Json& root) : root_(root) {}

  bool null() override { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool value) override { return Put(Json(value)) != nullptr; }
  bool number_integer(number_integer_t value) override { return Put(Json(value)) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)) != nullptr; }
  bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)) != nullptr; }
  bool string(string_t& value) override { return Put(Json(std::move(value))) != nullptr; }
  bool binary(binary_t&) override { return false; }  // JSON text holds no binary values

  bool start_object(std::size_t) override { return Open(Json::value_t::object); }
  bool start_array(std::size_t) override { return Open(Json::value_t::array); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    OpenValue& open = open_.back();
    Json::object_t& table = open.value->get_ref<Json::object_t&>();
    bool seen = false;
    if (open.names) {
      seen = !open.names->insert(name).second;
    } else {
      seen = std::any_of(table.begin(), table.end(), [&](const auto& item) { return item.first == name; });
      if (table.size() >= kFewKeys) {
        open.names = std::make_unique<std::unordered_set<std::string>>();
        for (const auto& item : table) open.names->insert(item.first);
        open.names->insert(name);
      }
    }
    if (seen && !repeated) repeated = name;
    // Most tables of data files hold a few keys: one allocation, not a copy at each growth.
    if (table.empty()) table.reserve(kFewKeysReserved);
    table.emplace_back(std::move(name), nullptr);
    slot_ = &table.back().second;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    failure = Failure{position, token.size(), e.id, WithoutExceptionId(e.what())};
    return false;
  }

  struct Failure {
    std::size_t position;     // bytes read, the token's last one included
    std::size_t tokenLength;  // of the token read last
    int id;                   // nlohmann's error number (406: a number too large)
    std::string message;
  };
  std::optional<Failure> failure;
  std::optional<std::string> repeated;  // the first key written twice in one table
  bool tooDeep = false;

 private:
  // Up to this many keys a table is searched for a repeated key; a larger one keeps a set.
  static constexpr std::size_t kFewKeys = 16;
  // Room made for a table's keys or a list's values when the first one arrives.
  static constexpr std::size_t kFewKeysReserved = 4;

  struct OpenValue {
    Json* value;
    std::unique_ptr<std::unordered_set<std::string>> names;
  };

  // Places `value` where the next value of the innermost open list or table goes (or as the
  // document) and returns where it now lives.
  Json* Put(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      Json::array_t& list = parent.get_ref<Json::array_t&>();
      if (list.empty()) list.reserve(kFewKeysReserved);  // vectors and colours
      list.push_back(std::move(value));
      return &list.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  // A value stays where `Put` placed it while it is open: its parent gains nothing until it
  // is closed.
  bool Open(Json::value_t kind) {
    if (open_.size() >= kMaxJsonDepth) {
      tooDeep = true;
      return false;
    }
    Json* placed = Put(Json(kind));
    open_.push_back({placed, nullptr});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<OpenValue> open_;
  Json* slot_ = nullptr;  // the value of the key read last
};

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error, JsonErrorDetail detail) {
  out = Json();
  DocumentBuilder builder(out);
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                      /*strict=*/true, /*ignore_comments=*/true);
  if (builder.tooDeep) {
    error = "parse error at " + Position(text, TooDeepAt(text, kMaxJsonDepth)) + ": lists and tables nest deeper than " +
            std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  if (builder.failure) {
    const DocumentBuilder::Failure& f = *builder.failure;
    if (f.id == 406) {
      // A number beyond a double's range; nlohmann's message has no position.
      const std::size_t start = f.position >= f.tokenLength ? f.position - f.tokenLength + 1 : 1;
      error = "number too large at " + Position(text, start);
      if (detail == JsonErrorDetail::Full) error += ": " + f.message;
      return false;
    }
    // The position is counted here, at the character the parser stopped on: nlohmann counts
    // a line ended by the character it read last as the next line, column 0.
    error = "parse error at " + Position(text, f.position);
    if (detail == JsonErrorDetail::Full) {
      const auto column = f.message.find("column ");
      const auto colon = column == std::string::npos ? column : f.message.find(": ", column);
      if (colon != std::string::npos) error += WithShortToken(f.message.substr(colon));
    }
    return false;
  }
  if (!parsed) {
    error = "the text is not JSON";
    return false;
  }
  if (builder.repeated) {
    error = detail == JsonErrorDetail::Full ? "key " + QuoteForMessage(*builder.repeated, kQuotedBytes) + " appears twice in one object"
                                            : std::string("a key appears twice in one object");
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::filesystem::path& path, Json& out, std::string& error, JsonErrorDetail detail,
                  std::size_t maxBytes) {
  std::string text;
  if (!ReadFileWithLimit(path, maxBytes, text, error)) return false;
  return ParseJson(text, out, error, detail);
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
