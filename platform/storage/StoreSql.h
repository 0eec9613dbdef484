#pragma once
// The SQLite calls that the preference store and its recovery share. Inside platform/storage
// only: nothing outside the facility sees SQLite.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::store_sql {

/// The one table of a store, exactly as this program creates it.
constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
/// The statements of the key-value store (values are bound, never written into the text).
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsertValue =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
/// Bytes a database page of a store holds. A store of a few keys fits in a handful of small
/// pages, and every commit writes at least one whole page to the write-ahead log, so small
/// pages keep the log small (SQLite's default of 4096 would make it eight times as long).
constexpr int kPageSize = 512;
/// Another process of the game holding a lock gets this long before a call at a scene load
/// (a checkpoint, a retry) gives up; calls during play never wait.
constexpr int kBusyTimeoutMilliseconds = 200;

/// What one SQL call gave: the result code, SQLite's message on failure, the OS error behind
/// an I/O failure (0 when none), and the first column of the first row, if any.
struct Outcome {
  int rc = SQLITE_OK;
  std::string message;
  int systemErrno = 0;
  std::string text;
  sqlite3_int64 number = 0;

  bool ok() const { return rc == SQLITE_OK; }
};

/// The outcome of a failed call `rc` on `db` (null: no connection).
Outcome Failure(sqlite3* db, int rc);
/// Runs `sql` (fixed text, no values in it) and keeps the first column of its first row.
Outcome Run(sqlite3* db, const char* sql);

/// Binds a key or text with its explicit length, so NUL bytes and invalid UTF-8 pass through
/// unchanged. Never a null pointer: SQLite binds that as NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text);

/// A statement prepared for the length of a scope (null when it did not prepare).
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

/// An open database, closed when the object goes.
class Connection {
 public:
  Connection() = default;
  ~Connection() { sqlite3_close_v2(db_); }
  Connection(Connection&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      sqlite3_close_v2(db_);
      db_ = other.db_;
      other.db_ = nullptr;
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* get() const { return db_; }
  /// Where `sqlite3_open_v2` puts the new connection.
  sqlite3** out() { return &db_; }
  /// Closes the database now.
  void Close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

/// The store's file as an SQLite URI, each byte of the path outside the unreserved set
/// percent-encoded, so that no character of a path (a '?', a '#', a '%', or a path that itself
/// starts with "file:") changes which file SQLite opens or how. `query` adds parameters.
std::string FileUri(const std::filesystem::path& file, std::string_view query);

/// Creates the prefs table when it is missing and sets the schema version; one transaction.
/// `version` is the schema version found in the file.
Outcome CreateSchema(sqlite3* db, sqlite3_int64 version);

/// What went wrong with a call, in words a player understands ("the disk is full", "is a
/// directory", "another program is using it"), from SQLite's result `rc` and the OS error
/// behind it.
std::string PlainReason(int rc, int systemErrno);
/// `PlainReason` of a failed outcome.
inline std::string PlainReason(const Outcome& outcome) { return PlainReason(outcome.rc, outcome.systemErrno); }

/// True for a full disk: SQLite's own code, or an I/O error whose cause is no space left.
bool IsFull(int rc, int systemErrno);

/// "1 value", "7 values".
std::string Values(int count);

}  // namespace platform::store_sql
