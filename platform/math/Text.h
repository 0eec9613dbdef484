#pragma once
// Numbers and values as text, the same way in log lines, labels and data files.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Types.h"

namespace platform {

/// Shortest text that reads back to the same float: 12.5 -> "12.5", -80 -> "-80".
std::string FormatFloat(float value);
/// `RGBA(1.000, 0.500, 0.000, 1.000)`: three decimals each.
std::string FormatRgba(const Rgba& color);
/// Reads the `FormatRgba` form back (spaces optional); empty when the text is not that form.
std::optional<Rgba> ParseRgba(std::string_view text);
/// `(1.0, 2.5, -3.0)`: one decimal each.
std::string FormatVec3(const Vec3& v);

/// `text` as a message may quote it: in double quotes, cut after `maxBytes` bytes (at a
/// character boundary, then `..." (N bytes)` with the whole length), with control characters,
/// DEL, the C1 controls and bytes that are not UTF-8 written as `\n`, `\t`, `\r`, `\"`,
/// `\\` or `\xNN`. A message built from outside text thus stays short and never carries a
/// terminal escape sequence.
std::string QuoteForMessage(std::string_view text, std::size_t maxBytes = 32);

}  // namespace platform
