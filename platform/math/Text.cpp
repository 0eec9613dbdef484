#include "platform/math/Text.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace platform {

std::string FormatFloat(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (result.ec != std::errc()) return "nan";
  return std::string(buffer, result.ptr);
}

std::string FormatRgba(const Rgba& color) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", color.r, color.g, color.b, color.a);
  return buffer;
}

std::optional<Rgba> ParseRgba(std::string_view text) {
  constexpr std::string_view kHead = "RGBA(";
  if (!text.starts_with(kHead) || !text.ends_with(')')) return std::nullopt;
  text = text.substr(kHead.size(), text.size() - kHead.size() - 1);
  float parts[4];
  for (int i = 0; i < 4; ++i) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parts[i]);
    if (result.ec != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (i < 3) {
      if (text.empty() || text.front() != ',') return std::nullopt;
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return std::nullopt;
  return Rgba(parts[0], parts[1], parts[2], parts[3]);
}

std::string FormatVec3(const Vec3& v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buffer;
}

}  // namespace platform
