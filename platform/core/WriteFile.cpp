/*
 * Writes a byte range to a file through C streams and turns the first failing step into a message.
 */
#include "platform/core/WriteFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/core/FileError.h"

namespace platform {

bool WriteFileWhole(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = DescribeFileError(EISDIR);
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = DescribeFileError(errno);
    return false;
  }
  // Cleared so that a failure that sets no errno reads as 0 and is reported as EIO.
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  if (written && closed) return true;
  error = DescribeFileError(!written ? (writeError ? writeError : EIO) : (closeError ? closeError : EIO));
  // Only a regular file is removed; a device at that path stays.
  if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  return false;
}

}  // namespace platform
