#pragma once
// What went wrong with a file, in words a player understands.

#include <string>

namespace platform {

/// The reason a file or folder could not be made, opened or written, from the system's error
/// number (`errno`): "the disk is full", "no permission to write there", "the folder it would
/// go in does not exist", "is a folder, not a file", ... The system's own wording for any
/// other error. Without the path: the caller names the file.
std::string DescribeFileError(int errorNumber);

}  // namespace platform
