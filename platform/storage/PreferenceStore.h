#pragma once
// The preference store: small values (scores, settings, unlocked levels) kept between runs in
// one SQLite database, `prefs.sqlite3` in the data directory.
//
// Every write commits at once, so a killed process loses no write. Opening never fails: a
// damaged store is moved aside and a fresh one started with what could still be read from it, a
// store that can be read but not written is shown without keeping new progress, and a directory
// that cannot be used gives an in-memory store, so the game always starts. No call throws;
// SQLite errors on single reads and writes are logged and the call returns the default or does
// nothing.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Integer and text values by key, on SQLite (table `prefs(key, value)`, schema version in
/// `PRAGMA user_version`, WAL journal, synchronous NORMAL). Move-only; use from one thread.
class PreferenceStore {
 public:
  /// The schema version this program reads and writes (`PRAGMA user_version`).
  static constexpr int kSchemaVersion = 1;
  /// The highest schema version taken for a store of a newer program of the game; a version
  /// above it, or below 0, is damage (versions count up by one per change of the schema).
  static constexpr int kNewestPlausibleSchemaVersion = 1000;
  /// The store's file name inside the data directory.
  static constexpr const char* kFileName = "prefs.sqlite3";

  /// Opens (or creates) `dataDirectory/prefs.sqlite3`, creating the directory with its parents.
  /// Never fails; each fallback writes one log line:
  /// - damage is moved aside: a file that is not a database, has a header SQLite never writes,
  ///   a schema version below 0 or above `kNewestPlausibleSchemaVersion`, is truncated, fails the
  ///   integrity check, holds a prefs table of another shape, or has a -wal journal with writes
  ///   that, once applied, leave anything but this game's schema version and prefs table (the
  ///   journal of another database). The file is renamed to
  ///   `prefs.sqlite3.corrupt-<UTC time of now, YYYYMMDDTHHMMSSZ>` (plus `-<n>` when taken), its
  ///   -wal/-shm/-journal files renamed alongside and left as they were, and a fresh store is
  ///   created holding every row that a table scan can still read (the main file alone when its
  ///   journal is the damage), their number logged; a file that cannot be read is moved aside
  ///   the same way;
  /// - a store that can be read but not written (a read-only file or directory, a full disk, a
  ///   file SQLite can only open read-only, an I/O error on writing) is read into an in-memory
  ///   store: its values are shown, new values last until the store is closed, the file is left
  ///   as it is and never moved aside for this;
  /// - another process holding the store locked gives an empty in-memory store;
  /// - a directory that cannot be created or written, or a store file that holds nothing yet
  ///   and cannot be written, gives an empty in-memory store;
  /// - a schema version newer than `kSchemaVersion` (up to `kNewestPlausibleSchemaVersion`)
  ///   leaves the file untouched and gives an empty in-memory store.
  /// `now` only names a file moved aside; tests pass a fixed time.
  static PreferenceStore Open(const std::filesystem::path& dataDirectory,
                              std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
  /// Opens the store in the directory that `ResolveDataDirectory(dataDirOverride)` picks (the
  /// `--data-dir` value, else XDG_DATA_HOME, else HOME); when none can be used, logs one line
  /// and returns an in-memory store.
  static PreferenceStore OpenDefault(const std::optional<std::filesystem::path>& dataDirOverride);
  /// A store that lives in memory only (tests, and the fallback when nothing can be saved).
  static PreferenceStore OpenInMemory();

  /// Takes over `other`'s database; `other` then answers defaults and saves nothing.
  PreferenceStore(PreferenceStore&& other) noexcept;
  /// Closes this store's database and takes over `other`'s.
  PreferenceStore& operator=(PreferenceStore&& other) noexcept;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  /// Closes the database (every write is already committed) and uninstalls the store from
  /// `PlayerPrefs` if it is installed there.
  ~PreferenceStore();

  /// The integer stored under `key`; `defaultValue` when the key is absent, holds text, holds
  /// an integer outside the 32-bit range, or cannot be read.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// Stores `value` under `key`, replacing a value of either kind; committed on return.
  void SetInt(std::string_view key, int value);
  /// The text stored under `key`, byte for byte (NUL bytes and invalid UTF-8 included);
  /// `defaultValue` when the key is absent, holds an integer, or cannot be read.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  /// Stores `value` (any bytes, any length up to SQLite's limit of about 1 GB) under `key`,
  /// replacing a value of either kind; committed on return.
  void SetString(std::string_view key, std::string_view value);
  /// True when `key` holds a value of either kind.
  bool HasKey(std::string_view key) const;
  /// Removes `key` and its value; nothing happens when it is absent.
  void DeleteKey(std::string_view key);
  /// Removes every key.
  void DeleteAll();

  /// Why progress can't be saved now, as one line for the player ("Progress can't be saved:
  /// the save file can't be written"); empty while writes reach the disk, and for a store
  /// opened in memory on purpose (`OpenInMemory`).
  const std::string& Notice() const;
  /// Folds the write-ahead log into the database file (a passive checkpoint: it waits for
  /// nobody). The program calls it at scene loads, pauses and quits, never during play.
  void Checkpoint();

  /// True when nothing is saved to disk (an in-memory store, or a fallback after a failure).
  bool IsInMemory() const;
  /// The database file; empty for an in-memory store.
  const std::filesystem::path& FilePath() const;

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
