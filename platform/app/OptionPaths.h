#pragma once
// The files and folders the command line names, checked before anything runs.

#include <cstddef>
#include <string>

#include "platform/app/CommandLine.h"

namespace platform {

/// The longest data folder, in bytes of its absolute path: the preference store's database
/// library takes file names of at most 512 bytes, and the store, its journal and the files
/// moved aside beside it add their own names to the folder's.
inline constexpr std::size_t kMaxDataDirBytes = 400;
/// The longest name of one folder or file in a path, bytes (the system's limit).
inline constexpr std::size_t kMaxNameBytes = 255;

/// Checks, without creating or changing anything, that the paths `options` names can be used:
/// `--data-dir` is a folder or can be made one (no file in its place or above it, no name
/// in it over `kMaxNameBytes`, at most `kMaxDataDirBytes` long); `--log`, `--screenshot` and
/// `--record` are no folder, and the folder each would go in exists and may be written.
/// Returns an empty text, or one line saying which option and what is wrong
/// (`--data-dir "/home/me/notes.txt": is a file, not a folder`): a bad command line.
std::string CheckOptionPaths(const AppOptions& options);

}  // namespace platform
