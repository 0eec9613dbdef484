#pragma once
// PNG files from pixels in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Writes `rgba` (width * height * 4 bytes, top row first) as a PNG at `path`. False with
/// the reason in `error` for a bad size or a file that cannot be written (without the path,
/// in a player's words: "the disk is full", "is a folder, not a file", ...).
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace platform
