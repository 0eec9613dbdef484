#include "platform/render/Screenshot.h"

// libstb carries the implementation; only the declarations are taken here.
#include <stb_image_write.h>

#include "platform/core/WriteFile.h"

namespace platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  auto fail = [error](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  if (width < 1 || height < 1) return fail("a PNG needs a size of at least 1 x 1 pixels");
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return fail("the pixels do not match " + std::to_string(width) + " x " + std::to_string(height));
  if (path.empty()) return fail("no file name for the PNG");
  // Encoded in memory, then written whole, so a full disk is told apart from a bad picture.
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0)
    return fail("the picture could not be encoded as a PNG");
  std::string why;
  if (!WriteFileWhole(path, png, why)) return fail(why);
  return true;
}

}  // namespace platform
