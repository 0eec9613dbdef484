/*
 * Turns floats, colours, vectors and raw bytes into readable text, and reads colours back.
 * `FormatFloat` and `ParseRgba` go through the `CharConv.h` functions, while the colour and vector
 * writers use `snprintf` with a fixed number of decimals. `QuoteForMessage` escapes control
 * characters and malformed UTF-8, relying on `PrintableSequence` to decide which multi-byte
 * sequences may pass unchanged.
 */
#include "platform/math/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/math/CharConv.h"

namespace platform {

std::string FormatFloat(float value) {
  // The longest shortest-form float, such as "-1.17549435e-38", has 15 characters.
  char buffer[32];
  const auto result = ToChars(buffer, buffer + sizeof buffer, value);
  if (result.ec != std::errc()) return "nan";
  return std::string(buffer, result.ptr);
}

// Three decimals are kept, so `ParseRgba` gets back the rounded components: 0.12345 returns as
// 0.123.
std::string FormatRgba(const Rgba& color) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", color.r, color.g, color.b, color.a);
  return buffer;
}

std::optional<Rgba> ParseRgba(std::string_view text) {
  constexpr std::string_view kHead = "RGBA(";
  if (!text.starts_with(kHead) || !text.ends_with(')')) return std::nullopt;
  // The head ends in '(' and the text in ')', so there are at least six bytes and the length
  // cannot go below zero.
  text = text.substr(kHead.size(), text.size() - kHead.size() - 1);
  float parts[4];
  for (int i = 0; i < 4; ++i) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // `FromChars` accepts no leading space, hence the skipping before it.
    const auto result = FromChars(text.data(), text.data() + text.size(), parts[i]);
    if (result.ec != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (i < 3) {
      if (text.empty() || text.front() != ',') return std::nullopt;
      text.remove_prefix(1);
    }
  }
  // Anything after the fourth number, such as a fifth component, rejects the whole text.
  if (!text.empty()) return std::nullopt;
  return Rgba(parts[0], parts[1], parts[2], parts[3]);
}

std::string FormatVec3(const Vec3& v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buffer;
}

}  // namespace platform

namespace platform {

namespace {
// Length of the UTF-8 sequence at the start of `s` that encodes a printable character
// (U+00A0 and above, no surrogate), or 0 when the bytes there are anything else.
std::size_t PrintableSequence(std::string_view s) {
  // Bytes are compared as unsigned because plain `char` may be signed. `s` must not be empty, as
  // the lead byte is read at once.
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  std::uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07u;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 0xE9.
    cp = (cp << 6) | (at(i) & 0x3Fu);
  }
  // Indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two bytes must reach, and
  // is refused.
  const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong or no character
  return cp >= 0xA0 ? length : 0;  // U+0080..U+009F are the C1 controls
}
}  // namespace

// `maxBytes` limits the bytes taken from `text`, not the length of the result, which escapes and
// the suffix can make longer.
std::string QuoteForMessage(std::string_view text, std::size_t maxBytes) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c >= 0x80 ? PrintableSequence(text.substr(i)) : 1;
    // A sequence that would cross the limit is left out whole, never split. A malformed byte has
    // length 0 but counts as one, and is escaped as hex below.
    if (i + std::max<std::size_t>(length, 1) > maxBytes) break;
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
    switch (c) {
      case '\n': out += "\\n"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  if (i < text.size()) {
    // The dots go inside the closing quote: "abcdef" with a limit of 3 gives "abc..." (6 bytes).
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(text.size()) + " bytes)";
  }
  return out;
}

}  // namespace platform
