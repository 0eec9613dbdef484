#include "platform/storage/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <map>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/StoreRecovery.h"
#include "platform/storage/StoreSql.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using store_sql::Failure;
using store_sql::Outcome;
using store_sql::PlainReason;
using store_sql::Run;
using store_sql::Values;

// A commit that changes nothing: the version the store already has.
constexpr const char* kRestartLog = "PRAGMA user_version = 1";
constexpr const char* kInMemoryNote = "using an in-memory store, nothing will be saved";
constexpr const char* kKeptNote = "progress is kept until it can be written";

// The log file is cut back to this size when it starts over after a checkpoint.
constexpr int kLogSizeLimitBytes = 64 * 1024;
// A log this long (about 8 MB of 512-byte pages) is folded in at once: play never writes that
// much between two scene loads, but nothing else bounds a session that never loads one.
constexpr int kLongestLogPages = 16384;

// A fault that stops writing but may leave reading possible: a file or medium that can only be
// read, a full disk, a file that cannot be opened for writing, an I/O error. Not a lock held by
// another process and not damage.
bool IsWriteFault(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
         primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_AUTH;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The notice for a store whose writes fail with `rc` (and the OS error `systemErrno`).
std::string NoticeFor(int rc, int systemErrno) {
  if (store_sql::IsFull(rc, systemErrno)) return "The disk is full; progress is kept until there is space";
  const std::string head = "Progress can't be saved: ";
  if (systemErrno == EACCES || systemErrno == EPERM || (rc & 0xff) == SQLITE_PERM || (rc & 0xff) == SQLITE_AUTH) {
    return head + "no permission to write the save file";
  }
  if (systemErrno == EROFS) return head + "the disk is read-only";
  if ((rc & 0xff) == SQLITE_READONLY) return head + "the save file is read-only";
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return head + "another program is using the save file";
  if ((rc & 0xff) == SQLITE_IOERR) return head + "the disk reported an error";
  if (IsDamage(rc)) return head + "the save file is damaged";
  return head + "the save file can't be written";
}

// The notice for a data directory that cannot be written for the OS error `error`.
std::string FolderNotice(int error) {
  if (error == EROFS) return "Progress can't be saved: the disk is read-only";
  return "Progress can't be saved: no permission to write the save folder";
}

bool CanAccess(const fs::path& path, int mode, int& error) {
  if (faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return true;
  error = errno;
  return false;
}

bool HasBytes(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return !ec && size > 0;
}

bool PathTaken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Bytes of a write-ahead log of `frames` frames: its header, then each page with its frame
// header.
constexpr std::uint64_t LogBytes(int frames) {
  return 32 + static_cast<std::uint64_t>(frames) * (store_sql::kPageSize + 24);
}

// Folds the log in as soon as it grows past `kLongestLogPages` (it replaces SQLite's automatic
// checkpoints, which would run inside a write during play), and notes the longest log.
int OnLogGrown(void* measures, sqlite3* db, const char* schema, int pages) {
  auto& m = *static_cast<PreferenceStore::Measures*>(measures);
  m.largestLogBytes = std::max(m.largestLogBytes, LogBytes(pages));
  if (pages >= kLongestLogPages) sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Notes a write that took `micros`.
void NoteWrite(PreferenceStore::Measures& m, double micros) {
  const std::size_t last = m.writeMicroseconds.size() - 1;
  const auto bucket = micros >= static_cast<double>(last) ? last : static_cast<std::size_t>(micros);
  ++m.writeMicroseconds[bucket];
  ++m.writes;
  m.longestWriteMicroseconds = std::max(m.longestWriteMicroseconds, micros);
}

}  // namespace

struct PreferenceStore::Impl {
  // A value as stored: an integer, a text, or a kind this program does not write (read as the
  // default, kept as it is).
  struct Value {
    enum class Kind { Int, Text, Other };
    Kind kind = Kind::Other;
    sqlite3_int64 number = 0;
    std::string text;
  };

  // Every key of the store as the game sees it: the file's values read at open, then each write.
  std::map<std::string, Value, std::less<>> values;
  // Writes that have not reached the disk: the latest value of each key (none: deleted), after
  // deleting every key when `unsavedDeleteAll`.
  std::map<std::string, std::optional<Value>, std::less<>> unsaved;
  bool unsavedDeleteAll = false;

  // The store file, open and writable; none while the store is held in memory.
  store_sql::Connection db;
  sqlite3_stmt* upsertValue = nullptr;
  sqlite3_stmt* deleteKey = nullptr;
  sqlite3_stmt* deleteAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  // Where the values belong; empty for a store in memory on purpose or for good.
  fs::path file;
  // Held in memory, `Checkpoint` tries the file again (its values are known, or it had none).
  bool retryFile = false;
  // Why progress can't be saved, in the player's words; empty while it can.
  std::string notice;
  // A write failed and nothing has been saved since (one log line a spell).
  bool failing = false;
  // The reason of the last checkpoint that failed, so a repeat is not logged again.
  std::string checkpointFailure;
  Measures measures;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() { Finalize(); }

  void Finalize() {
    for (sqlite3_stmt** stmt : {&upsertValue, &deleteKey, &deleteAll, &begin, &commit}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
  }

  bool live() const { return db.get() != nullptr; }

  // Prepares the statements of the store's writes on `db`.
  Outcome Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {{&upsertValue, store_sql::kUpsertValue},
                                                                 {&deleteKey, store_sql::kDeleteKey},
                                                                 {&deleteAll, store_sql::kDeleteAll},
                                                                 {&begin, "BEGIN IMMEDIATE"},
                                                                 {&commit, "COMMIT"}};
    for (const auto& [stmt, sql] : statements) {
      const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (rc != SQLITE_OK) return Failure(db.get(), rc);
    }
    return {};
  }

  // Takes the rows read from a store as the values the game sees.
  void TakeRows(const StoredRows& rows) {
    for (const StoredRow& row : rows) {
      if (sqlite3_value_type(row.key.get()) != SQLITE_TEXT) continue;  // no call can name it
      const auto* key = static_cast<const char*>(sqlite3_value_blob(row.key.get()));
      std::string name(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_value_bytes(row.key.get())));
      Value value;
      switch (sqlite3_value_type(row.value.get())) {
        case SQLITE_INTEGER:
          value.kind = Value::Kind::Int;
          value.number = sqlite3_value_int64(row.value.get());
          break;
        case SQLITE_TEXT: {
          value.kind = Value::Kind::Text;
          const auto* text = static_cast<const char*>(sqlite3_value_blob(row.value.get()));
          value.text.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(row.value.get())));
          break;
        }
        default:
          break;
      }
      values.emplace(std::move(name), std::move(value));
    }
  }

  // Every row of the open store, as the values the game sees.
  Outcome LoadValues() {
    store_sql::Statement all(db.get(), store_sql::kSelectAll);
    if (all.get() == nullptr) return Failure(db.get(), sqlite3_errcode(db.get()));
    StoredRows rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      rows.push_back({ValuePtr(sqlite3_value_dup(sqlite3_column_value(all.get(), 0))),
                      ValuePtr(sqlite3_value_dup(sqlite3_column_value(all.get(), 1)))});
      if (rows.back().key == nullptr || rows.back().value == nullptr) return Failure(db.get(), SQLITE_NOMEM);
    }
    if (rc != SQLITE_DONE) return Failure(db.get(), rc);
    values.clear();
    TakeRows(rows);
    return {};
  }

  // How the store keeps its journal: the one place that chooses it. A write-ahead log beside
  // the database, synchronous NORMAL (a commit is a write to the log, no sync; a power cut may
  // lose the last writes but never corrupts the store), no automatic checkpoints (they would
  // run inside a write during play; `Checkpoint` runs them at scene loads, pauses and quits),
  // and the log cut back to `kLogSizeLimitBytes` when it starts over. A store made with larger
  // pages is rewritten once with pages of `kPageSize` bytes first (a rollback journal meanwhile,
  // so a kill during the rewrite leaves the old store). The table and version are already in:
  // a -wal journal of this game always holds its own store.
  static Outcome UseJournal(sqlite3* db, const fs::path& file, Measures& measures) {
    const Outcome pageSize = Run(db, "PRAGMA page_size");
    if (pageSize.ok() && pageSize.number != store_sql::kPageSize) {
      const std::string size = std::to_string(store_sql::kPageSize);
      Outcome step = Run(db, "PRAGMA journal_mode = DELETE");
      if (step.ok() && step.text != "delete") step = Failure(nullptr, SQLITE_BUSY);
      if (step.ok()) step = Run(db, ("PRAGMA page_size = " + size).c_str());
      if (step.ok()) step = Run(db, "VACUUM");
      if (!step.ok()) {
        LogWarning("Preferences: the store " + file.string() + " keeps its pages of " + std::to_string(pageSize.number) +
            " bytes for now (" + PlainReason(step) + ")");
      }
    }
#if defined(__EMSCRIPTEN__)
    // The browser copies the data directory to the page's IndexedDB after each commit: the
    // store must be whole in its one file then, with no log of another moment beside it (and a
    // WAL's shared-memory index has nowhere to live there). A rollback journal is gone at the
    // end of every commit.
    (void)measures;
    const Outcome rollback = Run(db, "PRAGMA journal_mode = DELETE");
    if (!rollback.ok()) return rollback;
    if (rollback.text != "delete") {
      Outcome refused = Failure(nullptr, SQLITE_CANTOPEN);
      refused.message = "cannot switch to a rollback journal (still " + rollback.text + ")";
      return refused;
    }
    return Run(db, "PRAGMA synchronous = NORMAL");
#endif
    const Outcome mode = Run(db, "PRAGMA journal_mode = WAL");
    if (!mode.ok()) return mode;
    if (mode.text != "wal") {
      Outcome refused = Failure(nullptr, SQLITE_CANTOPEN);
      refused.message = "cannot switch to a WAL journal (still " + mode.text + ")";
      return refused;
    }
    for (const std::string& pragma :
         {std::string("PRAGMA synchronous = NORMAL"), "PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimitBytes)}) {
      const Outcome set = Run(db, pragma.c_str());
      if (!set.ok()) return set;
    }
    sqlite3_wal_hook(db, &OnLogGrown, &measures);
    return {};
  }

  // Makes an examined, sound store the live one: its table, journal, statements and values.
  Outcome MakeLive(ExaminedStore examined) {
    db = std::move(examined.db);
    sqlite3* handle = db.get();
    // A new database takes small pages from its first write on (an older one is rewritten by
    // UseJournal).
    Outcome step = Run(handle, ("PRAGMA page_size = " + std::to_string(store_sql::kPageSize)).c_str());
    if (step.ok()) step = store_sql::CreateSchema(handle, examined.version);
    if (step.ok()) step = UseJournal(handle, file, measures);
    if (step.ok()) step = Prepare();
    if (step.ok()) step = LoadValues();
    if (!step.ok()) {
      Finalize();
      db.Close();
      return step;
    }
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_extended_result_codes(handle, 1);
    // The first commit of a session starts the log afresh, which syncs its header: made here,
    // at the start, rather than by the game's first write. A failure (a full disk) is the next
    // write's to meet. A rollback journal has no log to start.
    if (Run(handle, "PRAGMA journal_mode").text == "wal") Run(handle, kRestartLog);
    // A write during play never waits for another process; what it cannot write now is kept.
    sqlite3_busy_timeout(handle, 0);
    return {};
  }

  // Runs one prepared write: `key` and, unless it is a deletion, `value`.
  int Step(sqlite3_stmt* stmt, std::string_view key, const Value* value) {
    const bool keyed = stmt == upsertValue || stmt == deleteKey;
    int rc = keyed ? store_sql::BindText(stmt, 1, key) : SQLITE_OK;
    if (rc == SQLITE_OK && value != nullptr) {
      rc = value->kind == Value::Kind::Int ? sqlite3_bind_int64(stmt, 2, value->number)
                                           : store_sql::BindText(stmt, 2, value->text);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int StepWrite(std::string_view key, const std::optional<Value>& value) {
    return value ? Step(upsertValue, key, &*value) : Step(deleteKey, key, nullptr);
  }

  // Writes every unsaved value in one transaction; on failure nothing of it is written and
  // everything stays unsaved.
  int Flush() {
    int rc = Step(begin, {}, nullptr);
    if (rc == SQLITE_OK && unsavedDeleteAll) rc = Step(deleteAll, {}, nullptr);
    for (auto it = unsaved.begin(); rc == SQLITE_OK && it != unsaved.end(); ++it) rc = StepWrite(it->first, it->second);
    if (rc == SQLITE_OK) rc = Step(commit, {}, nullptr);
    if (rc != SQLITE_OK) {
      if (sqlite3_get_autocommit(db.get()) == 0) Run(db.get(), "ROLLBACK");
      return rc;
    }
    const int count = static_cast<int>(unsaved.size());
    unsaved.clear();
    unsavedDeleteAll = false;
    Saved(count);
    return SQLITE_OK;
  }

  // A write did not reach the disk: said once, until something is saved again.
  void Failed(int rc) {
    const int systemErrno = sqlite3_system_errno(db.get());
    if (failing) return;
    failing = true;
    notice = NoticeFor(rc, systemErrno);
    LogWarning("Preferences: cannot write to the store " + file.string() + " (" + PlainReason(rc, systemErrno) + "); " +
        kKeptNote);
  }

  void Saved(int count) {
    if (!failing) return;
    failing = false;
    notice.clear();
    Log("Preferences: wrote the " + Values(count) + " kept while the store " + file.string() + " could not be written");
  }

  // Records a write (`value` none: a deletion) and writes it.
  void Write(std::string_view key, std::optional<Value> value) {
    const Clock::time_point start = Clock::now();
    WriteNow(key, std::move(value));
    NoteWrite(measures, MicrosecondsSince(start));
  }

  void WriteNow(std::string_view key, std::optional<Value> value) {
    if (value) {
      values.insert_or_assign(std::string(key), *value);
    } else if (const auto it = values.find(key); it != values.end()) {
      values.erase(it);
    }
    if (file.empty()) return;  // in memory for good
    if (live() && unsaved.empty() && !unsavedDeleteAll) {
      const int rc = StepWrite(key, value);
      if (rc == SQLITE_OK) return;
      unsaved.insert_or_assign(std::string(key), std::move(value));
      Failed(rc);
      return;
    }
    unsaved.insert_or_assign(std::string(key), std::move(value));
    if (!live()) return;
    const int rc = Flush();
    if (rc != SQLITE_OK) Failed(rc);
  }

  void WriteDeleteAll() {
    const Clock::time_point start = Clock::now();
    DeleteAllNow();
    NoteWrite(measures, MicrosecondsSince(start));
  }

  void DeleteAllNow() {
    values.clear();
    if (file.empty()) return;
    unsaved.clear();
    unsavedDeleteAll = true;
    if (!live()) return;
    const int rc = Flush();
    if (rc != SQLITE_OK) Failed(rc);
  }

  // Held in memory: opens the file again and, when it can be written now, writes what was kept.
  void RetryFile() {
    // As at open: a directory or file this process may not write stays alone, even where
    // SQLite could still write through the journal files already there.
    int error = 0;
    if (!CanAccess(file.parent_path(), W_OK | X_OK, error) || (PathTaken(file) && !CanAccess(file, W_OK, error))) return;
    ExaminedStore examined = StoreRecovery::Examine(file);
    if (examined.verdict != StoreVerdict::Ready) return;
    // The values the game sees are this session's; the file takes what changed since.
    auto session = std::move(values);
    if (!MakeLive(std::move(examined)).ok()) {
      values = std::move(session);
      return;
    }
    values = std::move(session);
    const int count = static_cast<int>(unsaved.size());
    if (Flush() != SQLITE_OK) {
      failing = false;
      Failed(sqlite3_errcode(db.get()));
      return;
    }
    notice.clear();
    failing = false;
    Log("Preferences: the store " + file.string() + " can be written again; wrote the " + Values(count) +
        " kept meanwhile");
  }

  // An in-memory store holding `rows` and showing `notice`; with `retry`, `file` is tried again
  // at each checkpoint.
  static std::unique_ptr<Impl> Held(const fs::path& file, const StoredRows& rows, std::string notice, bool retry) {
    auto impl = std::make_unique<Impl>();
    impl->TakeRows(rows);
    impl->notice = std::move(notice);
    if (retry) {
      impl->file = file;
      impl->retryFile = true;
    }
    return impl;
  }

  void Checkpoint() {
    if (file.empty()) return;
    if (!live()) {
      if (retryFile) RetryFile();
      return;
    }
    sqlite3* handle = db.get();
    const Clock::time_point start = Clock::now();
    sqlite3_busy_timeout(handle, store_sql::kBusyTimeoutMilliseconds);
    if (!unsaved.empty() || unsavedDeleteAll) Flush();
    int logFrames = 0;
    int folded = 0;
    const int rc = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
    // A log folded in whole starts over at the next commit, which syncs the log's new header
    // (and cuts the file back to its limit): that commit is made here, so the first write of
    // play does not wait for the disk. The version written is the one the store has.
    static_assert(kSchemaVersion == 1, "kRestartLog writes the schema version");
    if (rc == SQLITE_OK && logFrames > 0 && folded == logFrames) Run(handle, kRestartLog);
    sqlite3_busy_timeout(handle, 0);
    const double micros = MicrosecondsSince(start);
    ++measures.checkpoints;
    measures.checkpointMicroseconds += micros;
    measures.longestCheckpointMicroseconds = std::max(measures.longestCheckpointMicroseconds, micros);
    // Busy: another process reads or writes the store; its frames are folded in next time.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
      checkpointFailure.clear();
      return;
    }
    const std::string reason = PlainReason(rc, sqlite3_system_errno(handle));
    if (reason == checkpointFailure) return;
    checkpointFailure = reason;
    LogWarning("Preferences: cannot fold the log of the store " + file.string() + " into it (" + reason +
        "); its writes stay in the log");
  }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept = default;

PreferenceStore::~PreferenceStore() {
  PlayerPrefs::ReleaseStore(this);
  if (impl_ && impl_->live() && (!impl_->unsaved.empty() || impl_->unsavedDeleteAll)) {
    sqlite3_busy_timeout(impl_->db.get(), store_sql::kBusyTimeoutMilliseconds);
    impl_->Flush();
  }
}

PreferenceStore PreferenceStore::OpenInMemory() { return PreferenceStore(std::make_unique<Impl>()); }

PreferenceStore PreferenceStore::Open(const std::filesystem::path& dataDirectory,
                                      std::chrono::system_clock::time_point now, RecoveryFault fault) {
  const fs::path file = dataDirectory / kFileName;
  const std::string where = file.string();
  // A store in memory, with `rows` when given; `retry`: the file is tried again at checkpoints.
  const auto held = [&](const std::string& line, std::string notice, bool retry, const StoredRows& rows = {}) {
    LogWarning(line);
    return PreferenceStore(Impl::Held(file, rows, std::move(notice), retry));
  };
  const std::string cannot = "Progress can't be saved: ";

  const std::string dir = dataDirectory.string();
  std::error_code ec;
  fs::create_directories(dataDirectory, ec);
  if (ec) {
    return held("Preferences: cannot create the data directory " + dir + " (" + PlainReason(SQLITE_OK, ec.value()) +
                    "); " + kInMemoryNote,
                cannot + "the save folder can't be made", false);
  }
  if (!fs::is_directory(dataDirectory, ec)) {
    return held("Preferences: the data directory " + dir + " is not a directory; " + kInMemoryNote,
                cannot + "the save folder is not a folder", false);
  }

  // A replacement of a damaged store that a kill cut short is finished before anything else.
  const StoreRecovery::Finish finish = StoreRecovery::FinishSwap(file, now);
  if (finish.blocked) {
    // The copy of the damaged store's values waits beside it: shown, nothing saved.
    ExaminedStore copy = StoreRecovery::ExamineToRead(file.string() + StoreRecovery::kNewSuffix);
    const StoredRows rows = copy.db.get() != nullptr ? StoreRecovery::ReadRows(copy.db.get()) : StoredRows{};
    return held(finish.line + "; " + kInMemoryNote, cannot + "the save file can't be written", false, rows);
  }
  if (!finish.line.empty()) LogWarning(finish.line);

  // Moves the damaged store aside and starts a fresh one holding what can still be read.
  // `readable`: the path may be opened to read (a named pipe would block the start).
  const auto replace = [&](const std::string& problem, ExaminedStore examined, bool readable = true) {
    const StoredRows rows = readable ? StoreRecovery::ReadBack(file, examined) : StoredRows{};
    examined.db.Close();  // the damaged file is closed before it is renamed
    const std::string damaged = "Preferences: the store " + where + " " + problem;
    const StoreRecovery::Replacement swap = StoreRecovery::Replace(file, rows, now, fault);
    if (swap.result == StoreRecovery::Replacement::Result::Stopped) return OpenInMemory();  // a test's killed process
    const std::string shown = rows.empty() ? std::string("; ") + kInMemoryNote
                                              : "; using an in-memory store with the " +
                                                    Values(static_cast<int>(rows.size())) +
                                                    " that could still be read, nothing will be saved";
    const std::string replaceNotice = cannot + "the save file is damaged and can't be replaced";
    if (swap.result == StoreRecovery::Replacement::Result::Failed) {
      return held(damaged + " and " + swap.failure + shown, replaceNotice, false, rows);
    }
    const std::string moved = damaged + "; moved it to " + swap.aside.string();
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    ExaminedStore fresh = StoreRecovery::Examine(file);
    const Outcome live = fresh.verdict == StoreVerdict::Ready ? impl->MakeLive(std::move(fresh)) : Failure(nullptr, fresh.rc);
    if (!live.ok()) {
      return held(moved + " but cannot open the fresh store (" +
                      (fresh.reason.empty() ? PlainReason(live) : fresh.reason) + ")" + shown,
                  replaceNotice, false, rows);
    }
    LogWarning(moved + (swap.kept == 0 ? " and started a fresh store (no value could be read from it)"
                                : " and started a fresh store with the " + Values(swap.kept) +
                                      " that could still be read from it"));
    return PreferenceStore(std::move(impl));
  };

  if (const std::string notAFile = StoreRecovery::NotAFile(file); !notAFile.empty()) {
    return replace(notAFile, ExaminedStore{}, false);
  }
  const bool hasBytes = HasBytes(file);
  int dirError = 0;
  const bool dirWritable = CanAccess(dataDirectory, W_OK | X_OK, dirError);
  if (!dirWritable && !hasBytes) {
    return held("Preferences: cannot write to the data directory " + dir + " (" + PlainReason(SQLITE_OK, dirError) +
                    "); " + kKeptNote,
                FolderNotice(dirError), true);
  }
  int fileError = 0;
  if (PathTaken(file) && !CanAccess(file, R_OK, fileError)) {
    return held("Preferences: cannot read the store " + where + " (" + PlainReason(SQLITE_OK, fileError) +
                    "); left it untouched; " + kInMemoryNote,
                cannot + "no permission to read the save file", false);
  }

  std::string writeFault;   // why a store that holds values cannot be written
  std::string writeNotice;  // and what the player is told
  const auto newer = [&](sqlite3_int64 version) {
    return held("Preferences: the store " + where + " has schema version " + std::to_string(version) +
                    ", which this program does not know (it knows " + std::to_string(kSchemaVersion) +
                    "); left it untouched; " + kInMemoryNote,
                cannot + "the save file is from a newer version of the game", false);
  };
  if (!dirWritable) {
    writeFault = "its directory cannot be written: " + PlainReason(SQLITE_OK, dirError);
    writeNotice = FolderNotice(dirError);
  } else if (hasBytes && !CanAccess(file, W_OK, fileError)) {
    writeFault = PlainReason(SQLITE_OK, fileError);
    writeNotice = NoticeFor(SQLITE_CANTOPEN, fileError);
  } else {
    ExaminedStore examined = StoreRecovery::Examine(file);
    switch (examined.verdict) {
      case StoreVerdict::Ready: {
        auto impl = std::make_unique<Impl>();
        impl->file = file;
        const Outcome live = impl->MakeLive(std::move(examined));
        if (live.ok()) return PreferenceStore(std::move(impl));
        if (IsDamage(live.rc)) return replace("is damaged (" + live.message + ")", ExaminedStore{});
        examined.rc = live.rc;
        examined.systemErrno = live.systemErrno;
        examined.reason = live.message.rfind("cannot switch", 0) == 0 ? live.message : PlainReason(live);
        [[fallthrough]];
      }
      case StoreVerdict::Unusable:
        if (!IsWriteFault(examined.rc)) {
          return held("Preferences: cannot open the store " + where + " (" + examined.reason + "); " + kInMemoryNote,
                      NoticeFor(examined.rc, examined.systemErrno), false);
        }
        if (!hasBytes) {
          return held("Preferences: cannot open the store " + where + " (" + examined.reason + "); " + kKeptNote,
                      NoticeFor(examined.rc, examined.systemErrno), true);
        }
        writeFault = examined.reason;
        writeNotice = NoticeFor(examined.rc, examined.systemErrno);
        break;
      case StoreVerdict::NewerVersion:
        return newer(examined.version);
      case StoreVerdict::Damaged: {
        const std::string problem = "is damaged (" + examined.reason + ")";
        return replace(problem, std::move(examined));
      }
    }
  }

  // Writing fails but the store holds values: they are read, and never moved aside for that.
  ExaminedStore readable = StoreRecovery::ExamineToRead(file);
  switch (readable.verdict) {
    case StoreVerdict::Ready: {
      const StoredRows rows = StoreRecovery::ReadRows(readable.db.get());
      readable.db.Close();
      const int count = static_cast<int>(rows.size());
      return held("Preferences: cannot write to the store " + where + " (" + writeFault + "); " +
                      (count > 0 ? "showing its " + Values(count) + ", " : std::string()) + kKeptNote,
                  writeNotice, true, rows);
    }
    case StoreVerdict::NewerVersion:
      return newer(readable.version);
    case StoreVerdict::Damaged: {
      const std::string problem = "is damaged (" + readable.reason + ")";
      return replace(problem, std::move(readable));
    }
    case StoreVerdict::Unusable:
      break;
  }
  return held("Preferences: cannot open the store " + where + " (" + writeFault + "; nor read it: " + readable.reason +
                  "); " + kInMemoryNote,
              writeNotice, false);
}

PreferenceStore PreferenceStore::OpenDefault(const std::optional<std::filesystem::path>& dataDirOverride) {
  const DataDirectory directory = ResolveDataDirectory(dataDirOverride);
  if (directory.path.empty()) {
    LogWarning("Preferences: " + directory.error + "; " + kInMemoryNote);
    auto impl = std::make_unique<Impl>();
    impl->notice = "Progress can't be saved: there is no folder to keep it in";
    return PreferenceStore(std::move(impl));
  }
  return Open(directory.path);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  if (!impl_) return defaultValue;
  const auto it = impl_->values.find(key);
  if (it == impl_->values.end() || it->second.kind != Impl::Value::Kind::Int) return defaultValue;
  const sqlite3_int64 value = it->second.number;
  if (value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  if (!impl_) return;
  Impl::Value stored;
  stored.kind = Impl::Value::Kind::Int;
  stored.number = value;
  impl_->Write(key, std::move(stored));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!impl_) return std::string(defaultValue);
  const auto it = impl_->values.find(key);
  if (it == impl_->values.end() || it->second.kind != Impl::Value::Kind::Text) return std::string(defaultValue);
  return it->second.text;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!impl_) return;
  Impl::Value stored;
  stored.kind = Impl::Value::Kind::Text;
  stored.text.assign(value.data() != nullptr ? value.data() : "", value.size());
  impl_->Write(key, std::move(stored));
}

bool PreferenceStore::HasKey(std::string_view key) const { return impl_ && impl_->values.find(key) != impl_->values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  if (!impl_) return;
  impl_->Write(key, std::nullopt);
}

void PreferenceStore::DeleteAll() {
  if (impl_) impl_->WriteDeleteAll();
}

void PreferenceStore::Checkpoint() {
  if (impl_) impl_->Checkpoint();
}

const PreferenceStore::Measures& PreferenceStore::measures() const {
  static const Measures none;
  return impl_ ? impl_->measures : none;
}

const std::string& PreferenceStore::Notice() const {
  static const std::string none;
  return impl_ ? impl_->notice : none;
}

bool PreferenceStore::HasUnsavedWrites() const {
  return impl_ && !impl_->file.empty() && (!impl_->unsaved.empty() || impl_->unsavedDeleteAll);
}

bool PreferenceStore::IsInMemory() const { return !impl_ || !impl_->live(); }

const std::filesystem::path& PreferenceStore::FilePath() const {
  static const fs::path none;
  return impl_ && impl_->live() ? impl_->file : none;
}

}  // namespace platform
