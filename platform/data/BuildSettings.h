#pragma once
// Service keys and ad-unit identifiers of a build: read from a settings file, never written
// in code, and never echoed (a key is a secret).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// The settings the outside services need. Every value is checked when loaded; the two keys
/// are secrets and appear in no message or log line.
struct BuildSettings {
  /// The ad mediation service's key: 86 characters of letters, digits, "_" and "-". Secret.
  std::string adServiceKey;
  /// Ad-unit identifiers, each 16 lowercase hexadecimal characters.
  std::string bannerAndroid;
  std::string interstitialAndroid;
  std::string rewardedAndroid;
  std::string bannerIos;
  std::string interstitialIos;
  std::string rewardedIos;
  /// The attribution service's developer key: 22 letters and digits. Secret.
  std::string attributionDevKey;
  /// Name of the scene object that receives the attribution service's callbacks: 1 to 64
  /// bytes, no control characters (it appears in log lines).
  std::string attributionReceiver;

  /// The largest settings file read: 64 KiB (the nine settings with comments take about 1 KiB).
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;

  /// A one-line description for logs, with every key and identifier hidden: only which
  /// settings are set and the receiver's name.
  std::string Redacted() const;

  /// The settings the program runs with (installed at start-up; empty settings until then,
  /// so a service without its key stays off rather than failing).
  static const BuildSettings& Current();
  /// Installs `settings` (not owned; null restores the empty settings).
  static void SetCurrent(const BuildSettings* settings);

  /// `settings/build.json` in `AssetStore::DefaultDirectory()`, used when the
  /// command line names none.
  static std::filesystem::path DefaultPath();
};

/// Reads the JSON settings file at `path` (comments allowed) into `out`. The file must be a
/// regular file of at most `BuildSettings::kMaxFileBytes` bytes. Every setting must be present,
/// a text of the right form; an unknown key is an error too. On failure returns false and sets
/// `error` to one message naming the file and the setting (never any part of its value or of
/// an unknown key; a syntax error or a number too large gives only the line and column);
/// `out` is then unchanged.
bool LoadBuildSettings(const std::filesystem::path& path, BuildSettings& out, std::string& error);
/// `LoadBuildSettings` on `text` already read from `path` (which only names it in messages).
bool ParseBuildSettings(std::string_view text, const std::filesystem::path& path, BuildSettings& out, std::string& error);

}  // namespace platform
