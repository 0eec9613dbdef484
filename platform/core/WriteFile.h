#pragma once
// Writing a whole file, with the reason when it cannot be written.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Writes `bytes` to `path`, replacing what it held. On failure returns false and sets
/// `error` to what went wrong, without the path, as `DescribeFileError` words it ("the disk
/// is full", "is a folder, not a file", ...); a file left half-written is removed again
/// when it is a regular file.
bool WriteFileWhole(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace platform
