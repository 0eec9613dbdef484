#include "platform/storage/StoreRecovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/storage/PreferenceStore.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using store_sql::Failure;
using store_sql::FileUri;
using store_sql::Outcome;
using store_sql::Run;
using store_sql::Statement;

constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};
// A -wal journal no longer than its header holds no writes.
constexpr std::uintmax_t kWalHeaderBytes = 32;

constexpr const char* kSelectPrefsTable = "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
// Reading back a store row by row through the table alone (its key index may be the damaged
// part), in rowid order from either end.
constexpr const char* kScanForward = "SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid";
constexpr const char* kScanBackward =
    "SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid DESC";
constexpr const char* kInsertReadBack = "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO NOTHING";

// Damage to the file itself, as opposed to a missing permission, a full disk or a lock.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::uint32_t BigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// The first bytes of a store file, read without SQLite so that a file which is not a database,
// has a damaged header, or is a store of a newer program, is recognised before SQLite could
// touch it or its companions.
struct FileHeader {
  bool empty = true;                    // missing or zero bytes: SQLite starts a new database there
  bool database = false;                // starts with the SQLite magic text
  std::string damage;                   // why the header cannot be one SQLite wrote; empty if it can
  std::optional<std::int32_t> version;  // PRAGMA user_version (bytes 60..63, big-endian)
};

// Names the first field of a 100-byte database header that holds a value SQLite never writes
// (the layout is the one of SQLite's file format 3); empty when every field is plausible.
std::string HeaderDamage(const std::array<unsigned char, 100>& bytes) {
  const auto field = [](const char* name, std::uint32_t value) {
    return std::string("header: ") + name + " " + std::to_string(value);
  };
  const std::uint32_t storedPageSize = BigEndian(&bytes[16], 2);
  const std::uint32_t pageSize = storedPageSize == 1 ? 65536 : storedPageSize;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return field("page size", storedPageSize);
  if (bytes[18] < 1 || bytes[18] > 2) return field("write version", bytes[18]);
  if (bytes[19] < 1 || bytes[19] > 2) return field("read version", bytes[19]);
  if (pageSize - bytes[20] < 480) return field("reserved bytes per page", bytes[20]);
  if (bytes[21] != 64) return field("maximum payload fraction", bytes[21]);
  if (bytes[22] != 32) return field("minimum payload fraction", bytes[22]);
  if (bytes[23] != 32) return field("leaf payload fraction", bytes[23]);
  if (BigEndian(&bytes[44], 4) > 4) return field("schema format", BigEndian(&bytes[44], 4));
  if (BigEndian(&bytes[56], 4) > 3) return field("text encoding", BigEndian(&bytes[56], 4));
  for (std::size_t i = 72; i < 92; ++i) {
    if (bytes[i] != 0) return "header: reserved byte " + std::to_string(i) + " is not zero";
  }
  return {};
}

FileHeader ReadHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 100> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  const std::streamsize size = in.gcount();
  FileHeader header;
  header.empty = size <= 0;
  header.database = size >= 16 && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0;
  if (!header.database) return header;
  if (size < static_cast<std::streamsize>(bytes.size())) {
    header.damage = "the file ends inside its header";
    return header;
  }
  header.damage = HeaderDamage(bytes);
  header.version = static_cast<std::int32_t>(BigEndian(&bytes[60], 4));
  return header;
}

enum class VersionKind { Known, Newer, Implausible };

// 0 is a database this program has not written yet (it adopts it), 1 its own; a newer program of
// the game counts up from there, so a version below 0 or far above it is damage.
VersionKind ClassifyVersion(sqlite3_int64 version) {
  if (version == 0 || version == PreferenceStore::kSchemaVersion) return VersionKind::Known;
  if (version > PreferenceStore::kSchemaVersion && version <= PreferenceStore::kNewestPlausibleSchemaVersion) {
    return VersionKind::Newer;
  }
  return VersionKind::Implausible;
}

// True when the store's -wal journal holds writes that opening the store applies.
bool JournalHasWrites(const fs::path& file) {
  const fs::path journal = file.string() + "-wal";
  std::error_code ec;
  if (!fs::is_regular_file(journal, ec)) return false;
  const std::uintmax_t size = fs::file_size(journal, ec);
  return !ec && size > kWalHeaderBytes;
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

bool PathTaken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Makes the renames in `dir` last through a power cut. A file system that cannot sync a
// directory has nothing to sync there.
void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Removes this program's own unfinished copy `path` and its rollback journal.
void RemoveScratch(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  fs::remove(path.string() + "-journal", ec);
}

// Renames `file` and its companion files (whichever of them are there) aside under one free
// name; returns the new name of `file`, or empty with `error` set.
fs::path MoveAside(const fs::path& file, std::chrono::system_clock::time_point now, std::string& error) {
  const std::string base = file.string() + ".corrupt-" + UtcStamp(now);
  fs::path aside;
  for (int n = 0; n < 1000 && aside.empty(); ++n) {
    fs::path candidate = n == 0 ? base : base + "-" + std::to_string(n);
    bool taken = PathTaken(candidate);
    for (const char* suffix : kCompanionSuffixes) taken = taken || PathTaken(candidate.string() + suffix);
    if (!taken) aside = candidate;
  }
  if (aside.empty()) {
    error = "every name " + base + "-<n> is taken";
    return {};
  }
  std::error_code ec;
  if (PathTaken(file)) {
    fs::rename(file, aside, ec);
    if (ec) {
      error = store_sql::PlainReason(SQLITE_OK, ec.value());
      return {};
    }
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = file.string() + suffix;
    if (!PathTaken(companion)) continue;
    fs::rename(companion, aside.string() + suffix, ec);
    if (ec) {
      error = "moved the store to " + aside.string() + " but not its " + suffix + " file: " +
              store_sql::PlainReason(SQLITE_OK, ec.value());
      return {};
    }
  }
  SyncDirectory(file.parent_path());
  return aside;
}

// Steps a table scan, keeping rows while their rowids run the way the scan goes (`ascending`)
// and key and value are present. Stops at the first row that breaks this, which comes from a
// damaged page, and at the first error. `last` is the rowid of the last row kept. Returns false
// when the scan stopped before its end.
bool ScanRows(sqlite3_stmt* stmt, bool ascending, StoredRows& rows, std::optional<sqlite3_int64>& last) {
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const sqlite3_int64 rowid = sqlite3_column_int64(stmt, 0);
    if (last && (ascending ? rowid <= *last : rowid >= *last)) return false;
    if (sqlite3_column_type(stmt, 1) == SQLITE_NULL || sqlite3_column_type(stmt, 2) == SQLITE_NULL) return false;
    StoredRow row{ValuePtr(sqlite3_value_dup(sqlite3_column_value(stmt, 1))),
                  ValuePtr(sqlite3_value_dup(sqlite3_column_value(stmt, 2)))};
    if (row.key == nullptr || row.value == nullptr) return false;
    last = rowid;
    rows.push_back(std::move(row));
  }
  return rc == SQLITE_DONE;
}

// Writes `rows` into the prefs table of `db` in one transaction, keeping the first value of a
// key read twice; returns how many were written, or -1 with `error` set (nothing written).
int InsertRows(sqlite3* db, const StoredRows& rows, std::string& error) {
  if (rows.empty()) return 0;
  Outcome step = Run(db, "BEGIN IMMEDIATE");
  int written = 0;
  if (step.ok()) {
    Statement insert(db, kInsertReadBack);
    if (insert.get() == nullptr) step = Failure(db, sqlite3_errcode(db));
    for (std::size_t i = 0; step.ok() && i < rows.size(); ++i) {
      sqlite3_stmt* stmt = insert.get();
      int rc = sqlite3_bind_value(stmt, 1, rows[i].key.get());
      if (rc == SQLITE_OK) rc = sqlite3_bind_value(stmt, 2, rows[i].value.get());
      if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) {
        written += sqlite3_changes(db);
      } else {
        step = Failure(db, rc);
      }
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
  }
  if (step.ok()) step = Run(db, "COMMIT");
  if (!step.ok()) {
    Run(db, "ROLLBACK");
    error = store_sql::PlainReason(step);
    return -1;
  }
  return written;
}

// Writes a complete store holding `rows` to `path` (which must not exist), synced to the disk
// when this returns true; `kept` is how many rows it holds.
bool WriteCopy(const fs::path& path, const StoredRows& rows, int& kept, std::string& error) {
  store_sql::Connection db;
  int rc = sqlite3_open_v2(FileUri(path, "").c_str(), db.out(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                           nullptr);
  Outcome step = rc == SQLITE_OK ? Outcome{} : Failure(db.get(), rc);
  // A rollback journal and a full sync at each commit: when the file is complete, it is on disk.
  for (const char* pragma : {"PRAGMA page_size = 512", "PRAGMA journal_mode = DELETE", "PRAGMA synchronous = FULL"}) {
    if (step.ok()) step = Run(db.get(), pragma);
  }
  if (step.ok()) step = store_sql::CreateSchema(db.get(), 0);
  if (!step.ok()) {
    error = store_sql::PlainReason(step);
    return false;
  }
  kept = InsertRows(db.get(), rows, error);
  if (kept < 0) return false;
  db.Close();
  return true;
}

// The parts of examining a store file, on the connection of `store`.
struct Examination {
  static bool Fail(ExaminedStore& store, StoreVerdict verdict, std::string reason, int rc = SQLITE_OK,
                   int systemErrno = 0) {
    store.verdict = verdict;
    store.reason = std::move(reason);
    store.rc = rc;
    store.systemErrno = systemErrno;
    return false;
  }

  static bool Fail(ExaminedStore& store, const Outcome& failure) {
    return Fail(store, IsDamage(failure.rc) ? StoreVerdict::Damaged : StoreVerdict::Unusable,
                IsDamage(failure.rc) ? failure.message : store_sql::PlainReason(failure), failure.rc,
                failure.systemErrno);
  }

  static bool CheckVersion(ExaminedStore& store, sqlite3_int64 version) {
    store.version = version;
    switch (ClassifyVersion(version)) {
      case VersionKind::Known:
        return true;
      case VersionKind::Newer:
        return Fail(store, StoreVerdict::NewerVersion, "");
      case VersionKind::Implausible:
        break;
    }
    return Fail(store, StoreVerdict::Damaged, "schema version " + std::to_string(version) + " is not one this game writes");
  }

  // What the header alone tells: not a database, a damaged header, an implausible or newer
  // schema version.
  static bool CheckHeader(ExaminedStore& store, const FileHeader& header) {
    if (!header.empty && !header.database) return Fail(store, StoreVerdict::Damaged, "file is not a database");
    if (!header.damage.empty()) return Fail(store, StoreVerdict::Damaged, header.damage);
    return !header.version || CheckVersion(store, *header.version);
  }

  // Checks the store as the open connection sees it, its journal applied: the schema version,
  // SQLite's integrity check, and the shape of an existing prefs table. When a -wal journal
  // with writes was applied (`journalApplied`), the result must be exactly a store this game
  // writes (its version and its prefs table): this game adds its table and version before it
  // ever writes through a WAL, so any -wal journal it leaves holds its own store, and a journal
  // that turns the file into anything else belongs to another database. Reads only.
  static bool CheckContent(ExaminedStore& store, bool journalApplied) {
    sqlite3* db = store.db.get();
    const Outcome version = Run(db, "PRAGMA user_version");
    if (!version.ok()) return Fail(store, version);
    if (!CheckVersion(store, version.number)) return false;

    const Outcome check = Run(db, "PRAGMA integrity_check(1)");
    if (!check.ok()) return Fail(store, check);
    if (check.text != "ok") {
      // A page that could not be read for a fault of the disk is not damage to the file.
      if (const std::size_t at = check.text.find("error code="); at != std::string::npos) {
        const int code = std::atoi(check.text.c_str() + at + 11);
        if (code != SQLITE_OK && !IsDamage(code)) {
          return Fail(store, StoreVerdict::Unusable, store_sql::PlainReason(code, 0), code);
        }
      }
      std::string found = check.text;  // SQLite's report spans lines; the log line must not
      std::replace(found.begin(), found.end(), '\n', ' ');
      return Fail(store, StoreVerdict::Damaged, "integrity check: " + found);
    }

    const Outcome table = Run(db, kSelectPrefsTable);
    if (!table.ok()) return Fail(store, table);
    if (journalApplied && (version.number != PreferenceStore::kSchemaVersion || table.text != store_sql::kCreateTable)) {
      store.foreignJournal = true;
      const std::string found = table.text.empty()                      ? "no prefs table"
                                : table.text != store_sql::kCreateTable ? "a prefs table of another shape"
                                                                        : "a prefs table";
      return Fail(store, StoreVerdict::Damaged,
                  "its -wal journal belongs to another database: with it applied, the store has schema version " +
                      std::to_string(version.number) + " and " + found);
    }
    // A prefs table that this program did not make is found before anything is written: the
    // store's statements do not prepare on it (SQLITE_ERROR), unlike a schema SQLite cannot read.
    if (!table.text.empty()) {
      for (const char* sql : {store_sql::kSelectAll, store_sql::kUpsertValue, store_sql::kDeleteKey}) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) continue;
        const Outcome prepared = Failure(db, rc);
        if ((rc & 0xff) != SQLITE_ERROR) return Fail(store, prepared);
        return Fail(store, StoreVerdict::Damaged, "unexpected prefs table: " + prepared.message);
      }
    }
    return true;
  }

  // Opens `file` to read it, with the URI parameters `query` and the open `flags`, and checks it
  // as Examine does. `exclusive` keeps the index of the -wal journal in this process's memory
  // (SQLite's exclusive locking mode, set before the first read), so that no -shm file is needed;
  // such a connection is made query-only.
  static ExaminedStore OpenToRead(const fs::path& file, const char* query, int flags, bool exclusive,
                                  bool journalApplied) {
    ExaminedStore store;
    const int rc = sqlite3_open_v2(FileUri(file, query).c_str(), store.db.out(), flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      Fail(store, Failure(store.db.get(), rc));
      return store;
    }
    sqlite3* db = store.db.get();
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, store_sql::kBusyTimeoutMilliseconds);
    if (exclusive) {
      for (const char* pragma : {"PRAGMA query_only = ON", "PRAGMA locking_mode = EXCLUSIVE"}) {
        const Outcome set = Run(db, pragma);
        if (!set.ok()) {
          Fail(store, StoreVerdict::Unusable, store_sql::PlainReason(set), set.rc, set.systemErrno);
          return store;
        }
      }
    }
    if (CheckContent(store, journalApplied)) store.verdict = StoreVerdict::Ready;
    return store;
  }
};

}  // namespace

std::string StoreRecovery::NotAFile(const fs::path& file) {
  std::error_code ec;
  switch (fs::status(file, ec).type()) {
    case fs::file_type::directory:
      return "is a directory";
    case fs::file_type::socket:
      return "is a socket";
    case fs::file_type::fifo:
      return "is a named pipe";
    case fs::file_type::block:
    case fs::file_type::character:
      return "is a device";
    default:
      return {};
  }
}

ExaminedStore StoreRecovery::Examine(const fs::path& file) {
  ExaminedStore store;
  if (!Examination::CheckHeader(store, ReadHeader(file))) return store;
  const bool journal = JournalHasWrites(file);
  const int rc = sqlite3_open_v2(FileUri(file, "").c_str(), store.db.out(),
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    Examination::Fail(store, Failure(store.db.get(), rc));
    return store;
  }
  sqlite3* db = store.db.get();
  // Until the file is known to be sound and ours, closing must not fold a WAL into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, store_sql::kBusyTimeoutMilliseconds);
  // SQLite falls back to reading a file it may not write; every write would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    Examination::Fail(store, StoreVerdict::Unusable, store_sql::PlainReason(SQLITE_READONLY, 0), SQLITE_READONLY);
    return store;
  }
  if (Examination::CheckContent(store, journal)) store.verdict = StoreVerdict::Ready;
  return store;
}

ExaminedStore StoreRecovery::ExamineToRead(const fs::path& file) {
  ExaminedStore store;
  if (!Examination::CheckHeader(store, ReadHeader(file))) return store;
  if (JournalHasWrites(file)) {
    store = Examination::OpenToRead(file, "mode=ro", SQLITE_OPEN_READONLY, false, true);
    if (store.verdict != StoreVerdict::Unusable) return store;
    store.db.Close();  // closed before the next way in, which must be the only reader
    store = Examination::OpenToRead(file, "", SQLITE_OPEN_READWRITE, true, true);
    if (store.verdict != StoreVerdict::Unusable) return store;
    store.db.Close();
  }
  return Examination::OpenToRead(file, "immutable=1", SQLITE_OPEN_READONLY, false, false);
}

StoredRows StoreRecovery::ReadRows(sqlite3* db) {
  StoredRows rows;
  // Checks each cell's size against its page as the page is read, so that damage ends a scan
  // rather than handing out rows made of garbage.
  Run(db, "PRAGMA cell_size_check = ON");
  std::optional<sqlite3_int64> lastForward;
  {
    Statement forward(db, kScanForward);
    if (forward.get() == nullptr || ScanRows(forward.get(), true, rows, lastForward)) return rows;
  }
  Statement backward(db, kScanBackward);
  if (backward.get() == nullptr) return rows;
  sqlite3_bind_int64(backward.get(), 1, lastForward.value_or(INT64_MIN));
  StoredRows tail;
  std::optional<sqlite3_int64> lastBackward;
  ScanRows(backward.get(), false, tail, lastBackward);
  std::move(tail.rbegin(), tail.rend(), std::back_inserter(rows));
  return rows;
}

StoredRows StoreRecovery::ReadBack(const fs::path& file, const ExaminedStore& examined) {
  if (examined.db.get() != nullptr && !examined.foreignJournal) return ReadRows(examined.db.get());
  store_sql::Connection db;
  StoredRows rows;
  if (sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), db.out(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK) {
    rows = ReadRows(db.get());
  }
  return rows;
}

StoreRecovery::Replacement StoreRecovery::Replace(const fs::path& file, const StoredRows& rows,
                                                  std::chrono::system_clock::time_point now, RecoveryFault fault) {
  using Result = Replacement::Result;
  Replacement out;
  const fs::path partial = file.string() + kPartialSuffix;
  const fs::path fresh = file.string() + kNewSuffix;
  const auto failsAt = [&](int step) { return fault.kind == RecoveryFault::Kind::Fail && fault.step == step; };
  const auto stopsAt = [&](int step) { return fault.kind == RecoveryFault::Kind::Stop && fault.step == step; };
  const auto failed = [&](std::string what) {
    out.result = Result::Failed;
    out.failure = std::move(what);
    return out;
  };
  const auto stopped = [&] {
    out.result = Result::Stopped;
    return out;
  };
  std::error_code ec;

  // 1. The salvaged rows in a file of their own beside the store, synced.
  RemoveScratch(partial);
  std::string error;
  if (failsAt(1) || !WriteCopy(partial, rows, out.kept, error)) {
    RemoveScratch(partial);
    return failed("its values cannot be copied to a fresh store (" + (failsAt(1) ? "a test made it fail" : error) + ")");
  }
  if (stopsAt(1)) return stopped();

  // 2. Named complete: a start that finds `fresh` finishes the swap from here.
  if (!failsAt(2)) fs::rename(partial, fresh, ec);
  if (failsAt(2) || ec) {
    RemoveScratch(partial);
    return failed("its values cannot be copied to a fresh store (" +
                  (failsAt(2) ? "a test made it fail" : store_sql::PlainReason(SQLITE_OK, ec.value())) + ")");
  }
  SyncDirectory(file.parent_path());
  if (stopsAt(2)) return stopped();

  // 3. The damaged store aside, under a name that says so.
  out.aside = failsAt(3) ? fs::path() : MoveAside(file, now, error);
  if (out.aside.empty()) return failed("cannot be moved aside (" + (failsAt(3) ? "a test made it fail" : error) + ")");
  if (stopsAt(3)) return stopped();

  // 4. The fresh store in its place.
  if (!failsAt(4)) fs::rename(fresh, file, ec);
  if (failsAt(4) || ec) {
    return failed("was moved to " + out.aside.string() + " but the fresh store cannot take its place (" +
                  (failsAt(4) ? "a test made it fail" : store_sql::PlainReason(SQLITE_OK, ec.value())) + ")");
  }
  SyncDirectory(file.parent_path());
  if (stopsAt(4)) return stopped();
  out.result = Result::Swapped;
  return out;
}

StoreRecovery::Finish StoreRecovery::FinishSwap(const fs::path& file, std::chrono::system_clock::time_point now) {
  const fs::path partial = file.string() + kPartialSuffix;
  const fs::path fresh = file.string() + kNewSuffix;
  // An unfinished copy: the damaged store it was made from is still in place, and is read again.
  if (PathTaken(partial)) RemoveScratch(partial);
  std::error_code ec;
  if (!fs::is_regular_file(fresh, ec)) return {};

  const std::string head = "Preferences: finished replacing the damaged store " + file.string();
  bool leftovers = PathTaken(file);
  for (const char* suffix : kCompanionSuffixes) leftovers = leftovers || PathTaken(file.string() + suffix);
  fs::path aside;
  if (leftovers) {
    std::string error;
    aside = MoveAside(file, now, error);
    if (aside.empty()) return {"Preferences: cannot finish replacing the damaged store " + file.string() +
                                   ": it cannot be moved aside (" + error + ")",
                               true};
  }
  fs::rename(fresh, file, ec);
  if (ec) {
    return {"Preferences: cannot finish replacing the damaged store " + file.string() +
                ": the fresh store cannot take its place (" + store_sql::PlainReason(SQLITE_OK, ec.value()) + ")",
            true};
  }
  SyncDirectory(file.parent_path());
  return {head + " with the copy of its values made before the game stopped" +
              (aside.empty() ? std::string() : "; moved what was left of it to " + aside.string()),
          false};
}

}  // namespace platform
