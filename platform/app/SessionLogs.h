#pragma once
// The logs of the last few sessions, kept in the data directory.

#include <filesystem>
#include <string>

namespace platform {

/// Sessions whose logs a folder keeps: this one's and the two before.
inline constexpr int kKeptSessionLogs = 3;

/// Makes room in `folder` (created with its parents when missing) for this session's log:
/// `tintrail.log` becomes `tintrail.log.1`, that one `tintrail.log.2` and so on, the oldest
/// beyond `kKeptSessionLogs` removed. Returns the path for this session's log,
/// `folder/tintrail.log`, or empty with the reason in `error` (nothing is moved then).
std::filesystem::path RotateSessionLogs(const std::filesystem::path& folder, std::string& error);

}  // namespace platform
