#pragma once
// The preference store's forensics and recovery: telling a store file that is sound and ours
// from one that is damaged, not a file, of a newer program or only readable; reading back what
// a damaged one still holds; and replacing it atomically. Inside platform/storage only.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/RecoveryFault.h"
#include "platform/storage/StoreSql.h"

namespace platform {

/// What examining a store file found.
enum class StoreVerdict {
  Ready,         ///< sound and ours (or empty, or missing: SQLite makes a new one there)
  Damaged,       ///< not a store SQLite and this program can use as it is
  NewerVersion,  ///< a store of a newer program of the game; to be left as it is
  Unusable,      ///< cannot be opened this way (a lock, a fault of the disk, no permission)
};

/// An open store file and what examining it found.
struct ExaminedStore {
  StoreVerdict verdict = StoreVerdict::Unusable;
  std::string reason;           ///< why it is not Ready, for the log
  int rc = SQLITE_OK;           ///< SQLite's result behind an Unusable verdict
  int systemErrno = 0;          ///< the OS error behind it, 0 when none
  sqlite3_int64 version = 0;    ///< its schema version (PRAGMA user_version)
  bool foreignJournal = false;  ///< the damage is its -wal journal's, not the file's
  store_sql::Connection db;     ///< open unless the examination stopped before opening
};

struct ValueFree {
  void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using ValuePtr = std::unique_ptr<sqlite3_value, ValueFree>;

/// One key and its value as read from a store, of whatever kind it was stored as.
struct StoredRow {
  ValuePtr key;
  ValuePtr value;
};
using StoredRows = std::vector<StoredRow>;

/// Forensics and recovery of the store file `prefs.sqlite3`. Every function reads before it
/// writes and never deletes anything of the player's: a damaged store is renamed aside; only
/// this program's own unfinished copies (`.partial`) are removed.
class StoreRecovery {
 public:
  /// The steps of `Replace` (see `RecoveryFault`).
  static constexpr int kSteps = 4;
  /// The salvaged copy while it is written, and once it is complete and synced.
  static constexpr const char* kPartialSuffix = ".partial";
  static constexpr const char* kNewSuffix = ".new";

  /// Why the store's path cannot be a store at all ("is a directory", "is a socket", "is a
  /// named pipe", "is a device"); empty for a regular file (or a link to one) and for nothing.
  static std::string NotAFile(const std::filesystem::path& file);

  /// Opens `file` to read and write (creating it when missing) and checks it in an order that
  /// never writes to a store this program must not change: the header first (read without
  /// SQLite), then the store as SQLite reads it with its -wal journal applied (schema version,
  /// integrity check, the shape of the prefs table; a journal that turns the file into anything
  /// but this game's store belongs to another database). Writes nothing; closing the connection
  /// does not fold a journal into the file until the caller allows it.
  static ExaminedStore Examine(const std::filesystem::path& file);
  /// Opens a store that cannot be written, to read it, and writes nothing to it: with its -wal
  /// journal applied when it has one, through the -shm index that other readers share or, where
  /// that cannot be made (a full disk, a directory that cannot be written), an index in this
  /// process alone; else, or when neither works, the main file alone as an immutable file.
  static ExaminedStore ExamineToRead(const std::filesystem::path& file);

  /// Every row of the prefs table of `db` that can still be read, without its key index: a
  /// forward scan up to the first damage and, when that stops early, a backward scan from the
  /// last row down to the damage. Reads only.
  static StoredRows ReadRows(sqlite3* db);
  /// The rows of a damaged store that can still be read: through the connection that found the
  /// damage or, when the damage is its -wal journal's or no connection got that far, from the
  /// main file alone.
  static StoredRows ReadBack(const std::filesystem::path& file, const ExaminedStore& examined);

  /// How `Replace` ended.
  struct Replacement {
    enum class Result { Swapped, Failed, Stopped };
    Result result = Result::Failed;
    std::filesystem::path aside;  ///< where the damaged store went (once it went)
    std::string failure;          ///< what failed, as the end of a log line ("cannot be moved aside (...)")
    int kept = 0;                 ///< rows the fresh store holds
  };
  /// Replaces the damaged store `file` by a fresh one holding `rows`, atomically: the rows are
  /// written to `file.partial` and synced, that file is renamed `file.new` (from then on a start
  /// finishes the swap, see `FinishSwap`), the damaged store and its -wal/-shm/-journal files
  /// are renamed `file.corrupt-<UTC time of now, YYYYMMDDTHHMMSSZ>` (plus `-<n>` when taken),
  /// and `file.new` is renamed into place, the directory synced after each rename. A kill at
  /// any moment loses nothing that the damaged store still held. `fault` is for tests.
  static Replacement Replace(const std::filesystem::path& file, const StoredRows& rows,
                             std::chrono::system_clock::time_point now, RecoveryFault fault = {});
  /// Finishes a replacement that a killed process left half done: removes an unfinished
  /// `file.partial`, and when a complete `file.new` is there, moves aside what is left of the
  /// damaged store and renames `file.new` into place.
  struct Finish {
    std::string line;      ///< the log line of what it did; empty when there was nothing to finish
    bool blocked = false;  ///< `file.new` waits but cannot take the store's place
  };
  static Finish FinishSwap(const std::filesystem::path& file, std::chrono::system_clock::time_point now);
};

}  // namespace platform
