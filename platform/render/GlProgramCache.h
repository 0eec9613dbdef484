#pragma once
// Shader programs kept between starts: the GL driver's own binaries of the renderer's
// programs, so a start loads them instead of compiling and linking GLSL.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

/// Program binaries by program name ("mesh", "ui", ...), for one driver and one set of
/// shader sources, named by a key the renderer makes of both. File form: the line
/// "tintrail gl programs 1", the key line, then for each program a line
/// "<name> <binary format> <length>" followed by that many bytes. A file that is missing,
/// damaged, larger than `kMaxFileBytes` or made under another key reads as empty and is
/// replaced by the next `Save`. Holds no GL object; the renderer hands binaries in and out.
class GlProgramCache {
 public:
  /// The largest cache file read: 4 MiB (the four programs take about 30 KiB).
  static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

  struct Binary {
    std::uint32_t format = 0;  ///< the driver's binary format
    std::string bytes;
  };

  /// A cache that keeps nothing (no file).
  GlProgramCache() = default;
  /// Reads the programs in `file` made under `key` (one line of text, no newline).
  GlProgramCache(std::filesystem::path file, std::string key);

  /// The binary kept for `name`, or null.
  const Binary* Find(std::string_view name) const;
  /// Keeps `binary` for `name` (replacing any); the cache then has something to save.
  void Put(const std::string& name, Binary binary);
  /// Drops what is kept for `name` (a binary the driver no longer takes).
  void Forget(std::string_view name);
  /// True when something was put or forgotten since the file was read or last saved.
  bool changed() const { return changed_; }
  /// Programs read from the file.
  std::size_t loadedCount() const { return loaded_; }

  /// Writes the cache to its file when it changed, creating the folder (the file is replaced
  /// whole, never left half written). True when there was nothing to do; false with the
  /// reason when it cannot be written.
  bool Save(std::string* error = nullptr);

 private:
  std::filesystem::path file_;
  std::string key_;
  std::map<std::string, Binary, std::less<>> binaries_;
  std::size_t loaded_ = 0;
  bool changed_ = false;
};

}  // namespace platform
