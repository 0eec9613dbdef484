#pragma once
// The preference store: small values (scores, settings, unlocked levels) kept between runs in
// one SQLite database, `prefs.sqlite3` in the data directory.
//
// Every write commits at once, so a killed process loses no write; reads come from the values
// read at open, so they never touch the disk. Opening never fails: a damaged store (or a path
// that is not a file) is moved aside and replaced, atomically, by a fresh one holding what could
// still be read from it; a store that can be read but not written is shown and its new values
// kept until it can be written; a directory that cannot be used gives an in-memory store, so
// the game always starts. A write that does not reach the disk (a full disk, a lock, a fault)
// is kept, read back as written, and written with the next write that works. No call throws;
// each spell of failure writes one log line and sets `Notice()`.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/RecoveryFault.h"

namespace platform {

/// Integer and text values by key, on SQLite (table `prefs(key, value)`, schema version in
/// `PRAGMA user_version`, pages of 512 bytes, WAL journal checkpointed only by `Checkpoint`,
/// synchronous NORMAL). Move-only; use from one thread.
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
  /// Never fails; each fallback writes one log line and, where progress can't be saved, sets
  /// `Notice()`:
  /// - first, a replacement of a damaged store that a killed process left half done is
  ///   finished (see below);
  /// - damage is moved aside: a path that is a directory, a socket, a named pipe or a device;
  ///   a file that is not a database, has a header SQLite never writes, a schema version below 0
  ///   or above `kNewestPlausibleSchemaVersion`, is truncated, fails the integrity check, holds
  ///   a prefs table of another shape, or has a -wal journal with writes that, once applied,
  ///   leave anything but this game's schema version and prefs table (the journal of another
  ///   database). Every row a table scan can still read (of the main file alone when its journal
  ///   is the damage) is written to `prefs.sqlite3.partial` and synced, that file renamed
  ///   `prefs.sqlite3.new`, the damaged store renamed
  ///   `prefs.sqlite3.corrupt-<UTC time of now, YYYYMMDDTHHMMSSZ>` (plus `-<n>` when taken) with
  ///   its -wal/-shm/-journal files alongside, and `prefs.sqlite3.new` renamed into place; a
  ///   start that finds `prefs.sqlite3.new` finishes that, so a kill at any moment loses nothing
  ///   the damaged store still held;
  /// - a store that can be read but not written (a read-only file or directory, a full disk, a
  ///   file SQLite can only open read-only, an I/O error on writing) is read: its values are
  ///   shown, new values are kept, and each `Checkpoint` tries the file again, writing them once
  ///   it can; the file is never moved aside for this;
  /// - a store that cannot be read for lack of permission, or that another process holds
  ///   locked, is left untouched and an empty in-memory store is used;
  /// - a directory that cannot be created or written gives an empty in-memory store, written
  ///   to a new store there once `Checkpoint` finds that possible;
  /// - a schema version newer than `kSchemaVersion` (up to `kNewestPlausibleSchemaVersion`)
  ///   leaves the file untouched and gives an empty in-memory store.
  /// A store of older, larger pages is rewritten once with pages of 512 bytes. `now` only
  /// names a file moved aside and `fault` breaks the replacement of a damaged store: tests
  /// pass them.
  static PreferenceStore Open(const std::filesystem::path& dataDirectory,
                              std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                              RecoveryFault fault = {});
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
  /// Tries once more to write what is unsaved, closes the database (folding its log in) and
  /// uninstalls the store from `PlayerPrefs` if it is installed there.
  ~PreferenceStore();

  /// The integer stored under `key`; `defaultValue` when the key is absent, holds text, holds
  /// an integer outside the 32-bit range, or a value of another kind.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// Stores `value` under `key`, replacing a value of either kind; committed on return, or
  /// kept until it can be.
  void SetInt(std::string_view key, int value);
  /// The text stored under `key`, byte for byte (NUL bytes and invalid UTF-8 included);
  /// `defaultValue` when the key is absent or holds a value of another kind.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  /// Stores `value` (any bytes, any length up to SQLite's limit of about 1 GB) under `key`,
  /// replacing a value of either kind; committed on return, or kept until it can be.
  void SetString(std::string_view key, std::string_view value);
  /// True when `key` holds a value of any kind.
  bool HasKey(std::string_view key) const;
  /// Removes `key` and its value; nothing happens when it is absent.
  void DeleteKey(std::string_view key);
  /// Removes every key.
  void DeleteAll();

  /// Folds the write-ahead log into the database file (a passive checkpoint: it waits for
  /// nobody), which keeps the log short, and writes what is unsaved; while the store is held in
  /// memory because its file could not be written, tries the file again. The program calls it
  /// at scene loads, pauses and quits; nothing checkpoints during play (short of a log grown
  /// past 8 MB, which play never writes).
  void Checkpoint();
  /// Why progress can't be saved now, as one line for the player ("The disk is full; progress
  /// is kept until there is space", "Progress can't be saved: the save file is read-only");
  /// empty while writes reach the disk, and for a store opened in memory on purpose.
  const std::string& Notice() const;
  /// True while some value written is not on disk yet but is kept to be written (a store in
  /// memory for good, which writes nothing, has none).
  bool HasUnsavedWrites() const;

  /// What the store measured of its own work since it was opened (benchmarks read it).
  struct Measures {
    /// Writes (SetInt, SetString, DeleteKey, DeleteAll) by the time each took on the calling
    /// thread, whole microseconds: bucket i counts those of i to i+1 µs, the last bucket those
    /// of 1000 µs or more.
    std::array<std::uint32_t, 1001> writeMicroseconds{};
    std::uint64_t writes = 0;
    /// The longest write, microseconds.
    double longestWriteMicroseconds = 0.0;
    /// Checkpoints run (`Checkpoint` on a store on disk), their total and the longest, microseconds.
    std::uint64_t checkpoints = 0;
    double checkpointMicroseconds = 0.0;
    double longestCheckpointMicroseconds = 0.0;
    /// The longest the write-ahead log has been, bytes (its header and every frame it held).
    std::uint64_t largestLogBytes = 0;
  };
  /// The measures so far.
  const Measures& measures() const;

  /// True when nothing is saved to disk now (an in-memory store, or a fallback after a failure).
  bool IsInMemory() const;
  /// The database file; empty for an in-memory store.
  const std::filesystem::path& FilePath() const;

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
