/*
 * Reads the bound framebuffer back into memory, flipped to top row first, and writes it to a PNG
 * with opaque alpha.
 */
#include "platform/render/GlReadback.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/GlApi.h"
#include "platform/render/Screenshot.h"

namespace platform::gl_readback {

std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height) {
  if (width < 1 || height < 1) return {};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Rows must be packed without gaps to fit the vector; an alignment of 8 would pad each row of an
  // odd width by 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's first row is the bottom one; images start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> line(row);
  // Swaps rows from both ends inward. With height 5, rows 0 and 4 and rows 1 and 3 change places,
  // and row 2 stays.
  for (int i = 0; i < height / 2; ++i) {
    std::uint8_t* top = pixels.data() + static_cast<std::size_t>(i) * row;
    std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - i) * row;
    std::copy(top, top + row, line.data());
    std::copy(bottom, bottom + row, top);
    std::copy(line.data(), line.data() + row, bottom);
  }
  return pixels;
}

bool SaveScreenshot(const std::string& path, int width, int height, std::string* error) {
  std::vector<std::uint8_t> pixels = ReadPixels(0, 0, width, height);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(path, width, height, pixels, error);
}

}  // namespace platform::gl_readback
