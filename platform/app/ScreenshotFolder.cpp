/*
 * Picks a path for a new screenshot: NextFile makes sure the folder exists, then tries the names
 * FileName builds for copy 1, 2, 3 and so on until one is free; it creates no file itself.
 */
#include "platform/app/ScreenshotFolder.h"

#include <cstdio>
#include <system_error>

namespace platform {

std::string ScreenshotFolder::FileName(const std::tm& when, int copy) {
  char name[64];
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 print as 2027-01.
  std::snprintf(name, sizeof name, "tintrail-%04d-%02d-%02d_%02d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                when.tm_hour, when.tm_min, when.tm_sec);
  std::string out = name;
  if (copy >= 2) out += "-" + std::to_string(copy);
  return out + ".png";
}

std::filesystem::path ScreenshotFolder::NextFile(const std::tm& when, std::string& error) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(path_, ec);
  if (ec || !fs::is_directory(path_, ec)) {
    error = "cannot make the folder " + path_.string() + (ec ? ": " + ec.message() : std::string(": it is not a folder"));
    return {};
  }
  // A thousand in one second is more than any key repeats; past that the last name is reused.
  constexpr int kMaxCopies = 1000;
  for (int copy = 1; copy < kMaxCopies; ++copy) {
    const fs::path file = path_ / FileName(when, copy);
    // symlink_status looks at a link itself, so a link whose target is gone still counts as a
    // taken name.
    if (!fs::exists(fs::symlink_status(file, ec))) return file;
  }
  return path_ / FileName(when, kMaxCopies);
}

}  // namespace platform
