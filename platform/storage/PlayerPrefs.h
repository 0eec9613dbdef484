#pragma once
// Game code's view of the preference store: static calls, as in `PlayerPrefs::GetInt("Score")`.

#include <string>
#include <string_view>

namespace platform {

class PreferenceStore;

/// Static access to the installed preference store. The engine installs the store it opened
/// (`SetStore`); with none installed, a process-wide in-memory store answers, so game code
/// never needs a null check. Main thread only. Every write is committed on return.
class PlayerPrefs {
 public:
  /// The integer under `key`, or `defaultValue` (absent key, or a text stored there).
  static int GetInt(std::string_view key, int defaultValue = 0);
  /// Stores the integer `value` under `key`.
  static void SetInt(std::string_view key, int value);
  /// The text under `key`, or `defaultValue` (absent key, or an integer stored there).
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  /// Stores the text `value` under `key`.
  static void SetString(std::string_view key, std::string_view value);
  /// True when `key` holds a value of either kind.
  static bool HasKey(std::string_view key);
  /// Removes `key`; nothing happens when it is absent.
  static void DeleteKey(std::string_view key);
  /// Removes every key.
  static void DeleteAll();
  /// Does nothing: every write is already committed. Kept for game code that calls it.
  static void Save();
  /// Checkpoints the store that answers now (see `PreferenceStore::Checkpoint`).
  static void Checkpoint();

  /// Installs `store` (owned by the caller); null goes back to the process-wide in-memory
  /// store. A store that is destroyed uninstalls itself.
  static void SetStore(PreferenceStore* store);
  /// Uninstalls `store` if it is the installed one; any other store stays installed.
  static void ReleaseStore(const PreferenceStore* store);
  /// The store that answers now: the installed one, else the process-wide in-memory store.
  static PreferenceStore& Store();
};

}  // namespace platform
