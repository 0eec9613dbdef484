#pragma once
// The user data directory: where the preference store (and anything else the game keeps
// between runs) lives on this machine.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// The outcome of choosing the data directory.
struct DataDirectory {
  /// The chosen directory, absolute; empty when no candidate could be named at all (no
  /// override, no usable XDG_DATA_HOME and no absolute HOME).
  std::filesystem::path path;
  /// Why `path` cannot be used, as one line of text; empty when the directory exists.
  std::string error;

  /// True when `path` exists as a directory and may be used.
  bool IsUsable() const { return error.empty() && !path.empty(); }
};

/// Chooses the data directory and creates it with its parents: `override` (the `--data-dir`
/// value, made absolute against the working directory) when given, else
/// `$XDG_DATA_HOME/tintrail` when XDG_DATA_HOME is set and absolute, else
/// `$HOME/.local/share/tintrail` when HOME is set and absolute. Never throws; a directory
/// that cannot be created is reported in `error` (with `path` still naming it).
DataDirectory ResolveDataDirectory(const std::optional<std::filesystem::path>& override);

}  // namespace platform
