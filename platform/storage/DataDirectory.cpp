/*
 * Picks one candidate path, tidies it, creates it and checks it; the first step that fails puts a
 * message in `error` and ends the work.
 */
#include "platform/storage/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {
namespace fs = std::filesystem;

// An environment variable as an absolute path; relative values are ignored, as the XDG base
// directory rules ask.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Set but empty counts as unset, so the caller goes on to its next candidate.
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}
}  // namespace

DataDirectory ResolveDataDirectory(const std::optional<std::filesystem::path>& override) {
  DataDirectory result;
  std::error_code ec;
  if (override) {
    // An empty override is an error and does not fall back to the environment.
    if (override->empty()) {
      result.error = "the data directory given is empty";
      return result;
    }
    result.path = fs::absolute(*override, ec);
    if (ec) {
      // Keeps the path as it was given, so the caller can still name it.
      result.path = *override;
      result.error = "cannot make the data directory " + override->string() + " absolute: " + ec.message();
      return result;
    }
  } else if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) {
    result.path = *xdg / "tintrail";
  } else if (auto home = AbsoluteFromEnvironment("HOME")) {
    result.path = *home / ".local" / "share" / "tintrail";
  } else {
    result.error = "no data directory: neither XDG_DATA_HOME nor HOME is set to an absolute path";
    return result;
  }
  // For example /srv/a/../b/ becomes /srv/b/ and then, without its closing slash, /srv/b; the root
  // has no relative part and stays as it is.
  result.path = result.path.lexically_normal();
  if (!result.path.has_filename() && result.path.has_relative_path()) result.path = result.path.parent_path();

  // A directory that already exists is no error here.
  fs::create_directories(result.path, ec);
  if (ec) {
    result.error = "cannot create the data directory " + result.path.string() + ": " + ec.message();
    return result;
  }
  if (!fs::is_directory(result.path, ec)) {
    result.error = "the data directory " + result.path.string() + " is not a directory";
  }
  return result;
}

}  // namespace platform
