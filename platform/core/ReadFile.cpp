/*
 * Reads a whole regular file into a string under a size limit. The path's type is checked before
 * opening, and the limit is tested twice: on the reported size, then on the bytes read.
 */
#include "platform/core/ReadFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace platform {

bool ReadFileWithLimit(const std::filesystem::path& path, std::size_t maxBytes, std::string& out, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before `ec`, because a missing path can set the error code too and would then get the
  // general message.
  if (status.type() == fs::file_type::not_found) {
    error = "does not exist";
    return false;
  }
  if (ec) {
    error = "cannot be read: " + ec.message();
    return false;
  }
  if (status.type() == fs::file_type::directory) {
    error = "is a folder, not a file";
    return false;
  }
  if (status.type() != fs::file_type::regular) {
    error = "is not a regular file (a device, a pipe or a socket)";
    return false;
  }
  const auto tooLarge = [&] {
    error = "is larger than " + std::to_string(maxBytes) + " bytes, the most it may hold";
    return false;
  };
  const std::uintmax_t size = fs::file_size(path, ec);
  // A failed size query is let through, since the loop below enforces the limit by itself.
  if (!ec && size > maxBytes) return tooLarge();

  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "rb"), &std::fclose);
  if (!file) {
    error = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  // Read up to one byte past the limit: the size seen above may be stale.
  out.clear();
  char buffer[64 * 1024];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (n > 0) {
      // Checked before appending, so `out` stays within the limit. With a limit of 100000, a first
      // block of 65536 fits and a second full one is refused.
      if (out.size() + n > maxBytes) return tooLarge();
      out.append(buffer, n);
    }
    // A short block means end of file or a read error; ferror below tells them apart.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    error = "cannot be read: an input error";
    return false;
  }
  return true;
}

}  // namespace platform
