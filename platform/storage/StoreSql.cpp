/*
 * Wraps single SQLite calls so that their result, message and OS error come back as one plain
 * value, and words those errors for a player. Run prepares, steps once and finalizes, and hands
 * failures to Failure while the connection still holds the details. CreateSchema chains Run calls
 * inside one transaction. PlainReason asks IsFull first, then the OS error, then SQLite's code.
 * Nothing is shared between calls except the connection passed in.
 */
#include "platform/storage/StoreSql.h"

#include "platform/storage/PreferenceStore.h"

#include <cerrno>
#include <system_error>

namespace platform::store_sql {

Outcome Failure(sqlite3* db, int rc) {
  Outcome outcome;
  // The extended code says more (a full disk behind an I/O error on the log's index).
  const int extended = db != nullptr ? sqlite3_extended_errcode(db) : rc;
  // The extended code counts only when its low byte matches rc; otherwise the connection is
  // remembering another error. For rc 10 (SQLITE_IOERR), 4874 (SQLITE_IOERR_SHMSIZE) is kept
  // because 4874 & 0xff is 10, and IsFull needs that full code.
  outcome.rc = (extended & 0xff) == (rc & 0xff) ? extended : rc;
  outcome.message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  outcome.systemErrno = db != nullptr ? sqlite3_system_errno(db) : 0;
  return outcome;
}

Outcome Run(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Failure(db, rc);
  Outcome outcome;
  // One step only: later rows are dropped, and a statement that returns no row leaves text empty
  // and number 0.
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

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the caller's bytes must
  // outlive the statement's use of them.
  return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string FileUri(const std::filesystem::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) absolute = file;
  std::string uri = absolute.is_absolute() ? "file://" : "file:";
  for (const char c : absolute.string()) {
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15; '?' (0x3F) becomes
    // "%3F".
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
    // Appended unescaped, so the caller passes a query that is already valid in a URI.
    uri += query;
  }
  return uri;
}

Outcome CreateSchema(sqlite3* db, sqlite3_int64 version) {
  static constexpr const char* kCountPrefsTables =
      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
  Outcome exists = Run(db, kCountPrefsTables);
  if (!exists.ok()) return exists;
  if (exists.number > 0 && version == PreferenceStore::kSchemaVersion) return exists;
  // Takes the write lock at once, so a competing writer shows up here, before anything has
  // changed.
  Outcome step = Run(db, "BEGIN IMMEDIATE");
  if (!step.ok()) return step;
  if (exists.number == 0) step = Run(db, kCreateTable);
  if (step.ok()) step = Run(db, "PRAGMA user_version = 1");
  if (step.ok()) step = Run(db, "COMMIT");
  // A failed COMMIT can leave the transaction open. The rollback's own result is dropped so that
  // step still reports the first failure.
  if (!step.ok()) Run(db, "ROLLBACK");
  return step;
}

bool IsFull(int rc, int systemErrno) {
  if ((rc & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT) return true;
  // SQLite cannot grow the shared index of its log when the disk has no block left.
  return rc == SQLITE_IOERR_SHMSIZE;
}

std::string PlainReason(int rc, int systemErrno) {
  if (IsFull(rc, systemErrno)) return "the disk is full";
  // The OS error is the more precise cause: SQLITE_CANTOPEN with EACCES reads "permission denied",
  // not "the file cannot be opened".
  switch (systemErrno) {
    case EISDIR:
      return "is a directory";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "the disk can only be read";
    default:
      break;
  }
  switch (rc & 0xff) {
    case SQLITE_READONLY:
      return "the file can only be read";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "permission denied";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program is using it";
    case SQLITE_CANTOPEN:
      return "the file cannot be opened";
    case SQLITE_IOERR:
      return "the disk reported an error";
    case SQLITE_NOMEM:
      return "out of memory";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return "the file is damaged";
    case SQLITE_ERROR:
      return "the file was changed by another program";
    default:
      break;
  }
  // SQLITE_OK with an OS error means that the failure came from outside SQLite.
  if (rc == SQLITE_OK && systemErrno != 0) return std::generic_category().message(systemErrno);
  return sqlite3_errstr(rc);
}

std::string Values(int count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

}  // namespace platform::store_sql
