#pragma once
// Numbers and values as text, the same way in log lines, labels and data files.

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

}  // namespace platform
