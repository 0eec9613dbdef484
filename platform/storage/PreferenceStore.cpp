#include "platform/storage/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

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

constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kCountPrefsTables = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* kSelectValue = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertValue =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectKey = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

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

// The first bytes of a store file, read without SQLite so that a file which is not a database,
// or a store of a newer program, is recognised before SQLite could touch it or its companions.
struct FileHeader {
  bool empty = true;                    // missing or zero bytes: SQLite starts a new database there
  bool database = false;                // starts with the SQLite magic text
  std::optional<std::int32_t> version;  // PRAGMA user_version (bytes 60..63, big-endian)
};

FileHeader ReadHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 100> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  const std::streamsize size = in.gcount();
  FileHeader header;
  header.empty = size <= 0;
  header.database = size >= 16 && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0;
  if (header.database && size >= 64) {
    const std::uint32_t raw = (std::uint32_t{bytes[60]} << 24) | (std::uint32_t{bytes[61]} << 16) |
                              (std::uint32_t{bytes[62]} << 8) | std::uint32_t{bytes[63]};
    header.version = static_cast<std::int32_t>(raw);
  }
  return header;
}

bool IsKnownVersion(sqlite3_int64 version) { return version == 0 || version == PreferenceStore::kSchemaVersion; }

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
}  // namespace

struct PreferenceStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* selectValue = nullptr;
  sqlite3_stmt* upsertValue = nullptr;
  sqlite3_stmt* selectKey = nullptr;
  sqlite3_stmt* deleteKey = nullptr;
  sqlite3_stmt* deleteAll = nullptr;
  fs::path file;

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
    sqlite3_int64 version = 0;
    std::unique_ptr<Impl> impl;
  };

  static Attempt Give(Attempt attempt, Verdict verdict, std::string reason) {
    attempt.verdict = verdict;
    attempt.reason = std::move(reason);
    return attempt;
  }

  static Attempt Give(Attempt attempt, const Outcome& failure) {
    return Give(std::move(attempt), IsDamage(failure.rc) ? Verdict::Damaged : Verdict::Unusable, failure.message);
  }

  // The statements did not prepare on a sound file: its prefs table is not one this program made
  // (SQLITE_ERROR), or SQLite could not read the schema.
  static Attempt GiveUnprepared(Attempt attempt, const Outcome& failure) {
    const bool foreign = (failure.rc & 0xff) == SQLITE_ERROR;
    return Give(std::move(attempt), foreign ? Verdict::Damaged : Verdict::Unusable,
                foreign ? "unexpected prefs table: " + failure.message : failure.message);
  }

  // Opens `file` and checks it, in an order that never writes to a store this program must not
  // change: the header first (not a database, a newer schema), then SQLite's schema version,
  // integrity and the shape of an existing prefs table, and only then the journal mode and the
  // table itself.
  static Attempt OpenFile(const fs::path& file) {
    Attempt attempt;
    attempt.impl = std::make_unique<Impl>();
    attempt.impl->file = file;
    const FileHeader header = ReadHeader(file);
    if (!header.empty && !header.database) return Give(std::move(attempt), Verdict::Damaged, "file is not a database");
    if (header.version && !IsKnownVersion(*header.version)) {
      attempt.version = *header.version;
      return Give(std::move(attempt), Verdict::NewerVersion, "");
    }
    sqlite3*& db = attempt.impl->db;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Give(std::move(attempt), Failure(db, rc));
    // Until the file is known to be sound and ours, closing must not fold a WAL into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);

    const Outcome version = Run(db, "PRAGMA user_version");
    if (!version.ok()) return Give(std::move(attempt), version);
    attempt.version = version.number;
    if (!IsKnownVersion(version.number)) return Give(std::move(attempt), Verdict::NewerVersion, "");

    const Outcome check = Run(db, "PRAGMA integrity_check(1)");
    if (!check.ok()) return Give(std::move(attempt), check);
    if (check.text != "ok") return Give(std::move(attempt), Verdict::Damaged, "integrity check: " + check.text);

    // A prefs table that this program did not make is found before anything is written.
    const Outcome exists = Run(db, kCountPrefsTables);
    if (!exists.ok()) return Give(std::move(attempt), exists);
    if (exists.number > 0) {
      const Outcome prepared = attempt.impl->Prepare();
      if (!prepared.ok()) return GiveUnprepared(std::move(attempt), prepared);
    }

    const Outcome journal = Run(db, "PRAGMA journal_mode = WAL");
    if (!journal.ok()) return Give(std::move(attempt), journal);
    if (journal.text != "wal") {
      return Give(std::move(attempt), Verdict::Unusable, "cannot switch to a WAL journal (still " + journal.text + ")");
    }
    const Outcome synchronous = Run(db, "PRAGMA synchronous = NORMAL");
    if (!synchronous.ok()) return Give(std::move(attempt), synchronous);

    const Outcome schema = CreateSchema(db, version.number);
    if (!schema.ok()) return Give(std::move(attempt), schema);
    const Outcome prepared = attempt.impl->Prepare();
    if (!prepared.ok()) return GiveUnprepared(std::move(attempt), prepared);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.verdict = Verdict::Ready;
    return attempt;
  }
};

namespace {

bool CanAccess(const fs::path& path, int mode, std::string& reason) {
  if (faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return true;
  reason = std::strerror(errno);
  return false;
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
    return OpenInMemory();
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
  std::string reason;
  if (!CanAccess(dataDirectory, W_OK | X_OK, reason)) {
    return fallBack("Preferences: cannot write to the data directory " + dir + " (" + reason + "); " + kInMemoryNote);
  }
  const fs::path file = dataDirectory / kFileName;

  // What is wrong with the file, when it has to be moved aside.
  std::string problem;
  if (PathTaken(file) && !CanAccess(file, R_OK | W_OK, reason)) {
    problem = "cannot be read and written (" + reason + ")";
  } else {
    Impl::Attempt first = Impl::OpenFile(file);
    switch (first.verdict) {
      case Impl::Verdict::Ready:
        return PreferenceStore(std::move(first.impl));
      case Impl::Verdict::NewerVersion:
        first.impl.reset();
        return fallBack("Preferences: the store " + file.string() + " has schema version " +
                        std::to_string(first.version) + ", which this program does not know (it knows " +
                        std::to_string(kSchemaVersion) + "); left it untouched; " + kInMemoryNote);
      case Impl::Verdict::Unusable:
        first.impl.reset();
        return fallBack("Preferences: cannot open the store " + file.string() + " (" + first.reason + "); " +
                        kInMemoryNote);
      case Impl::Verdict::Damaged:
        problem = "is damaged (" + first.reason + ")";
        break;
    }
  }  // the damaged file is closed here, before it is renamed

  const std::string damaged = "Preferences: the store " + file.string() + " " + problem;
  std::string error;
  const fs::path aside = MoveAside(file, now, error);
  if (aside.empty()) return fallBack(damaged + " and cannot be moved aside (" + error + "); " + kInMemoryNote);
  Impl::Attempt fresh = Impl::OpenFile(file);
  if (fresh.verdict != Impl::Verdict::Ready) {
    return fallBack(damaged + "; moved it to " + aside.string() + " but cannot start a fresh store (" + fresh.reason +
                    "); " + kInMemoryNote);
  }
  Log(damaged + "; moved it to " + aside.string() + " and started a fresh store");
  return PreferenceStore(std::move(fresh.impl));
}

PreferenceStore PreferenceStore::OpenDefault(const std::optional<std::filesystem::path>& dataDirOverride) {
  const DataDirectory directory = ResolveDataDirectory(dataDirOverride);
  if (directory.path.empty()) {
    Log("Preferences: " + directory.error + "; " + kInMemoryNote);
    return OpenInMemory();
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

bool PreferenceStore::IsInMemory() const { return !impl_ || impl_->file.empty(); }

const std::filesystem::path& PreferenceStore::FilePath() const {
  static const fs::path none;
  return impl_ ? impl_->file : none;
}

}  // namespace platform
