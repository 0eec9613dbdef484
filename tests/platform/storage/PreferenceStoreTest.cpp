/*
 * Prepares a directory in some state, opens a PreferenceStore on it and judges the outcome from
 * three sides: the values it returns, the lines it logs together with its notice for the player,
 * and the files on disk, read as bytes or through a separate SQLite connection. The API tests run
 * once in memory and once on disk; the other groups cover usable, damaged, unwritable and
 * newer-version stores. Inner blocks matter throughout: leaving one closes the store, which folds
 * its journal into the main file, so that file can then be inspected alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "FaultyDisk.h"
#include "TempDirectory.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;
using platform::LogCapture;
using platform::PreferenceStore;
using storage_test::FaultyDisk;
using storage_test::ReadBytes;
using storage_test::TempDirectory;
using storage_test::WriteBytes;

// Ends the log line when the session's progress is given up. Cases where a later write may still
// succeed end in "progress is kept until it can be written" instead, so the two endings tell the
// outcomes apart.
constexpr const char* kInMemoryNote = "using an in-memory store, nothing will be saved";

// 2026-12-22 19:30:00 UTC, the time a damaged store is moved aside in these tests.
const std::chrono::system_clock::time_point kDamageTime{std::chrono::seconds{1797967800}};
// The same moment as kDamageTime, as it appears in the name of a file moved aside. Tests pass the
// time to Open so that this name is known beforehand; change both constants together.
constexpr const char* kDamageStamp = "20261222T193000Z";

// A plain SQLite connection, to prepare or inspect a store file from outside the store.
class RawDatabase {
 public:
  // sqlite3_open creates the file if it is absent, so this also serves to make store files from
  // nothing.
  explicit RawDatabase(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  // Many tests use a RawDatabase as a temporary, which closes it at the end of the statement. In
  // WAL mode the last connection to close folds the journal in and removes it, so the store under
  // test then finds one plain file.
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // Runs all the statements in the text, separated by semicolons. SQLite allocates the error
  // message, so it has to be released with sqlite3_free, which accepts null when there was no
  // error.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
  }

  // The first column of the first row as text, or "<no row>".
  std::string Text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // Compiles just the first statement in the text. If that fails, stmt stays null, the step
    // below is skipped and the caller sees "<no row>" besides the failed expectation.
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_);
    std::string result = "<no row>";
    if (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
      // result first. The copy stops at the first NUL, which is enough for the short values read
      // this way.
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      result = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(stmt);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

bool PathTaken(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to nowhere still counts as taken. An error
  // other than "not found" also counts as taken, because the type is then not not_found.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// A set makes the comparison independent of the order in which the directory is listed. Comparing
// whole sets also reveals files that should not be there, such as a leftover journal.
std::set<std::string> EntryNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

struct TextCase {
  // Also used as the key the value is stored under, so names must differ within the list.
  const char* name;
  std::string value;
};

std::string MebibyteOfEveryByte() {
  std::string text(1 << 20, '\0');
  // 31 is odd, so i * 31 + 7 runs through all 256 byte values in each stretch of 256 positions: 7,
  // 38, 69 and so on. The text therefore holds NUL bytes and invalid UTF-8 as well.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>((i * 31 + 7) % 256);
  return text;
}

const std::vector<TextCase>& TextCases() {
  // Values with embedded NULs need the s suffix, because a plain literal would be cut at the first
  // one. With it "nul bytes" has 7 bytes and "only a nul" has 1.
  static const std::vector<TextCase> cases = {
      {"empty", ""},
      {"plain", "Hero"},
      {"nul bytes", "a\0b\0\0c\0"s},
      {"only a nul", "\0"s},
      {"invalid utf-8", "\xff\xfe\xc3\x28 \xa0\xa1 \xed\xa0\x80"},
      {"multi-byte utf-8", "\xc3\xa9t\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x8e\xae"},
      {"sql text", "'); DELETE FROM prefs; --"},
      {"one mebibyte", MebibyteOfEveryByte()},
  };
  return cases;
}

// Compares without printing a mebibyte of bytes on failure.
void ExpectSameBytes(const std::string& actual, const std::string& expected, const char* name) {
  EXPECT_EQ(actual.size(), expected.size()) << name;
  EXPECT_TRUE(actual == expected) << name << ": bytes differ";
}

const std::vector<int> kInts = {0, 1, -1, 42, 1000000, INT_MAX, INT_MIN};

// ---------------------------------------------------------------------------------------------
// The API, on both kinds of store.

enum class Backing { Memory, Disk };

class StoreApiTest : public testing::TestWithParam<Backing> {
 protected:
  void SetUp() override {
    store_.emplace(GetParam() == Backing::Memory ? PreferenceStore::OpenInMemory()
                                                 : PreferenceStore::Open(dir_.path()));
    // Open falls back to memory when the disk cannot be used. Without this check the Disk variant
    // could then pass without having touched a file.
    ASSERT_EQ(store_->IsInMemory(), GetParam() == Backing::Memory);
  }

  PreferenceStore& store() { return *store_; }

  // Members are destroyed in reverse order, so the store closes while the log capture and the
  // directory still exist.
  TempDirectory dir_;
  LogCapture log_;
  std::optional<PreferenceStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Backings, StoreApiTest, testing::Values(Backing::Memory, Backing::Disk),
                         [](const testing::TestParamInfo<Backing>& info) {
                           return info.param == Backing::Memory ? "Memory" : "Disk";
                         });

TEST_P(StoreApiTest, IntsRoundTrip) {
  for (std::size_t i = 0; i < kInts.size(); ++i) store().SetInt("int" + std::to_string(i), kInts[i]);
  // The default of 7 is not among kInts, so a value that was lost cannot pass for one that was
  // read back. With the usual default of 0 the first entry would prove nothing.
  for (std::size_t i = 0; i < kInts.size(); ++i) EXPECT_EQ(store().GetInt("int" + std::to_string(i), 7), kInts[i]);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_P(StoreApiTest, TextsRoundTripByteForByte) {
  for (const TextCase& text : TextCases()) store().SetString(text.name, text.value);
  for (const TextCase& text : TextCases())
    ExpectSameBytes(store().GetString(text.name, "default"), text.value, text.name);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_P(StoreApiTest, ValueOfTheOtherKindReadsAsDefault) {
  store().SetInt("Count", 12);
  store().SetString("Digits", "12");
  store().SetString("Empty", "");

  // Neither getter converts: the text "12" is not read as a number, nor the number 12 as text. The
  // key still exists, so HasKey answers true while the getter gives the default.
  EXPECT_EQ(store().GetString("Count", "fallback"), "fallback");
  EXPECT_EQ(store().GetInt("Digits", -5), -5);
  EXPECT_EQ(store().GetInt("Empty", 3), 3);
  EXPECT_TRUE(store().HasKey("Count"));
  EXPECT_TRUE(store().HasKey("Digits"));
  EXPECT_TRUE(store().HasKey("Empty"));
}

TEST_P(StoreApiTest, WritingTheOtherKindReplacesTheValue) {
  store().SetInt("Level", 1);
  // A key has one value of one kind. After this the number 1 is gone rather than hidden, which the
  // integer read below shows by giving its default.
  store().SetString("Level", "one");
  EXPECT_EQ(store().GetString("Level"), "one");
  EXPECT_EQ(store().GetInt("Level", -1), -1);

  store().SetInt("Level", 2);
  EXPECT_EQ(store().GetInt("Level"), 2);
  EXPECT_EQ(store().GetString("Level", "none"), "none");
}

TEST_P(StoreApiTest, AbsentKeysGiveTheDefaults) {
  store().SetInt("Score", 5);

  EXPECT_EQ(store().GetInt("Missing"), 0);
  EXPECT_EQ(store().GetInt("Missing", -9), -9);
  EXPECT_EQ(store().GetString("Missing"), "");
  EXPECT_EQ(store().GetString("Missing", "x"), "x");
  EXPECT_FALSE(store().HasKey("Missing"));
  // Keys compare as exact bytes: case, and a trailing NUL, make another key.
  EXPECT_FALSE(store().HasKey("score"));
  EXPECT_FALSE(store().HasKey("Score\0"s));
  EXPECT_EQ(store().GetInt("Score\0"s, 8), 8);
}

TEST_P(StoreApiTest, HasKeyDeleteKeyAndDeleteAll) {
  store().SetInt("A", 1);
  store().SetString("B", "two");
  store().SetInt("C", 3);

  store().DeleteKey("B");
  // Deleting a key that was never set does nothing, and it is no error either: the log is expected
  // to be empty at the end.
  store().DeleteKey("NeverSet");
  EXPECT_TRUE(store().HasKey("A"));
  EXPECT_FALSE(store().HasKey("B"));
  EXPECT_EQ(store().GetString("B", "gone"), "gone");
  EXPECT_TRUE(store().HasKey("C"));

  store().DeleteAll();
  EXPECT_FALSE(store().HasKey("A"));
  EXPECT_FALSE(store().HasKey("C"));
  EXPECT_EQ(store().GetInt("A", -1), -1);

  // The store has to stay usable after DeleteAll, so a key that was just removed is written again.
  store().SetInt("A", 4);
  EXPECT_EQ(store().GetInt("A"), 4);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_P(StoreApiTest, KeysWithQuotesAndSqlAreJustKeys) {
  // The keys try to break out of an SQL statement or to act as the wildcards of LIKE (% and _) and
  // GLOB (*). The empty key and one with a NUL inside are ordinary keys too.
  const std::vector<std::string> keys = {"'; DROP TABLE prefs; --",
                                         "\" OR 1=1 --",
                                         "Robert'); DELETE FROM prefs; --",
                                         "%",
                                         "_",
                                         "*",
                                         "",
                                         "a\0b"s,
                                         "a",  // must not match "a\0b"
                                         "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"};
  // Each key gets its own number, and reading starts after the last write, so two keys taken for
  // one would show. If "a\0b" were cut at its NUL, it would share an entry with "a", and its 107
  // would have been replaced by 108.
  for (std::size_t i = 0; i < keys.size(); ++i) store().SetInt(keys[i], static_cast<int>(i) + 100);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store().HasKey(keys[i])) << i;
    EXPECT_EQ(store().GetInt(keys[i]), static_cast<int>(i) + 100) << i;
  }

  store().DeleteKey(keys[0]);
  EXPECT_FALSE(store().HasKey(keys[0]));
  // Deleting the first key must remove that one alone and run none of the SQL in its text, so the
  // other nine are still expected.
  for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_TRUE(store().HasKey(keys[i])) << i;
  store().SetString("After", "still here");
  EXPECT_EQ(store().GetString("After"), "still here");
  EXPECT_TRUE(log_.lines().empty());
}

TEST(PreferenceStoreMove, MovedFromStoreAnswersDefaults) {
  PreferenceStore first = PreferenceStore::OpenInMemory();
  first.SetInt("Score", 3);
  PreferenceStore second = std::move(first);
  EXPECT_EQ(second.GetInt("Score"), 3);
  // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from store must stay harmless.
  EXPECT_EQ(first.GetInt("Score", -1), -1);
  // A write to a moved-from store is dropped: the key is still absent afterwards, and the store
  // reports itself as in memory.
  first.SetInt("Score", 4);
  EXPECT_FALSE(first.HasKey("Score"));
  EXPECT_TRUE(first.IsInMemory());
}

// ---------------------------------------------------------------------------------------------
// The file on disk.

TEST(PreferenceStoreFile, HasTheTableVersionAndJournalOfTheDesign) {
  TempDirectory dir;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  EXPECT_EQ(store.FilePath(), dir.path() / "prefs.sqlite3");
  store.SetInt("Score", 1);
  store.SetString("Name", "Hero");

  // A second connection can read while the store is open, because in WAL mode readers do not wait
  // for the writer. It sees the values that were committed just before.
  RawDatabase raw(dir.path() / "prefs.sqlite3");
  // The stored statement is compared as text, so even a change of spacing in the store's CREATE
  // TABLE fails here.
  EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("PRAGMA page_size"), "512");
  // The value column is declared without a type, so SQLite keeps each value in the kind it was
  // bound with. That is how the store can tell a number from a text holding digits.
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'Score'"), "integer");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'Name'"), "text");
}

TEST(PreferenceStoreFile, ValuesPersistAcrossCloseAndReopen) {
  TempDirectory dir;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    for (std::size_t i = 0; i < kInts.size(); ++i) store.SetInt("int" + std::to_string(i), kInts[i]);
    for (const TextCase& text : TextCases()) store.SetString(text.name, text.value);
    // A deletion has to last as well: if it stayed in memory, the key would be back after the
    // reopening below.
    store.SetInt("Deleted", 1);
    store.DeleteKey("Deleted");
  }
  LogCapture log;
  PreferenceStore reopened = PreferenceStore::Open(dir.path());
  ASSERT_FALSE(reopened.IsInMemory());
  for (std::size_t i = 0; i < kInts.size(); ++i) EXPECT_EQ(reopened.GetInt("int" + std::to_string(i)), kInts[i]);
  for (const TextCase& text : TextCases()) ExpectSameBytes(reopened.GetString(text.name), text.value, text.name);
  EXPECT_FALSE(reopened.HasKey("Deleted"));
  EXPECT_TRUE(log.lines().empty());
}

// The value under `key` in the database file alone, its write-ahead log left out.
std::string InDatabaseFile(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  std::string value = "<none>";
  // With immutable=1 SQLite ignores the -wal file and takes no locks, so the result shows what a
  // checkpoint has already folded in. The path goes into the URI unescaped, so it must not contain
  // characters such as ?, # or %.
  if (sqlite3_open_v2(("file:" + file.string() + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  // A file that is missing or cannot be examined counts as 0 bytes.
  return ec ? 0 : size;
}

TEST(PreferenceStoreFile, NothingIsFoldedInDuringPlayAndACheckpointFoldsTheLogInAndCutsItBack) {
  TempDirectory dir(TempDirectory::InMemoryBase());
  const fs::path file = dir.path() / "prefs.sqlite3";
  PreferenceStore store = PreferenceStore::Open(dir.path());
  store.SetInt("Coin", 0);
  // Puts the value 0 into the main file as a known starting point. As long as the file alone still
  // says "0", no later checkpoint has run.
  store.Checkpoint();
  // A long level: far more commits than SQLite's automatic checkpoints would let pass.
  for (int coin = 1; coin <= 3000; ++coin) store.SetInt("Coin", coin);
  // SQLite by default checkpoints once the journal reaches 1000 pages. 3000 commits add at least a
  // page each, so with that default left on the file would already show a later coin.
  EXPECT_EQ(InDatabaseFile(file, "Coin"), "0") << "a checkpoint ran during play";
  const std::uintmax_t grown = SizeOf(file.string() + "-wal");

  store.Checkpoint();
  EXPECT_EQ(InDatabaseFile(file, "Coin"), "3000");
  store.SetInt("Coin", 3001);  // the log starts over, cut back to its limit
  // The journal is cut back when it is next written to, not by the checkpoint itself, hence the
  // write before this line. The bound is 64 KiB plus 1 KiB of slack, 66560 bytes.
  EXPECT_LE(SizeOf(file.string() + "-wal"), 64u * 1024u + 1024u);
  EXPECT_GT(grown, SizeOf(file.string() + "-wal"));
}

TEST(PreferenceStoreFile, ALevelsThousandWritesKeepTheLogUnderAMegabyte) {
  TempDirectory dir(TempDirectory::InMemoryBase());
  PreferenceStore store = PreferenceStore::Open(dir.path());
  store.SetString("LevelID", "0,1,2,0,3,4,5,1,6,7,8,2,9,10,11,3,12,13,14,4,15,16,17,5,18,19,20,6,21,");
  store.SetString("LevelType", "0,0,1,0,0,0,1,0,0,0,1,0,0,0,1,0,0,0,1,0,0,0,1,0,0,0,1,0,0,");
  store.Checkpoint();
  // The small page size is what keeps this under the bound. A journal frame is one page plus a
  // 24-byte header, 536 bytes here, so a thousand one-page commits take about 536,000 bytes. Two
  // pages a commit would take 1,072,000 and exceed the 1,048,576 allowed; pages of 4096 bytes
  // would need over 4 million.
  for (int i = 1; i <= 1000; ++i) {
    store.SetInt(i % 3 == 0 ? "Coin" : "Score", i);
  }
  EXPECT_LT(SizeOf(dir.path() / "prefs.sqlite3-wal"), 1024u * 1024u);
}

TEST(PreferenceStoreFile, AStoreOfLargerPagesIsRewrittenOnceWithSmallOnes) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  // The connection is a temporary and closes with this statement, so the store finds a complete
  // file of 4096-byte pages and no journal beside it.
  RawDatabase(file).Exec(
      "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL;"
      " CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); PRAGMA user_version = 1;"
      " INSERT INTO prefs VALUES ('Level', 12), ('LevelID', '0,1,2,');");
  ASSERT_EQ(RawDatabase(file).Text("PRAGMA page_size"), "4096");

  LogCapture log;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    EXPECT_EQ(store.GetInt("Level"), 12);
    EXPECT_EQ(store.GetString("LevelID"), "0,1,2,");
    store.SetInt("Coin", 5);
  }
  // googletest evaluates the streamed message just when the expectation fails. The log has a line
  // then, so taking the first one is valid.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("PRAGMA page_size"), "512");
  // SQLite cannot change the page size while a database is in WAL mode. A rewrite therefore has to
  // leave that mode for a while, and this checks that the store came back to it.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'Coin'"), "5");
  EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
}

TEST(PreferenceStoreFile, WriteSurvivesAKilledProcess) {
  TempDirectory dir;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    store.SetInt("Score", 77);
    store.SetString("Name", "Hero");
    // Expectations that fail in the child would not reach the parent's results, so the exit status
    // carries the outcome: 2 says that the store fell back to memory and wrote no file.
    _exit(store.IsInMemory() ? 2 : 0);  // no destructor runs, nothing is closed or flushed
  }
  int status = 0;
  // Waits until the child is gone before the store is opened again, so that nothing but the files
  // it left is being tested.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  PreferenceStore store = PreferenceStore::Open(dir.path());
  EXPECT_EQ(store.GetInt("Score"), 77);
  EXPECT_EQ(store.GetString("Name"), "Hero");
}

TEST(PreferenceStoreFile, CharactersOfTheDirectoryNameAreNeverSqliteParameters) {
  TempDirectory dir;
  // If the path were read as a URI, "?mode=memory" would make a store without a file, "#" would
  // cut the name off and "%41" would turn into "A".
  const fs::path dataDir = dir.path() / "file:a?mode=memory&immutable=1#b%41 c";
  {
    PreferenceStore store = PreferenceStore::Open(dataDir);
    ASSERT_FALSE(store.IsInMemory());
    store.SetInt("Level", 7);
  }
  EXPECT_EQ(EntryNames(dataDir), std::set<std::string>{"prefs.sqlite3"});
  EXPECT_EQ(RawDatabase(dataDir / "prefs.sqlite3").Text("SELECT value FROM prefs WHERE key = 'Level'"), "7");

  // The ways in that read a store which cannot be written take the same name.
  FaultyDisk disk(FaultyDisk::Fault::Full);
  LogCapture log;
  // Declared after the faulty disk, so the store is destroyed first and no file of it is open when
  // the disk is taken out again.
  PreferenceStore store = PreferenceStore::Open(dataDir);
  EXPECT_EQ(store.GetInt("Level"), 7);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(PreferenceStoreFile, StoredValuesThisProgramDoesNotWriteReadAsDefault) {
  TempDirectory dir;
  // A temporary store, closed at once, leaves a valid file with the table, to which foreign rows
  // can then be added.
  PreferenceStore::Open(dir.path());
  RawDatabase(dir.path() / "prefs.sqlite3")
      .Exec(
          "INSERT INTO prefs VALUES ('Big', 2147483648), ('Small', -2147483649), ('Real', 1.5), ('Blob', x'00ff'),"
          " ('Edge', 2147483647)");
  PreferenceStore store = PreferenceStore::Open(dir.path());

  // 2147483648 is one above INT_MAX and -2147483649 one below INT_MIN. They must give the default
  // rather than wrap around or be clamped; a real and a blob belong to neither kind. The keys
  // still exist.
  for (const char* key : {"Big", "Small", "Real", "Blob"}) {
    EXPECT_EQ(store.GetInt(key, -7), -7) << key;
    EXPECT_EQ(store.GetString(key, "default"), "default") << key;
    EXPECT_TRUE(store.HasKey(key)) << key;
  }
  EXPECT_EQ(store.GetInt("Edge"), INT_MAX);
}

// ---------------------------------------------------------------------------------------------
// Stores this program can use as they are, or after adding its table.

struct UsableStart {
  const char* name;
  const char* sql;  // run on a fresh file before the store opens it; null: no file at all
  bool hadScore;    // the start holds prefs row ('Score', 3)
  bool hadOther;    // the start holds table other with one row
};

// googletest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const UsableStart& start, std::ostream* out) { *out << start.name; }

class UsableStartTest : public testing::TestWithParam<UsableStart> {};

INSTANTIATE_TEST_SUITE_P(
    Starts, UsableStartTest,
    testing::Values(
        UsableStart{"NoFile", nullptr, false, false}, UsableStart{"EmptyFile", "", false, false},
        UsableStart{"OtherTableVersion0", "CREATE TABLE other(x); INSERT INTO other VALUES (1);", false, true},
        UsableStart{"OtherTableVersion1",
                    "CREATE TABLE other(x); INSERT INTO other VALUES (1); PRAGMA user_version = 1;", false, true},
        UsableStart{"PrefsTableVersion0",
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                    " INSERT INTO prefs VALUES ('Score', 3);",
                    true, false}),
    [](const testing::TestParamInfo<UsableStart>& info) { return info.param.name; });

TEST_P(UsableStartTest, OpensOnDiskWithTheTableAndVersion1) {
  const UsableStart& start = GetParam();
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  // Three different starts: null leaves no file, an empty text leaves a file of zero bytes that
  // SQLite has not touched, and any other text is run on such a file.
  if (start.sql != nullptr) {
    WriteBytes(file, "");
    if (*start.sql != '\0') RawDatabase(file).Exec(start.sql);
  }

  LogCapture log;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    ASSERT_FALSE(store.IsInMemory());
    // A prefs table with version 0 is taken over together with its rows, so Score is 3 there. In
    // the other cases the key is absent and the default of -1 comes back.
    EXPECT_EQ(store.GetInt("Score", -1), start.hadScore ? 3 : -1);
    store.SetInt("Written", 9);
  }
  EXPECT_TRUE(log.lines().empty());
  // The store is closed by now, so its journal should be gone. Any further name would mean that a
  // usable file had been treated as damaged and moved aside.
  EXPECT_EQ(EntryNames(dir.path()), std::set<std::string>{"prefs.sqlite3"});

  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'Written'"), "9");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_master WHERE name = 'other'"), start.hadOther ? "1" : "0");
  // Foreign tables in the same file have to keep their rows, not just their definition.
  if (start.hadOther) {
    EXPECT_EQ(raw.Text("SELECT x FROM other"), "1");
  }
}

// ---------------------------------------------------------------------------------------------
// Damaged stores are moved aside and replaced by a fresh store holding what can still be read.

// A player's progress: the game's own keys, then enough longer texts that the table spans
// several pages (so that damage to one page leaves others readable).
struct ProgressRow {
  std::string key;
  // The presence of a number decides the kind, not its value: LevelUp is 0 and still an integer
  // row.
  std::optional<int> number;  // else `text`
  std::string text;
};

const std::vector<ProgressRow>& ProgressRows() {
  static const std::vector<ProgressRow> rows = [] {
    std::vector<ProgressRow> all = {{"Level", 7, ""},   {"Coin", 123, ""},        {"BestScore", 40, ""},
                                    {"LevelUp", 0, ""}, {"LevelID", {}, "3,1,4,0,2"}};
    // Each padding text has 106 bytes, such as "Pad00:" and a hundred letters. The 90 of them make
    // 9540 bytes, at least 19 pages of 512. Letters repeat after 26 rows, but the prefix keeps
    // each text unique, which PageHolding relies on.
    for (int i = 0; i < 90; ++i) {
      char key[8];
      std::snprintf(key, sizeof key, "Pad%02d", i);
      all.push_back({key, {}, std::string(key) + ":" + std::string(100, static_cast<char>('a' + i % 26))});
    }
    return all;
  }();
  return rows;
}

void WriteProgress(PreferenceStore& store) {
  // The order of writing matters: the game's own keys come first and so lie ahead of the padding
  // in the table. The GarbageInATablePage case depends on this.
  for (const ProgressRow& row : ProgressRows()) {
    if (row.number) {
      store.SetInt(row.key, *row.number);
    } else {
      store.SetString(row.key, row.text);
    }
  }
}

std::set<std::string> AllProgressKeys() {
  std::set<std::string> keys;
  for (const ProgressRow& row : ProgressRows()) keys.insert(row.key);
  return keys;
}

// The progress store, closed, as its bytes.
std::string ProgressStoreBytes() {
  TempDirectory dir;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    WriteProgress(store);
  }
  // Read after the block has closed the store. Before that, some or all of the rows could still be
  // in the -wal file and missing from these bytes.
  return ReadBytes(dir.path() / "prefs.sqlite3");
}

constexpr std::size_t kPageSize = 512;  // the page size of a store this program makes

// The page (counted from 0) whose bytes hold `text`.
std::size_t PageHolding(const std::string& bytes, const std::string& text) {
  const std::size_t at = bytes.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  // Integer division turns the offset into a page number: a text found at offset 1300 lies on page
  // 2, which covers bytes 1024 to 1535.
  return at / kPageSize;
}

std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  // The fixed start value yields the same bytes in each run, so a failure can be repeated. The
  // unsigned arithmetic wraps around at 32 bits, which is well defined.
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// 2 KB of garbage over the second half of page `page`, where its rows are kept.
std::string WithGarbageInPage(std::string bytes, std::size_t page) {
  const std::string junk = Garbage(kPageSize / 2);
  // For page 3 this overwrites bytes 1792 to 2047. SQLite keeps a page's header at its front and
  // fills in the rows from the end, so the page still looks like a table or index page while its
  // contents are broken.
  std::copy(junk.begin(), junk.end(), bytes.begin() + static_cast<std::ptrdiff_t>(page * kPageSize + kPageSize / 2));
  return bytes;
}

// A damaged store's files and what the fresh store that replaces it keeps.
struct DamagedFiles {
  std::map<std::string, std::string> files;  // by suffix: "" is prefs.sqlite3, "-wal" its journal
  std::set<std::string> kept;                // progress keys the fresh store holds, with their values
  // Set where the outcome for some rows depends on the page layout. The test then checks the rows
  // in `kept` and makes no claim about the others.
  bool othersMayReturn = false;              // rows read from the damaged part may come back, or not
};

DamagedFiles MainFileOnly(std::string bytes, std::set<std::string> kept = {}, bool othersMayReturn = false) {
  // With the defaults the fresh store is expected to hold no progress at all, and a row that came
  // back would fail the test.
  return {{{"", std::move(bytes)}}, std::move(kept), othersMayReturn};
}

struct Damage {
  const char* name;
  // An empty text matches whatever reason is given, for damage that can be noticed in more than
  // one way.
  const char* reason;  // the start of the damage named in the log line
  // A function rather than ready-made bytes, so the stores are built when the test runs and not
  // while the program starts up.
  DamagedFiles (*make)();
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage kDamages[] = {
    {"GarbageBytes", "file is not a database", [] { return MainFileOnly(Garbage(8192)); }},
    {"ShortText", "file is not a database", [] { return MainFileOnly("this is not a database\n"); }},
    {"HeaderMagicThenGarbage", "header: page size ",
     [] { return MainFileOnly("SQLite format 3\0"s + Garbage(8192 - 16)); }},
    {"ImplausibleSchemaVersion", "schema version -622780612 is not one this game writes",
     [] {
       std::string bytes = ProgressStoreBytes();
       const std::uint32_t version = static_cast<std::uint32_t>(-622780612);
       // Bytes 60 to 63 of an SQLite header hold user_version, highest byte first. The number is
       // 0xDAE11F3C as unsigned, so DA, E1, 1F and 3C are written in turn. The rows are not
       // touched, so all of them must be kept.
       for (int i = 0; i < 4; ++i) bytes[60 + i] = static_cast<char>(version >> (24 - 8 * i));
       return MainFileOnly(bytes, AllProgressKeys());
     }},
    {"TruncatedToHalf", "",
     [] {
       std::string bytes = ProgressStoreBytes();
       // Cutting the file loses whole pages, possibly with parts of the table's tree. No
       // particular row can be demanded, but those that are still found may come back.
       bytes.resize(bytes.size() / 2);
       return MainFileOnly(bytes, {}, true);
     }},
    {"HeaderOnly", "",
     [] {
       std::string bytes = ProgressStoreBytes();
       // An SQLite header is 100 bytes long, so no row is left and the fresh store must be empty.
       bytes.resize(100);
       return MainFileOnly(bytes);
     }},
    {"OverwrittenTableRoot", "",
     [] {
       std::string bytes = ProgressStoreBytes();
       const std::string junk = Garbage(kPageSize);
       // Replaces bytes 512 to 1023, the whole second page, including its page header. Rows on the
       // pages below it may or may not be found without it.
       std::copy(junk.begin(), junk.end(), bytes.begin() + kPageSize);
       return MainFileOnly(bytes, {}, true);
     }},
    {"GarbageInTheKeyIndex", "integrity check: ",
     [] {
       const std::string bytes = ProgressStoreBytes();
       TempDirectory dir;
       WriteBytes(dir.path() / "index.sqlite3", bytes);
       // The index's place is looked up in a copy of the store, not assumed. SQLite counts pages
       // from 1 and WithGarbageInPage from 0, hence the subtraction below. The table itself is
       // intact, so each row can still be read.
       const std::string root =
           RawDatabase(dir.path() / "index.sqlite3")
               .Text("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'prefs'");
       return MainFileOnly(WithGarbageInPage(bytes, std::stoul(root) - 1), AllProgressKeys());
     }},
    {"GarbageInATablePage", "integrity check: ",
     [] {
       const std::string bytes = ProgressStoreBytes();
       const std::size_t page = PageHolding(bytes, "Pad45:");
       // Makes sure that the damaged page lies inside the padding, with neither its first nor its
       // last row on it.
       EXPECT_NE(page, PageHolding(bytes, "Pad00:"));
       EXPECT_NE(page, PageHolding(bytes, "Pad89:"));
       // Kept: every row on another page; the game's own keys were written first, before Pad00.
       std::set<std::string> kept;
       for (const ProgressRow& row : ProgressRows()) {
         // Numbers are not stored as text that could be searched for, so the game's keys are
         // accepted by their kind or name. Padding rows are kept when their text lies on another
         // page.
         if (row.number || row.key == "LevelID" || PageHolding(bytes, row.text) != page) kept.insert(row.key);
       }
       return MainFileOnly(WithGarbageInPage(bytes, page), kept, true);
     }},
    {"ForeignPrefsTable", "unexpected prefs table: ",
     [] {
       TempDirectory dir;
       const fs::path file = dir.path() / "foreign.sqlite3";
       // The version is the expected one, so the columns of the table are all that gives this file
       // away.
       RawDatabase(file).Exec("CREATE TABLE prefs(a, b); PRAGMA user_version = 1;");
       return MainFileOnly(ReadBytes(file));
     }},
    {"JournalOfAnotherDatabase", "its -wal journal belongs to another database: ",
     [] {
       TempDirectory dir;
       const fs::path other = dir.path() / "other.sqlite3";
       RawDatabase raw(other);
       // Automatic checkpoints are off and the connection stays open, so the journal is still
       // there with its contents. Closing `raw` first would fold it in and delete it before it
       // could be read.
       raw.Exec(
           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE other(x);"
           " INSERT INTO other VALUES (1);");
       DamagedFiles damaged = MainFileOnly(ProgressStoreBytes(), AllProgressKeys());
       damaged.files["-wal"] = ReadBytes(other.string() + "-wal");  // read while `raw` holds it open
       return damaged;
     }},
};

class DamagedStoreTest : public testing::TestWithParam<Damage> {};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_P(DamagedStoreTest, IsMovedAsideAndWhatCanStillBeReadIsKept) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  const DamagedFiles damaged = GetParam().make();
  for (const auto& [suffix, bytes] : damaged.files) WriteBytes(file.string() + suffix, bytes);
  const std::string aside = (dir.path() / "prefs.sqlite3.corrupt-").string() + kDamageStamp;

  LogCapture log;
  // Held in an optional so that the test can close the store in the middle and open it again.
  std::optional<PreferenceStore> store = PreferenceStore::Open(dir.path(), kDamageTime);

  // One line: what is damaged, where it went, and how many values the fresh store kept.
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines()[0];
  const std::string head = "Preferences: the store " + file.string() + " is damaged (" + GetParam().reason;
  EXPECT_EQ(line.rfind(head, 0), 0u) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  const std::string moved = "); moved it to " + aside + " and started a fresh store";
  // The text of the reason varies between the header and this part, so the line is checked from
  // its start and then from here on, not as a whole.
  const std::size_t movedAt = line.rfind(moved);
  ASSERT_NE(movedAt, std::string::npos) << line;
  const std::string kept = line.substr(movedAt + moved.size());
  // Counts in the new file through a separate connection, so the number in the log line is
  // compared with what was really written to disk.
  const std::string count = RawDatabase(file).Text("SELECT count(*) FROM prefs");
  if (count == "0") {
    EXPECT_EQ(kept, " (no value could be read from it)");
  } else {
    EXPECT_EQ(kept, " with the " + count + " values that could still be read from it");
  }
  // Where no doubtful rows are allowed, the number has to match exactly. This also catches rows
  // that do not belong to the player's progress.
  if (!damaged.othersMayReturn) {
    EXPECT_EQ(count, std::to_string(damaged.kept.size()));
  }

  // The damaged files are kept as they were, under the aside name.
  for (const auto& [suffix, bytes] : damaged.files) {
    ExpectSameBytes(ReadBytes(aside + suffix), bytes, ("the file moved aside as " + aside + suffix).c_str());
  }

  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->FilePath(), file);
  for (const ProgressRow& row : ProgressRows()) {
    // Rows that must be kept are checked by value, and the others must be absent. Where damaged
    // parts may give rows back, a row outside `kept` is not checked at all.
    if (damaged.kept.count(row.key) != 0) {
      if (row.number) {
        EXPECT_EQ(store->GetInt(row.key, -1), *row.number) << row.key;
      } else {
        EXPECT_EQ(store->GetString(row.key, "<none>"), row.text) << row.key;
      }
    } else if (!damaged.othersMayReturn) {
      EXPECT_FALSE(store->HasKey(row.key)) << row.key;
    }
  }
  store->SetInt("Level", 11);

  log.Clear();
  // Closing must leave no -wal file behind. The next open then has to succeed without a log line,
  // which shows that the replacement is not itself taken for damaged.
  store.reset();
  EXPECT_FALSE(PathTaken(file.string() + "-wal")) << "a journal was left beside the fresh store";
  store = PreferenceStore::Open(dir.path(), kDamageTime);  // the fresh store is sound
  EXPECT_EQ(store->GetInt("Level"), 11);
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST(DamagedStore, CompanionFilesMoveAlongside) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  WriteBytes(file, Garbage(4096));
  WriteBytes(dir.path() / "prefs.sqlite3-wal", "old wal");
  WriteBytes(dir.path() / "prefs.sqlite3-shm", "old shm");
  const std::string aside = (dir.path() / "prefs.sqlite3.corrupt-").string() + kDamageStamp;

  LogCapture log;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path(), kDamageTime);
    store.SetInt("Score", 1);
  }
  // Both companions move with their file and keep their suffix behind the new name. A journal left
  // in place would lie beside the fresh store under the name SQLite looks for.
  EXPECT_EQ(ReadBytes(aside + "-wal"), "old wal");
  EXPECT_EQ(ReadBytes(aside + "-shm"), "old shm");
  EXPECT_EQ(EntryNames(dir.path()), (std::set<std::string>{"prefs.sqlite3", fs::path(aside).filename().string(),
                                                           fs::path(aside + "-wal").filename().string(),
                                                           fs::path(aside + "-shm").filename().string()}));
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("Score"), 1);
}

TEST(DamagedStore, TakenAsideNameGetsANumber) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  const std::string aside = (dir.path() / "prefs.sqlite3.corrupt-").string() + kDamageStamp;
  // The name the store would choose is already in use, as if damage had struck twice in the same
  // second. The earlier copy must not be overwritten, so the new one gets "-1" at its end.
  WriteBytes(aside, "the earlier damaged store");
  WriteBytes(file, "second damage");

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dir.path(), kDamageTime);

  EXPECT_EQ(ReadBytes(aside), "the earlier damaged store");
  EXPECT_EQ(ReadBytes(aside + "-1"), "second damage");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("; moved it to " + aside + "-1 and started a fresh store"), std::string::npos)
      << log.lines()[0];
  EXPECT_FALSE(store.IsInMemory());
}

// A path that is no file at all is damage too: moved aside whole, never deleted.
struct NotAFileCase {
  const char* name;
  const char* reason;
  void (*make)(const fs::path& path);
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

// Each entry puts something at the store's path that is no regular file. A plain open for reading
// would wait on the named pipe until a writer came, so such a case could hang and not just fail.
const NotAFileCase kNotAFile[] = {
    {"Directory", "is a directory",
     [](const fs::path& path) {
       fs::create_directory(path);
       // A file inside shows later that the directory was moved with its contents.
       WriteBytes(path / "inside.txt", "kept with its directory");
     }},
    {"NamedPipe", "is a named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    {"Socket", "is a socket",
     [](const fs::path& path) {
       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
       ASSERT_GE(fd, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       // sun_path is a small fixed array. Requiring the length to be strictly less leaves room for
       // the NUL that strcpy adds.
       ASSERT_LT(path.string().size(), sizeof address.sun_path);
       std::strcpy(address.sun_path, path.c_str());
       // Binding is what creates the socket file.
       ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       ::close(fd);  // the socket file stays
     }},
};

class NotAFileTest : public testing::TestWithParam<NotAFileCase> {};

INSTANTIATE_TEST_SUITE_P(Paths, NotAFileTest, testing::ValuesIn(kNotAFile),
                         [](const testing::TestParamInfo<NotAFileCase>& info) { return info.param.name; });

TEST_P(NotAFileTest, IsMovedAsideAndAFreshStoreStartsOnDisk) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  GetParam().make(file);
  // Noted before the store is opened and compared with the moved entry afterwards. symlink_status
  // looks at the entry itself and opens nothing.
  const fs::file_type type = fs::symlink_status(file).type();
  const fs::path aside = dir.path() / ("prefs.sqlite3.corrupt-"s + kDamageStamp);

  LogCapture log;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path(), kDamageTime);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: the store " + file.string() + " " +
                                                    GetParam().reason + "; moved it to " + aside.string() +
                                                    " and started a fresh store (no value could be read from it)"});
    EXPECT_FALSE(store.IsInMemory());
    // An empty notice means there is nothing to tell the player: the old entry is out of the way
    // and new progress is saved as usual.
    EXPECT_EQ(store.Notice(), "");
    store.SetInt("Level", 2);
  }
  EXPECT_EQ(fs::symlink_status(aside).type(), type);
  if (type == fs::file_type::directory) {
    EXPECT_EQ(ReadBytes(aside / "inside.txt"), "kept with its directory");
  }
  EXPECT_EQ(RawDatabase(file).Text("SELECT value FROM prefs WHERE key = 'Level'"), "2");
}

TEST(DamagedStore, FileThatCannotBeReadIsLeftUntouched) {
  // Root can read a file whatever its mode, so the state this test needs cannot be made with
  // permissions.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  const std::string bytes = ProgressStoreBytes();
  WriteBytes(file, bytes);
  fs::permissions(file, fs::perms::none);

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dir.path(), kDamageTime);

  // An unreadable file may be perfectly good, so it is not handled as damage: no move, no fresh
  // store beside it, and nothing saved in this session.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: cannot read the store " + file.string() +
                                                  " (permission denied); left it untouched; " + kInMemoryNote});
  EXPECT_EQ(store.Notice(), "Progress can't be saved: no permission to read the save file");
  EXPECT_TRUE(store.IsInMemory());
  EXPECT_EQ(EntryNames(dir.path()), std::set<std::string>{"prefs.sqlite3"});
  // The test itself has to read the file again, so the permission is restored before the bytes are
  // compared.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ExpectSameBytes(ReadBytes(file), bytes, "the store");
}

// ---------------------------------------------------------------------------------------------
// Places that cannot be written, and stores of a newer program: nothing on disk changes.

TEST(UnwritableDirectory, PathUnderARegularFileGivesAnInMemoryStore) {
  TempDirectory dir;
  const fs::path blocker = dir.path() / "blocker";
  WriteBytes(blocker, "keep me");
  // The parent is a regular file, so creating the directory fails with ENOTDIR. Permissions play
  // no part, and the test works for root too.
  const fs::path dataDir = blocker / "data";

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dataDir);

  EXPECT_TRUE(log.Contains("Preferences: cannot create the data directory " + dataDir.string() + " (" +
                           std::generic_category().message(ENOTDIR) + "); " + kInMemoryNote))
      << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(store.IsInMemory());
  EXPECT_TRUE(store.FilePath().empty());
  store.SetInt("Score", 4);
  EXPECT_EQ(store.GetInt("Score"), 4);
  EXPECT_EQ(ReadBytes(blocker), "keep me");
  EXPECT_EQ(EntryNames(dir.path()), std::set<std::string>{"blocker"});
}

TEST(UnwritableDirectory, ReadOnlyDirectoryKeepsProgressUntilItCanBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  TempDirectory dir;
  const fs::path dataDir = dir.path() / "data";
  fs::create_directory(dataDir);
  // Without write permission no file can be created in the directory, while listing and entering
  // it still work.
  fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec);

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dataDir);
  store.SetInt("Level", 3);
  // This checkpoint tries while the directory is still closed. It must leave the directory empty,
  // and the log comparison further down shows that it adds no second line.
  store.Checkpoint();
  EXPECT_TRUE(fs::is_empty(dataDir));
  fs::permissions(dataDir, fs::perms::owner_all);

  EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: cannot write to the data directory " +
                                                  dataDir.string() +
                                                  " (permission denied); progress is kept until it can be written"});
  EXPECT_EQ(store.Notice(), "Progress can't be saved: no permission to write the save folder");
  EXPECT_TRUE(store.IsInMemory());

  // The store did not give up on the directory: the next checkpoint creates the file, writes the
  // value kept in memory and clears the notice.
  store.Checkpoint();
  EXPECT_FALSE(store.IsInMemory());
  EXPECT_EQ(store.Notice(), "");
  EXPECT_EQ(RawDatabase(dataDir / "prefs.sqlite3").Text("SELECT value FROM prefs WHERE key = 'Level'"), "3");
}

// ---------------------------------------------------------------------------------------------
// Stores that can be read but not written: the values are shown, new progress is kept and
// written once the store can be written again, and the files are left as they are meanwhile.

enum class Block { ReadOnlyFile, ReadOnlyDirectory, FullDisk, OpensReadOnly };

struct WriteBlock {
  const char* name;
  Block block;
  bool leftByAKill;  // the store's last writes (Level 7 to 8) are still in its -wal journal
};

void PrintTo(const WriteBlock& block, std::ostream* out) { *out << block.name; }

// Just these two cases are skipped for root. The other two use FaultyDisk, which fails in the same
// way for any user.
bool NeedsPermissions(Block block) { return block == Block::ReadOnlyFile || block == Block::ReadOnlyDirectory; }

// Why the store cannot be written, as its log line gives it, and what the player is told.
std::string BlockReason(Block block) {
  // These are the words between the parentheses of the log line, compared in full. A change of
  // wording in the store has to be made here and in BlockNotice.
  switch (block) {
    case Block::ReadOnlyFile:
      return "permission denied";
    case Block::ReadOnlyDirectory:
      return "its directory cannot be written: permission denied";
    case Block::FullDisk:
      return "the disk is full";
    case Block::OpensReadOnly:
      return "the file can only be read";
  }
  return "";
}

std::string BlockNotice(Block block) {
  switch (block) {
    case Block::ReadOnlyFile:
      return "Progress can't be saved: no permission to write the save file";
    case Block::ReadOnlyDirectory:
      return "Progress can't be saved: no permission to write the save folder";
    case Block::FullDisk:
      return "The disk is full; progress is kept until there is space";
    case Block::OpensReadOnly:
      return "Progress can't be saved: the save file is read-only";
  }
  return "";
}

// Inside this class the plain name Block means the method. Block::FullDisk still finds the enum,
// because a name in front of :: is looked up among types and namespaces and skips functions.
class WriteBlockedTest : public testing::TestWithParam<WriteBlock> {
 protected:
  // Blocks writing to the store as the case says, until Unblock.
  void Block(const fs::path& dataDir) {
    const fs::path file = dataDir / "prefs.sqlite3";
    if (GetParam().block == Block::ReadOnlyFile) fs::permissions(file, fs::perms::owner_read);
    if (GetParam().block == Block::ReadOnlyDirectory) {
      fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // The faulty layer affects files opened while it is installed, so Block has to be called
    // before the store is opened.
    if (GetParam().block == Block::FullDisk) disk_.emplace(FaultyDisk::Fault::Full);
    if (GetParam().block == Block::OpensReadOnly) disk_.emplace(FaultyDisk::Fault::ReadOnly);
  }
  void Unblock(const fs::path& dataDir) {
    // An open file keeps a pointer to the disk it was opened through, so no such file may still be
    // open here. The permissions below are set in all cases; where none were changed this does no
    // harm.
    disk_.reset();
    fs::permissions(dataDir, fs::perms::owner_all);
    fs::permissions(dataDir / "prefs.sqlite3", fs::perms::owner_read | fs::perms::owner_write);
  }

  std::optional<FaultyDisk> disk_;
};

INSTANTIATE_TEST_SUITE_P(Blocks, WriteBlockedTest,
                         testing::Values(WriteBlock{"ReadOnlyFile", Block::ReadOnlyFile, false},
                                         WriteBlock{"ReadOnlyDirectory", Block::ReadOnlyDirectory, false},
                                         WriteBlock{"FullDisk", Block::FullDisk, false},
                                         WriteBlock{"OpensReadOnly", Block::OpensReadOnly, false},
                                         WriteBlock{"ReadOnlyFileAfterAKill", Block::ReadOnlyFile, true},
                                         WriteBlock{"ReadOnlyDirectoryAfterAKill", Block::ReadOnlyDirectory, true},
                                         WriteBlock{"FullDiskAfterAKill", Block::FullDisk, true},
                                         WriteBlock{"OpensReadOnlyAfterAKill", Block::OpensReadOnly, true}),
                         [](const testing::TestParamInfo<WriteBlock>& info) { return info.param.name; });

TEST_P(WriteBlockedTest, ShowsTheStoredProgressAndWritesNewProgressOnceItCan) {
  const WriteBlock& param = GetParam();
  if (NeedsPermissions(param.block) && geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  TempDirectory dir;
  const fs::path dataDir = dir.path() / "data";
  const fs::path file = dataDir / "prefs.sqlite3";
  {
    PreferenceStore store = PreferenceStore::Open(dataDir);
    WriteProgress(store);
    if (param.leftByAKill) {
      store.SetInt("Level", 8);
      // The files as a killed process leaves them: copied while the store is open.
      const fs::path copy = dir.path() / "copy";
      fs::create_directory(copy);
      // The store is still open, so the -wal file exists and holds the last writes. Copying after
      // closing would give one merged file and no sign of a kill.
      for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::copy_file(file.string() + suffix, copy / ("prefs.sqlite3"s + suffix));
      }
      // Assigning another store closes the one on disk, which must happen before its directory is
      // deleted and replaced by the copy.
      store = PreferenceStore::OpenInMemory();
      fs::remove_all(dataDir);
      fs::rename(copy, dataDir);
    }
  }
  const int stored = param.leftByAKill ? 8 : 7;
  const std::set<std::string> entries = EntryNames(dataDir);
  const std::string before = ReadBytes(file);
  const std::string journalBefore = ReadBytes(file.string() + "-wal");
  // Checks the preparation itself: a journal exists exactly in the cases that imitate a kill.
  // Otherwise they would repeat the plain ones unnoticed.
  ASSERT_EQ(PathTaken(file.string() + "-wal"), param.leftByAKill);

  Block(dataDir);
  LogCapture log;
  {
    PreferenceStore store = PreferenceStore::Open(dataDir, kDamageTime);
    // The number is 95: five keys of the game and 90 padding rows. After a kill the values in the
    // journal count as well, so Level must read 8 and not the older 7.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: cannot write to the store " + file.string() + " (" +
                                                    BlockReason(param.block) + "); showing its " +
                                                    std::to_string(ProgressRows().size()) +
                                                    " values, progress is kept until it can be written"});
    EXPECT_EQ(store.Notice(), BlockNotice(param.block));
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_EQ(store.GetInt("Level"), stored);
    EXPECT_EQ(store.GetInt("Coin"), 123);
    EXPECT_EQ(store.GetString("LevelID"), "3,1,4,0,2");
    EXPECT_EQ(store.GetString("Pad89"), ProgressRows().back().text);
    // The session plays on; its progress is kept while the store cannot take it.
    store.SetInt("Level", 9);
    // A checkpoint that cannot write keeps the value and stays silent, as the line count below
    // confirms.
    store.Checkpoint();
    EXPECT_EQ(store.GetInt("Level"), 9);
    EXPECT_TRUE(store.HasUnsavedWrites());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  Unblock(dataDir);

  // Nothing moved aside, the store and its journal unchanged. Reading a WAL store may leave an
  // empty journal and a -shm index beside it, as any reader of it does.
  ExpectSameBytes(ReadBytes(file), before, "the store");
  ExpectSameBytes(ReadBytes(file.string() + "-wal"), journalBefore, "its journal");
  for (const std::string& name : EntryNames(dataDir)) {
    EXPECT_TRUE(entries.count(name) != 0 || name == "prefs.sqlite3-shm" || name == "prefs.sqlite3-wal") << name;
  }

  // Once the store can be written again, the next checkpoint writes what was kept.
  Block(dataDir);
  log.Clear();
  {
    PreferenceStore store = PreferenceStore::Open(dataDir, kDamageTime);
    store.SetInt("Level", 10);
    store.SetString("LevelID", "2,0,");
    // The block is lifted while the store is open, so it has to notice this by itself at the next
    // checkpoint.
    Unblock(dataDir);
    store.Checkpoint();
    EXPECT_FALSE(store.IsInMemory());
    EXPECT_FALSE(store.HasUnsavedWrites());
    EXPECT_EQ(store.Notice(), "");
    ASSERT_EQ(log.lines().size(), 2u);
    // Two values, Level and LevelID: what this session set is written, not the 95 values that were
    // read for showing.
    EXPECT_EQ(log.lines()[1],
              "Preferences: the store " + file.string() + " can be written again; wrote the 2 values kept meanwhile");
    // Written after the recovery, so it has to reach the disk as an ordinary write. The reopened
    // store below expects 124.
    store.SetInt("Coin", 124);
  }
  log.Clear();
  PreferenceStore store = PreferenceStore::Open(dataDir);
  EXPECT_EQ(store.GetInt("Level"), 10);
  EXPECT_EQ(store.GetString("LevelID"), "2,0,");
  EXPECT_EQ(store.GetInt("Coin"), 124);
  EXPECT_EQ(store.GetString("Pad89"), ProgressRows().back().text);
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST(WriteBlocked, FullDiskWithNoStoreYetKeepsProgressUntilThereIsSpace) {
  TempDirectory dir;
  // FaultyDisk can be neither copied nor moved, so it is built in place. The optional lets the
  // test take the disk away while the store lives on.
  std::optional<FaultyDisk> disk(std::in_place, FaultyDisk::Fault::Full);
  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  const std::string file = (dir.path() / "prefs.sqlite3").string();
  // There is no file yet, so the line says "cannot open" and names no values to show, unlike the
  // one for a store that can be read.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: cannot open the store " + file +
                                                  " (the disk is full); progress is kept until it can be written"});
  EXPECT_EQ(store.Notice(), "The disk is full; progress is kept until there is space");
  EXPECT_TRUE(store.IsInMemory());
  store.SetInt("Level", 2);
  store.Checkpoint();
  EXPECT_EQ(store.GetInt("Level"), 2);
  EXPECT_TRUE(store.IsInMemory());

  disk.reset();
  store.Checkpoint();
  EXPECT_FALSE(store.IsInMemory());
  EXPECT_EQ(store.Notice(), "");
  EXPECT_EQ(RawDatabase(file).Text("SELECT value FROM prefs WHERE key = 'Level'"), "2");
}

class NewerVersionTest : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(JournalModes, NewerVersionTest, testing::Values("DELETE", "WAL"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(NewerVersionTest, StoreIsLeftUntouchedAndAnInMemoryStoreIsUsed) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  RawDatabase(file).Exec("PRAGMA journal_mode = "s + GetParam() +
                         "; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                         " INSERT INTO prefs VALUES ('Score', 5); PRAGMA user_version = 99;");
  // The connection that made the file has closed, so even in WAL mode the main file is complete
  // and stands alone. That makes the comparison of bytes and names at the end meaningful.
  const std::string before = ReadBytes(file);
  const std::set<std::string> entriesBefore = EntryNames(dir.path());

  LogCapture log;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    EXPECT_TRUE(log.Contains("Preferences: the store " + file.string() +
                             " has schema version 99, which this program does not know (it knows 1);"
                             " left it untouched; " +
                             kInMemoryNote))
        << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(store.IsInMemory());
    // The values of a newer store are not shown either, unlike those of one that merely cannot be
    // written.
    EXPECT_FALSE(store.HasKey("Score"));
    EXPECT_EQ(store.GetInt("Score", -1), -1);
    store.SetInt("Score", 6);
    EXPECT_EQ(store.GetInt("Score"), 6);
  }
  EXPECT_TRUE(ReadBytes(file) == before) << "the store's bytes changed";
  // Looking at the version must leave nothing behind, not even the -wal or -shm file that a reader
  // of a WAL database may create.
  EXPECT_EQ(EntryNames(dir.path()), entriesBefore);
  EXPECT_EQ(RawDatabase(file).Text("SELECT value FROM prefs WHERE key = 'Score'"), "5");
}

// ---------------------------------------------------------------------------------------------
// Writes that fail during play: the value is kept and read back as written, said once, and
// written with the next write that works.

TEST(StoreCallErrors, WriteWhileAnotherConnectionHoldsTheLockIsKeptAndWrittenOnceItGoes) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  PreferenceStore store = PreferenceStore::Open(dir.path());
  store.SetInt("Score", 1);
  RawDatabase other(file);
  // Takes the write lock at once without changing anything, so writes by the store fail until the
  // rollback.
  other.Exec("BEGIN IMMEDIATE");

  LogCapture log;
  store.SetInt("Score", 2);  // does not wait for the lock
  store.SetString("Name", "Hero");
  // Two writes failed and there is still one line: the state is reported when it begins, not for
  // each value.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: cannot write to the store " + file.string() +
                                                  " (another program is using it); progress is kept until it can be"
                                                  " written"});
  EXPECT_EQ(store.Notice(), "Progress can't be saved: another program is using the save file");
  EXPECT_EQ(store.GetInt("Score"), 2);
  EXPECT_TRUE(store.HasUnsavedWrites());

  other.Exec("ROLLBACK");
  // This write works again and takes the kept ones with it: Score, Name and Level make the 3
  // values in the log line.
  store.SetInt("Level", 3);
  EXPECT_FALSE(store.HasUnsavedWrites());
  EXPECT_EQ(store.Notice(), "");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1],
            "Preferences: wrote the 3 values kept while the store " + file.string() + " could not be written");
  // Read through the other connection, so the values must have been committed to the file and not
  // just be in the store's memory.
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'Score'"), "2");
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'Name'"), "Hero");
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'Level'"), "3");
}

TEST(StoreCallErrors, TableDroppedUnderneathKeepsTheValuesAndSaysSoOnce) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  PreferenceStore store = PreferenceStore::Open(dir.path());
  store.SetInt("Score", 1);
  store.SetInt("Level", 5);
  // Removes the table behind the store's back. Its own connection stays open, so the damage shows
  // at its next write.
  RawDatabase(file).Exec("DROP TABLE prefs");

  LogCapture log;
  EXPECT_EQ(store.GetInt("Score", 9), 1);  // reads never go to the file
  store.SetString("Name", "secret value");
  // Deletions fail like writes and are kept in the same way. In order, DeleteAll clears what came
  // before it and Level 6 follows, so Level is the one value left.
  store.DeleteKey("Score");
  store.DeleteAll();
  store.SetInt("Level", 6);
  store.Checkpoint();

  // One line, without any value in it.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: cannot write to the store " + file.string() +
                                                  " (the file was changed by another program); progress is kept"
                                                  " until it can be written"});
  EXPECT_EQ(store.Notice(), "Progress can't be saved: the save file can't be written");
  EXPECT_FALSE(store.HasKey("Score"));
  EXPECT_FALSE(store.HasKey("Name"));
  EXPECT_EQ(store.GetInt("Level"), 6);
  // The table is still missing, so the checkpoint above could not write either and the progress
  // remains marked as unsaved.
  EXPECT_TRUE(store.HasUnsavedWrites());
}

}  // namespace
