#pragma once
// What the fuzz targets share: a private scratch folder and a check that stops the run.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace platform::fuzz {

/// Stops the run with `what` when `holds` is false: libFuzzer keeps the input as a crash.
inline void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

/// A folder of this process under the system's temporary folder (in memory where /dev/shm
/// exists), made empty on each call.
inline const std::filesystem::path& FreshScratch(std::string_view name) {
  static const std::filesystem::path root = [&] {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return base / ("tintrail-" + std::string(name) + "-" + std::to_string(::getpid()));
  }();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  std::filesystem::create_directories(root, ec);
  static const bool cleanup = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(root, ignored);
    });
    return true;
  }();
  (void)cleanup;
  return root;
}

}  // namespace platform::fuzz
