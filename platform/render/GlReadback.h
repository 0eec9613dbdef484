#pragma once
// Inside platform/render only: reading back what the renderer drew (screenshots).

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gl_readback {

/// The pixels of the bound framebuffer's rectangle (pixels, origin bottom-left) as RGBA8,
/// top row first (ready for a PNG); empty for a rectangle without area.
std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height);
/// Writes the bound framebuffer's `width` x `height` pixels to a PNG at `path`, alpha
/// written opaque. False with the reason in `error` when it cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height, std::string* error);

}  // namespace platform::gl_readback
