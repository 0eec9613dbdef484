#pragma once
// Where the player's screenshots (F12) go: `screenshots/` in the data directory, one PNG a
// press, named after the local date and time it was taken.

#include <ctime>
#include <filesystem>
#include <string>

namespace platform {

/// The screenshot folder of a data directory.
class ScreenshotFolder {
 public:
  /// The folder `screenshots` in `dataDirectory`.
  explicit ScreenshotFolder(const std::filesystem::path& dataDirectory) : path_(dataDirectory / "screenshots") {}

  /// The name of a screenshot taken at `when` (local time): `tintrail-2027-01-31_18-05-09.png`;
  /// `copy` 2 or more adds `-2`, `-3`, ... before `.png` (another one in the same second).
  static std::string FileName(const std::tm& when, int copy = 1);
  /// A file for a screenshot taken at `when` that does not exist yet: `FileName(when)`, else
  /// its next free copy. Makes the folder (with its parents) when it is missing. Empty, with
  /// the reason in `error`, when the folder cannot be made or is no folder.
  std::filesystem::path NextFile(const std::tm& when, std::string& error) const;
  /// The folder itself.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform
