#pragma once
// Reading a file named from outside (the command line, a settings folder) whole, with a
// size limit, so a device, a folder or a huge file is refused instead of read without end.

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

/// Reads the regular file at `path` (a link to one is followed) into `out` when it holds at
/// most `maxBytes` bytes. On failure returns false and sets `error` to what is wrong, without
/// the path (the caller names the file): "does not exist", "is a folder, not a file", "is not
/// a regular file (a device, a pipe or a socket)", "is larger than N bytes, the most it may
/// hold" or "cannot be read: <reason>". A file that grows past the limit while it is read is
/// refused too. `out` is then unspecified.
bool ReadFileWithLimit(const std::filesystem::path& path, std::size_t maxBytes, std::string& out, std::string& error);

}  // namespace platform
