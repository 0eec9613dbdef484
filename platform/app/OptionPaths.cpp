#include "platform/app/OptionPaths.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/FileError.h"
#include "platform/math/Text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Problem(const char* option, const std::string& path, const std::string& what) {
  return std::string(option) + " " + QuoteForMessage(path, 512) + ": " + what;
}

// What keeps `path` from being made a folder (with its parents), or empty.
std::string DataDirProblem(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return "cannot be found from the current folder: " + ec.message();
  for (const fs::path& part : absolute)
    if (part.native().size() > kMaxNameBytes)
      return "a name in it is longer than " + std::to_string(kMaxNameBytes) + " bytes, the most a folder's name may be";
  if (absolute.native().size() > kMaxDataDirBytes)
    return "the path is too long to use (" + std::to_string(absolute.native().size()) + " bytes; at most " +
           std::to_string(kMaxDataDirBytes) + ")";
  // The nearest part of the path that exists must be a folder.
  for (fs::path at = absolute;; at = at.parent_path()) {
    const fs::file_status status = fs::status(at, ec);
    if (status.type() == fs::file_type::not_found) {
      if (at == at.parent_path()) return {};
      continue;
    }
    if (status.type() == fs::file_type::directory) return {};
    if (at == absolute) return status.type() == fs::file_type::regular ? "is a file, not a folder" : "is not a folder";
    return DescribeFileError(ENOTDIR);
  }
}

// What keeps a file at `path` from being written, or empty: a folder in its place, or a
// folder to go in that is missing or closed to us.
std::string OutputFileProblem(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return DescribeFileError(EISDIR);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const fs::file_status status = fs::status(folder, ec);
  if (status.type() == fs::file_type::not_found) return DescribeFileError(ENOENT);
  if (status.type() != fs::file_type::directory) return DescribeFileError(ENOTDIR);
  // An existing file is written in place; a new one needs a folder that takes new files.
  const bool exists = fs::exists(path, ec);
  if (::access((exists ? path : folder).c_str(), W_OK) != 0) return DescribeFileError(errno);
  return {};
}

}  // namespace

std::string CheckOptionPaths(const AppOptions& options) {
  if (options.dataDir)
    if (const std::string why = DataDirProblem(*options.dataDir); !why.empty()) return Problem("--data-dir", *options.dataDir, why);
  const struct {
    const char* option;
    const std::optional<std::string>& path;
  } outputs[] = {{"--log", options.logFile}, {"--screenshot", options.screenshot}, {"--record", options.record}};
  for (const auto& output : outputs)
    if (output.path)
      if (const std::string why = OutputFileProblem(*output.path); !why.empty()) return Problem(output.option, *output.path, why);
  return {};
}

}  // namespace platform
