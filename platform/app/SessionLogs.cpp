/*
 * Shifts the logs of earlier sessions one number up, so that the plain name is free for the log of
 * the session now starting.
 */
#include "platform/app/SessionLogs.h"

#include <system_error>

namespace platform {

std::filesystem::path RotateSessionLogs(const std::filesystem::path& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    error = "cannot make the folder " + folder.string() + (ec ? ": " + ec.message() : std::string());
    return {};
  }
  const fs::path current = folder / "tintrail.log";
  const auto older = [&](int n) { return fs::path(current.string() + "." + std::to_string(n)); };
  fs::remove(older(kKeptSessionLogs - 1), ec);
  // Counts down so that each target name is already free: with three logs kept, .2 is removed, .1
  // becomes .2, and then the current log becomes .1.
  for (int n = kKeptSessionLogs - 2; n >= 1; --n)
    if (fs::exists(older(n), ec)) fs::rename(older(n), older(n + 1), ec);
  if (fs::exists(current, ec)) fs::rename(current, older(1), ec);
  return current;
}

}  // namespace platform
