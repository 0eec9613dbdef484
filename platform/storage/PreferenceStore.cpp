#include "platform/storage/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Another process of the game holding a write lock gets this long before a write gives up.
constexpr int kBusyTimeoutMilliseconds = 200;
constexpr const char* kInMemoryNote = "using an in-memory store, nothing will be saved";
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};
// A -wal journal no longer than its header holds no writes.
constexpr std::uintmax_t kWalHeaderBytes = 32;

constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kCountPrefsTables = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* kSelectPrefsTable = "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* kSelectValue = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertValue =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectKey = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// Reading back a store row by row through the table alone (its key index may be the damaged
// part), in rowid order from either end.
constexpr const char* kScanForward = "SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid";
constexpr const char* kScanBackward =
    "SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid DESC";
constexpr const char* kInsertReadBack = "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO NOTHING";

// What one SQL call gave: the result code, SQLite's message on failure, and the first column
// of the first row, if any.
struct Outcome {
  int rc = SQLITE_OK;
  std::string message;
  std::string text;
  sqlite3_int64 number = 0;

  bool ok() const { return rc == SQLITE_OK; }
};

Outcome Failure(sqlite3* db, int rc) {
  Outcome outcome;
  outcome.rc = rc;
  outcome.message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return outcome;
}

// Runs `sql` (fixed text, no values in it) and keeps the first column of its first row.
Outcome Run(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Failure(db, rc);
  Outcome outcome;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    if (text != nullptr) outcome.text.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 0));
    outcome.number = sqlite3_column_int64(stmt, 0);
  } else if (rc != SQLITE_DONE) {
    outcome = Failure(db, rc);
  }
  sqlite3_finalize(stmt);
  return outcome;
}

// Damage to the file itself, as opposed to a missing permission, a full disk or a lock.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A fault that stops writing but may leave reading possible: a file or medium that can only be
// read, a full disk, a file that cannot be opened for writing, an I/O error. Not a lock held by
// another process (it passes) and not damage.
bool IsWriteFault(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
         primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_AUTH;
}

// A key or text bound with its explicit length, so NUL bytes and invalid UTF-8 pass through
// unchanged. Never a null pointer: SQLite binds that as NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Resets a statement when the call that used it returns, so no read stays open between calls
// and no binding outlives the text it points at.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

void LogCallFailure(const char* action, std::string_view key, std::string_view reason) {
  std::string line = "Preferences: cannot ";
  line += action;
  line += " \"";
  line += key;
  line += "\": ";
  line += reason;
  Log(line);
}

// The store's file as an SQLite URI, each byte of the path outside the unreserved set
// percent-encoded, so that no character of a path (a '?', a '#', a '%', or a path that itself
// starts with "file:") changes which file SQLite opens or how. `query` adds parameters.
std::string FileUri(const fs::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  if (ec) absolute = file;
  std::string uri = absolute.is_absolute() ? "file://" : "file:";
  for (const char c : absolute.string()) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       byte == '/' || byte == '.' || byte == '-' || byte == '_' || byte == '~';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  if (!query.empty()) {
    uri += '?';
    uri += query;
  }
  return uri;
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

// Renames `file` and its companion files aside; returns the new name of `file`, or empty with
// `error` set.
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
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = file.string() + suffix;
    if (!PathTaken(companion)) continue;
    fs::rename(companion, aside.string() + suffix, ec);
    if (ec) {
      error = "moved the store to " + aside.string() + " but not its " + suffix + " file: " + ec.message();
      return {};
    }
  }
  return aside;
}

// Creates the prefs table when it is missing and sets the schema version; one transaction.
Outcome CreateSchema(sqlite3* db, sqlite3_int64 version) {
  Outcome exists = Run(db, kCountPrefsTables);
  if (!exists.ok()) return exists;
  if (exists.number > 0 && version == PreferenceStore::kSchemaVersion) return exists;
  Outcome step = Run(db, "BEGIN IMMEDIATE");
  if (!step.ok()) return step;
  if (exists.number == 0) step = Run(db, kCreateTable);
  if (step.ok()) step = Run(db, "PRAGMA user_version = 1");
  if (step.ok()) step = Run(db, "COMMIT");
  if (!step.ok()) Run(db, "ROLLBACK");
  return step;
}

struct ValueFree {
  void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using ValuePtr = std::unique_ptr<sqlite3_value, ValueFree>;

// One key and its value as read from a store, of whatever kind it was stored as.
struct StoredRow {
  ValuePtr key;
  ValuePtr value;
};
using StoredRows = std::vector<StoredRow>;

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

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

// Every row of the prefs table that can still be read, without its key index: a forward scan
// up to the first damage and, when that stops early, a backward scan from the last row down to
// the damage, so that the rows on both sides of a damaged page are kept. Reads only. A row on
// the damaged page itself may come back with damaged bytes: pages carry no checksum to tell.
StoredRows ReadRows(sqlite3* db) {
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
    error = step.message;
    return -1;
  }
  return written;
}

std::string Values(int count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }
}  // namespace

struct PreferenceStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* selectValue = nullptr;
  sqlite3_stmt* upsertValue = nullptr;
  sqlite3_stmt* selectKey = nullptr;
  sqlite3_stmt* deleteKey = nullptr;
  sqlite3_stmt* deleteAll = nullptr;
  fs::path file;
  // Why progress can't be saved, in the player's words; empty while it can.
  std::string notice;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    for (sqlite3_stmt* stmt : {selectValue, upsertValue, selectKey, deleteKey, deleteAll}) sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
  }

  // True once every statement is prepared; a store that failed to open answers defaults.
  bool IsReady() const { return deleteAll != nullptr; }

  // Prepares every statement not prepared yet.
  Outcome Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {{&selectValue, kSelectValue},
                                                                 {&upsertValue, kUpsertValue},
                                                                 {&selectKey, kSelectKey},
                                                                 {&deleteKey, kDeleteKey},
                                                                 {&deleteAll, kDeleteAll}};
    for (const auto& [stmt, sql] : statements) {
      if (*stmt != nullptr) continue;
      const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (rc != SQLITE_OK) return Failure(db, rc);
    }
    return {};
  }

  // Steps `stmt` with `key` bound; true when a row is there to read, false when the key is
  // absent or the read failed (logged).
  bool Find(sqlite3_stmt* stmt, std::string_view key) const {
    int rc = BindText(stmt, 1, key);
    if (rc != SQLITE_OK) {
      LogCallFailure("read", key, sqlite3_errstr(rc));
      return false;
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogCallFailure("read", key, sqlite3_errmsg(db));
    return false;
  }

  // Runs a prepared write for `key` (and `value`, when given as text or number).
  void Write(sqlite3_stmt* stmt, std::string_view key, const std::string_view* text, const int* number) {
    StatementUse use(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK && text != nullptr) rc = BindText(stmt, 2, *text);
    if (rc == SQLITE_OK && number != nullptr) rc = sqlite3_bind_int64(stmt, 2, *number);
    if (rc != SQLITE_OK) {
      LogCallFailure("write", key, sqlite3_errstr(rc));
      return;
    }
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) LogCallFailure("write", key, sqlite3_errmsg(db));
  }

  enum class Verdict { Ready, Damaged, NewerVersion, Unusable };

  struct Attempt {
    Verdict verdict = Verdict::Unusable;
    std::string reason;
    int rc = SQLITE_OK;  // the SQLite result behind an Unusable verdict
    sqlite3_int64 version = 0;
    bool foreignJournal = false;  // the damage is the -wal journal's, not the file's
    std::unique_ptr<Impl> impl = std::make_unique<Impl>();
  };

  static bool Fail(Attempt& attempt, Verdict verdict, std::string reason, int rc = SQLITE_OK) {
    attempt.verdict = verdict;
    attempt.reason = std::move(reason);
    attempt.rc = rc;
    return false;
  }

  static bool Fail(Attempt& attempt, const Outcome& failure) {
    return Fail(attempt, IsDamage(failure.rc) ? Verdict::Damaged : Verdict::Unusable, failure.message, failure.rc);
  }

  static bool CheckVersion(Attempt& attempt, sqlite3_int64 version) {
    attempt.version = version;
    switch (ClassifyVersion(version)) {
      case VersionKind::Known:
        return true;
      case VersionKind::Newer:
        return Fail(attempt, Verdict::NewerVersion, "");
      case VersionKind::Implausible:
        break;
    }
    return Fail(attempt, Verdict::Damaged,
                "schema version " + std::to_string(version) + " is not one this game writes");
  }

  // What the header alone tells: not a database, a damaged header, an implausible or newer
  // schema version.
  static bool CheckHeader(Attempt& attempt, const FileHeader& header) {
    if (!header.empty && !header.database) return Fail(attempt, Verdict::Damaged, "file is not a database");
    if (!header.damage.empty()) return Fail(attempt, Verdict::Damaged, header.damage);
    return !header.version || CheckVersion(attempt, *header.version);
  }

  // Checks the store as the open connection sees it, its journal applied: the schema version,
  // SQLite's integrity check, and the shape of an existing prefs table. When a -wal journal
  // with writes was applied (`journalApplied`), the result must be exactly a store this game
  // writes (its version and its prefs table): this game adds its table and version before it
  // ever writes through a WAL, so any -wal journal it leaves holds its own store, and a journal
  // that turns the file into anything else belongs to another database. Reads only.
  static bool CheckContent(Attempt& attempt, bool journalApplied) {
    sqlite3* db = attempt.impl->db;
    const Outcome version = Run(db, "PRAGMA user_version");
    if (!version.ok()) return Fail(attempt, version);
    if (!CheckVersion(attempt, version.number)) return false;

    const Outcome check = Run(db, "PRAGMA integrity_check(1)");
    if (!check.ok()) return Fail(attempt, check);
    if (check.text != "ok") {
      std::string found = check.text;  // SQLite's report spans lines; the log line must not
      std::replace(found.begin(), found.end(), '\n', ' ');
      return Fail(attempt, Verdict::Damaged, "integrity check: " + found);
    }

    const Outcome table = Run(db, kSelectPrefsTable);
    if (!table.ok()) return Fail(attempt, table);
    if (journalApplied && (version.number != kSchemaVersion || table.text != kCreateTable)) {
      attempt.foreignJournal = true;
      const std::string found = table.text.empty()          ? "no prefs table"
                                : table.text != kCreateTable ? "a prefs table of another shape"
                                                             : "a prefs table";
      return Fail(attempt, Verdict::Damaged,
                  "its -wal journal belongs to another database: with it applied, the store has schema version " +
                      std::to_string(version.number) + " and " + found);
    }
    // A prefs table that this program did not make is found before anything is written: its
    // statements do not prepare (SQLITE_ERROR), unlike a schema SQLite cannot read.
    if (!table.text.empty()) {
      const Outcome prepared = attempt.impl->Prepare();
      if (!prepared.ok()) {
        if ((prepared.rc & 0xff) != SQLITE_ERROR) return Fail(attempt, prepared);
        return Fail(attempt, Verdict::Damaged, "unexpected prefs table: " + prepared.message);
      }
    }
    return true;
  }

  // Opens `file` to read and write, and checks it in an order that never writes to a store this
  // program must not change: the header first, then the store as SQLite reads it, and only then
  // the table, the version and the journal mode.
  static Attempt OpenFile(const fs::path& file) {
    Attempt attempt;
    attempt.impl->file = file;
    if (!CheckHeader(attempt, ReadHeader(file))) return attempt;
    const bool journal = JournalHasWrites(file);
    sqlite3*& db = attempt.impl->db;
    const int rc = sqlite3_open_v2(FileUri(file, "").c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      Fail(attempt, Failure(db, rc));
      return attempt;
    }
    // Until the file is known to be sound and ours, closing must not fold a WAL into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    // SQLite falls back to reading a file it may not write; every write would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
      Fail(attempt, Verdict::Unusable, "the file opens read-only", SQLITE_READONLY);
      return attempt;
    }
    if (!CheckContent(attempt, journal)) return attempt;

    // The table and version go in before the journal becomes a WAL (see CheckContent).
    const Outcome schema = CreateSchema(db, attempt.version);
    if (!schema.ok()) {
      Fail(attempt, schema);
      return attempt;
    }
    const Outcome mode = Run(db, "PRAGMA journal_mode = WAL");
    if (!mode.ok()) {
      Fail(attempt, mode);
      return attempt;
    }
    if (mode.text != "wal") {
      Fail(attempt, Verdict::Unusable, "cannot switch to a WAL journal (still " + mode.text + ")", SQLITE_CANTOPEN);
      return attempt;
    }
    const Outcome synchronous = Run(db, "PRAGMA synchronous = NORMAL");
    if (!synchronous.ok()) {
      Fail(attempt, synchronous);
      return attempt;
    }
    const Outcome prepared = attempt.impl->Prepare();
    if (!prepared.ok()) {
      Fail(attempt, prepared);
      return attempt;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.verdict = Verdict::Ready;
    return attempt;
  }

  // Opens `file` to read it, with the URI parameters `query` and the open `flags`, and checks it
  // as OpenFile does. `exclusive` keeps the index of the -wal journal in this process's memory
  // (SQLite's exclusive locking mode, set before the first read), so that no -shm file is needed;
  // such a connection is made query-only.
  static Attempt OpenToRead(const fs::path& file, const char* query, int flags, bool exclusive, bool journalApplied) {
    Attempt attempt;
    attempt.impl->file = file;
    sqlite3*& db = attempt.impl->db;
    const int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      Fail(attempt, Failure(db, rc));
      return attempt;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    if (exclusive) {
      for (const char* pragma : {"PRAGMA query_only = ON", "PRAGMA locking_mode = EXCLUSIVE"}) {
        const Outcome set = Run(db, pragma);
        if (!set.ok()) {
          Fail(attempt, Verdict::Unusable, set.message, set.rc);
          return attempt;
        }
      }
    }
    if (CheckContent(attempt, journalApplied)) attempt.verdict = Verdict::Ready;
    return attempt;
  }

  // Opens a store that cannot be written, to read it, and writes nothing to it: with its -wal
  // journal applied when it has one, through the -shm index that other readers share or, where
  // that cannot be made (a full disk, a directory that cannot be written), an index in this
  // process alone; else, or when neither works, the main file alone as an immutable file (no
  // lock, no -shm file, the journal's writes not shown but left in place).
  static Attempt ReadFile(const fs::path& file) {
    Attempt attempt;
    attempt.impl->file = file;
    if (!CheckHeader(attempt, ReadHeader(file))) return attempt;
    if (JournalHasWrites(file)) {
      attempt = OpenToRead(file, "mode=ro", SQLITE_OPEN_READONLY, false, true);
      if (attempt.verdict != Verdict::Unusable) return attempt;
      attempt.impl.reset();  // closed before the next way in, which must be the only reader
      attempt = OpenToRead(file, "", SQLITE_OPEN_READWRITE, true, true);
      if (attempt.verdict != Verdict::Unusable) return attempt;
      attempt.impl.reset();
    }
    return OpenToRead(file, "immutable=1", SQLITE_OPEN_READONLY, false, false);
  }

  // The rows of a damaged store that can still be read, read before it is moved aside: through
  // the connection that found the damage, or, when the damage is its -wal journal's or no
  // connection got that far, from the main file alone.
  static StoredRows ReadBack(const fs::path& file, const Attempt& attempt) {
    if (attempt.impl != nullptr && attempt.impl->db != nullptr && !attempt.foreignJournal) {
      return ReadRows(attempt.impl->db);
    }
    sqlite3* db = nullptr;
    StoredRows rows;
    if (sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
      rows = ReadRows(db);
    }
    sqlite3_close_v2(db);
    return rows;
  }

  // An in-memory store holding `rows`; logs `line` followed by what it holds.
  static PreferenceStore InMemoryWith(const StoredRows& rows, const std::string& line) {
    PreferenceStore store = OpenInMemory();
    store.impl_->notice = "Progress can't be saved: the save file is damaged and can't be replaced";
    std::string error;
    const int kept = store.impl_->IsReady() ? InsertRows(store.impl_->db, rows, error) : 0;
    if (kept > 0) {
      Log(line + "; using an in-memory store with the " + Values(kept) +
          " that could still be read, nothing will be saved");
    } else {
      Log(line + "; " + kInMemoryNote);
    }
    return store;
  }

  // A store that can be read but not written, as an in-memory copy: the player's values are
  // shown and the session plays on, and nothing of it is kept.
  static PreferenceStore ReadOnlyCopy(Attempt attempt, const std::string& cause) {
    const StoredRows rows = ReadRows(attempt.impl->db);
    attempt.impl.reset();
    PreferenceStore store = OpenInMemory();
    store.impl_->notice = "Progress can't be saved: the save file can't be written";
    std::string error;
    const int kept = store.impl_->IsReady() ? InsertRows(store.impl_->db, rows, error) : 0;
    const std::string head = "Preferences: cannot write to the store " + cause;
    if (kept > 0) {
      Log(head + "; showing its " + Values(kept) + ", new progress will not be kept");
    } else {
      Log(head + "; " + kInMemoryNote);
    }
    return store;
  }

  // Moves a damaged store aside and starts a fresh one in its place, holding the rows of the
  // damaged store that can still be read; falls back to an in-memory store holding them.
  static PreferenceStore Replace(const fs::path& file, const std::string& problem, Attempt attempt,
                                 std::chrono::system_clock::time_point now) {
    const StoredRows rows = ReadBack(file, attempt);
    attempt.impl.reset();  // the damaged file is closed before it is renamed
    const std::string damaged = "Preferences: the store " + file.string() + " " + problem;
    std::string error;
    const fs::path aside = MoveAside(file, now, error);
    if (aside.empty()) return InMemoryWith(rows, damaged + " and cannot be moved aside (" + error + ")");
    const std::string moved = damaged + "; moved it to " + aside.string();
    Attempt fresh = OpenFile(file);
    if (fresh.verdict != Verdict::Ready) {
      return InMemoryWith(rows, moved + " but cannot start a fresh store (" + fresh.reason + ")");
    }
    const int kept = InsertRows(fresh.impl->db, rows, error);
    if (kept < 0) return InMemoryWith(rows, moved + " but cannot write its values to a fresh store (" + error + ")");
    if (kept == 0) {
      Log(moved + " and started a fresh store (no value could be read from it)");
    } else {
      Log(moved + " and started a fresh store with the " + Values(kept) + " that could still be read from it");
    }
    return PreferenceStore(std::move(fresh.impl));
  }

  static PreferenceStore NewerVersionFallback(const fs::path& file, sqlite3_int64 version) {
    Log("Preferences: the store " + file.string() + " has schema version " + std::to_string(version) +
        ", which this program does not know (it knows " + std::to_string(kSchemaVersion) + "); left it untouched; " +
        kInMemoryNote);
    PreferenceStore store = OpenInMemory();
    store.impl_->notice = "Progress can't be saved: the save file is from a newer version of the game";
    return store;
  }
};

namespace {

bool CanAccess(const fs::path& path, int mode, std::string& reason) {
  if (faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool HasBytes(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return !ec && size > 0;
}
}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept = default;
PreferenceStore::~PreferenceStore() { PlayerPrefs::ReleaseStore(this); }

PreferenceStore PreferenceStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  const int rc = sqlite3_open_v2(":memory:", &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Outcome outcome = rc == SQLITE_OK ? CreateSchema(impl->db, 0) : Failure(impl->db, rc);
  if (outcome.ok()) outcome = impl->Prepare();
  if (!outcome.ok()) {
    Log("Preferences: cannot create an in-memory store (" + outcome.message + "); nothing will be kept");
    impl = std::make_unique<Impl>();
  }
  return PreferenceStore(std::move(impl));
}

PreferenceStore PreferenceStore::Open(const std::filesystem::path& dataDirectory,
                                      std::chrono::system_clock::time_point now) {
  const auto fallBack = [](const std::string& line) {
    Log(line);
    PreferenceStore store = OpenInMemory();
    store.impl_->notice = "Progress can't be saved: the save folder can't be used";
    return store;
  };
  const std::string dir = dataDirectory.string();
  std::error_code ec;
  fs::create_directories(dataDirectory, ec);
  if (ec) {
    return fallBack("Preferences: cannot create the data directory " + dir + " (" + ec.message() + "); " +
                    kInMemoryNote);
  }
  if (!fs::is_directory(dataDirectory, ec)) {
    return fallBack("Preferences: the data directory " + dir + " is not a directory; " + kInMemoryNote);
  }
  const fs::path file = dataDirectory / kFileName;
  const std::string cannotOpen = "Preferences: cannot open the store " + file.string() + " (";
  const bool hasBytes = HasBytes(file);
  std::string dirReason;
  const bool dirWritable = CanAccess(dataDirectory, W_OK | X_OK, dirReason);
  if (!dirWritable && !hasBytes) {
    return fallBack("Preferences: cannot write to the data directory " + dir + " (" + dirReason + "); " +
                    kInMemoryNote);
  }

  std::string reason;
  std::string problem;     // what is wrong with a store that is moved aside
  std::string writeFault;  // why a store that holds values cannot be written
  Impl::Attempt attempt;
  if (PathTaken(file) && !CanAccess(file, R_OK, reason)) {
    problem = "cannot be read (" + reason + ")";
    return Impl::Replace(file, problem, std::move(attempt), now);
  }
  if (!dirWritable) {
    writeFault = "its directory cannot be written: " + dirReason;
  } else if (hasBytes && !CanAccess(file, W_OK, reason)) {
    writeFault = reason;
  } else {
    attempt = Impl::OpenFile(file);
    switch (attempt.verdict) {
      case Impl::Verdict::Ready:
        return PreferenceStore(std::move(attempt.impl));
      case Impl::Verdict::NewerVersion:
        return Impl::NewerVersionFallback(file, attempt.version);
      case Impl::Verdict::Damaged:
        problem = "is damaged (" + attempt.reason + ")";
        return Impl::Replace(file, problem, std::move(attempt), now);
      case Impl::Verdict::Unusable:
        if (!hasBytes || !IsWriteFault(attempt.rc)) {
          return fallBack(cannotOpen + attempt.reason + "); " + kInMemoryNote);
        }
        writeFault = attempt.reason;
        break;
    }
  }

  // Writing fails but the store holds values: they are read, and never moved aside for that.
  attempt.impl.reset();
  attempt = Impl::ReadFile(file);
  switch (attempt.verdict) {
    case Impl::Verdict::Ready:
      return Impl::ReadOnlyCopy(std::move(attempt), file.string() + " (" + writeFault + ")");
    case Impl::Verdict::NewerVersion:
      return Impl::NewerVersionFallback(file, attempt.version);
    case Impl::Verdict::Damaged:
      problem = "is damaged (" + attempt.reason + ")";
      return Impl::Replace(file, problem, std::move(attempt), now);
    case Impl::Verdict::Unusable:
      break;
  }
  return fallBack(cannotOpen + writeFault + "; nor read it: " + attempt.reason + "); " + kInMemoryNote);
}

PreferenceStore PreferenceStore::OpenDefault(const std::optional<std::filesystem::path>& dataDirOverride) {
  const DataDirectory directory = ResolveDataDirectory(dataDirOverride);
  if (directory.path.empty()) {
    Log("Preferences: " + directory.error + "; " + kInMemoryNote);
    PreferenceStore store = OpenInMemory();
    store.impl_->notice = "Progress can't be saved: there is no folder to keep it in";
    return store;
  }
  return Open(directory.path);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  if (!impl_ || !impl_->IsReady()) return defaultValue;
  sqlite3_stmt* stmt = impl_->selectValue;
  StatementUse use(stmt);
  if (!impl_->Find(stmt, key) || sqlite3_column_type(stmt, 0) != SQLITE_INTEGER) return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(stmt, 0);
  if (value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  if (!impl_ || !impl_->IsReady()) return;
  impl_->Write(impl_->upsertValue, key, nullptr, &value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!impl_ || !impl_->IsReady()) return std::string(defaultValue);
  sqlite3_stmt* stmt = impl_->selectValue;
  StatementUse use(stmt);
  if (!impl_->Find(stmt, key) || sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return std::string(defaultValue);
  const unsigned char* text = sqlite3_column_text(stmt, 0);
  const int size = sqlite3_column_bytes(stmt, 0);
  if (text == nullptr) {
    if (sqlite3_errcode(impl_->db) != SQLITE_NOMEM) return std::string();
    LogCallFailure("read", key, sqlite3_errmsg(impl_->db));
    return std::string(defaultValue);
  }
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!impl_ || !impl_->IsReady()) return;
  impl_->Write(impl_->upsertValue, key, &value, nullptr);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  if (!impl_ || !impl_->IsReady()) return false;
  StatementUse use(impl_->selectKey);
  return impl_->Find(impl_->selectKey, key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  if (!impl_ || !impl_->IsReady()) return;
  impl_->Write(impl_->deleteKey, key, nullptr, nullptr);
}

void PreferenceStore::DeleteAll() {
  if (!impl_ || !impl_->IsReady()) return;
  sqlite3_stmt* stmt = impl_->deleteAll;
  StatementUse use(stmt);
  if (sqlite3_step(stmt) != SQLITE_DONE) {
    Log(std::string("Preferences: cannot delete every key: ") + sqlite3_errmsg(impl_->db));
  }
}

const std::string& PreferenceStore::Notice() const {
  static const std::string none;
  return impl_ ? impl_->notice : none;
}

void PreferenceStore::Checkpoint() {
  if (!impl_ || !impl_->IsReady() || impl_->file.empty()) return;
  const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    Log(std::string("Preferences: cannot fold the journal into the store: ") + sqlite3_errmsg(impl_->db));
  }
}

bool PreferenceStore::IsInMemory() const { return !impl_ || impl_->file.empty(); }

const std::filesystem::path& PreferenceStore::FilePath() const {
  static const fs::path none;
  return impl_ ? impl_->file : none;
}

}  // namespace platform
