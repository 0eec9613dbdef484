#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "TempDirectory.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;
using platform::LogCapture;
using platform::PreferenceStore;
using storage_test::ReadBytes;
using storage_test::TempDirectory;
using storage_test::WriteBytes;

constexpr const char* kInMemoryNote = "using an in-memory store, nothing will be saved";

// 2026-12-22 19:30:00 UTC, the time a damaged store is moved aside in these tests.
const std::chrono::system_clock::time_point kDamageTime{std::chrono::seconds{1797967800}};
constexpr const char* kDamageStamp = "20261222T193000Z";

// A plain SQLite connection, to prepare or inspect a store file from outside the store.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
  }

  // The first column of the first row as text, or "<no row>".
  std::string Text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_);
    std::string result = "<no row>";
    if (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      result = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(stmt);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::set<std::string> EntryNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

struct TextCase {
  const char* name;
  std::string value;
};

std::string MebibyteOfEveryByte() {
  std::string text(1 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>((i * 31 + 7) % 256);
  return text;
}

const std::vector<TextCase>& TextCases() {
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
    ASSERT_EQ(store_->IsInMemory(), GetParam() == Backing::Memory);
  }

  PreferenceStore& store() { return *store_; }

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

  EXPECT_EQ(store().GetString("Count", "fallback"), "fallback");
  EXPECT_EQ(store().GetInt("Digits", -5), -5);
  EXPECT_EQ(store().GetInt("Empty", 3), 3);
  EXPECT_TRUE(store().HasKey("Count"));
  EXPECT_TRUE(store().HasKey("Digits"));
  EXPECT_TRUE(store().HasKey("Empty"));
}

TEST_P(StoreApiTest, WritingTheOtherKindReplacesTheValue) {
  store().SetInt("Level", 1);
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
  store().DeleteKey("NeverSet");
  EXPECT_TRUE(store().HasKey("A"));
  EXPECT_FALSE(store().HasKey("B"));
  EXPECT_EQ(store().GetString("B", "gone"), "gone");
  EXPECT_TRUE(store().HasKey("C"));

  store().DeleteAll();
  EXPECT_FALSE(store().HasKey("A"));
  EXPECT_FALSE(store().HasKey("C"));
  EXPECT_EQ(store().GetInt("A", -1), -1);

  store().SetInt("A", 4);
  EXPECT_EQ(store().GetInt("A"), 4);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_P(StoreApiTest, KeysWithQuotesAndSqlAreJustKeys) {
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
  for (std::size_t i = 0; i < keys.size(); ++i) store().SetInt(keys[i], static_cast<int>(i) + 100);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store().HasKey(keys[i])) << i;
    EXPECT_EQ(store().GetInt(keys[i]), static_cast<int>(i) + 100) << i;
  }

  store().DeleteKey(keys[0]);
  EXPECT_FALSE(store().HasKey(keys[0]));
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

  RawDatabase raw(dir.path() / "prefs.sqlite3");
  EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'Score'"), "integer");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'Name'"), "text");
}

TEST(PreferenceStoreFile, ValuesPersistAcrossCloseAndReopen) {
  TempDirectory dir;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    for (std::size_t i = 0; i < kInts.size(); ++i) store.SetInt("int" + std::to_string(i), kInts[i]);
    for (const TextCase& text : TextCases()) store.SetString(text.name, text.value);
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

TEST(PreferenceStoreFile, WriteSurvivesAKilledProcess) {
  TempDirectory dir;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    store.SetInt("Score", 77);
    store.SetString("Name", "Hero");
    _exit(store.IsInMemory() ? 2 : 0);  // no destructor runs, nothing is closed or flushed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  PreferenceStore store = PreferenceStore::Open(dir.path());
  EXPECT_EQ(store.GetInt("Score"), 77);
  EXPECT_EQ(store.GetString("Name"), "Hero");
}

TEST(PreferenceStoreFile, StoredValuesThisProgramDoesNotWriteReadAsDefault) {
  TempDirectory dir;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  RawDatabase raw(dir.path() / "prefs.sqlite3");
  raw.Exec(
      "INSERT INTO prefs VALUES ('Big', 2147483648), ('Small', -2147483649), ('Real', 1.5), ('Blob', x'00ff'),"
      " ('Edge', 2147483647)");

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
  if (start.sql != nullptr) {
    WriteBytes(file, "");
    if (*start.sql != '\0') RawDatabase(file).Exec(start.sql);
  }

  LogCapture log;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    ASSERT_FALSE(store.IsInMemory());
    EXPECT_EQ(store.GetInt("Score", -1), start.hadScore ? 3 : -1);
    store.SetInt("Written", 9);
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(EntryNames(dir.path()), std::set<std::string>{"prefs.sqlite3"});

  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'Written'"), "9");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_master WHERE name = 'other'"), start.hadOther ? "1" : "0");
  if (start.hadOther) {
    EXPECT_EQ(raw.Text("SELECT x FROM other"), "1");
  }
}

// ---------------------------------------------------------------------------------------------
// Damaged stores are moved aside and replaced.

// A valid store holding a few keys, closed, as its bytes.
std::string ValidStoreBytes() {
  TempDirectory dir;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    for (int i = 0; i < 50; ++i)
      store.SetString("Key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    store.SetInt("Score", 5);
  }
  return ReadBytes(dir.path() / "prefs.sqlite3");
}

std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

struct Damage {
  const char* name;
  std::string (*bytes)();
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreTest : public testing::TestWithParam<Damage> {};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest,
                         testing::Values(Damage{"GarbageBytes", [] { return Garbage(8192); }},
                                         Damage{"ShortText", [] { return "this is not a database\n"s; }},
                                         Damage{"TruncatedToHalf",
                                                [] {
                                                  std::string bytes = ValidStoreBytes();
                                                  bytes.resize(bytes.size() / 2);
                                                  return bytes;
                                                }},
                                         Damage{"HeaderOnly",
                                                [] {
                                                  std::string bytes = ValidStoreBytes();
                                                  bytes.resize(100);
                                                  return bytes;
                                                }},
                                         Damage{"OverwrittenPage",
                                                [] {
                                                  std::string bytes = ValidStoreBytes();
                                                  const std::string junk = Garbage(4096);
                                                  std::copy(junk.begin(), junk.end(), bytes.begin() + 4096);
                                                  return bytes;
                                                }},
                                         Damage{"ForeignPrefsTable",
                                                [] {
                                                  TempDirectory dir;
                                                  const fs::path file = dir.path() / "foreign.sqlite3";
                                                  RawDatabase(file).Exec(
                                                      "CREATE TABLE prefs(a, b); PRAGMA user_version = 1;");
                                                  return ReadBytes(file);
                                                }}),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_P(DamagedStoreTest, IsMovedAsideLoggedAndReplacedByAFreshStore) {
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  const std::string damaged = GetParam().bytes();
  WriteBytes(file, damaged);
  const fs::path aside = dir.path() / ("prefs.sqlite3.corrupt-"s + kDamageStamp);

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dir.path(), kDamageTime);

  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines()[0];
  const std::string head = "Preferences: the store " + file.string() + " is damaged (";
  const std::string tail = "); moved it to " + aside.string() + " and started a fresh store";
  EXPECT_EQ(line.rfind(head, 0), 0u) << line;
  EXPECT_TRUE(line.size() > head.size() + tail.size() &&
              line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      << line;
  ExpectSameBytes(ReadBytes(aside), damaged, "the file moved aside");

  EXPECT_FALSE(store.IsInMemory());
  EXPECT_EQ(store.FilePath(), file);
  EXPECT_FALSE(store.HasKey("Score"));
  store.SetInt("Score", 11);
  EXPECT_EQ(store.GetInt("Score"), 11);

  log.Clear();
  store = PreferenceStore::Open(dir.path(), kDamageTime);  // the fresh store is sound
  EXPECT_EQ(store.GetInt("Score"), 11);
  EXPECT_TRUE(log.lines().empty());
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

TEST(DamagedStore, FileThatCannotBeReadIsMovedAside) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  TempDirectory dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  const std::string bytes = ValidStoreBytes();
  WriteBytes(file, bytes);
  fs::permissions(file, fs::perms::none);
  const fs::path aside = dir.path() / ("prefs.sqlite3.corrupt-"s + kDamageStamp);

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dir.path(), kDamageTime);

  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"Preferences: the store " + file.string() + " cannot be read and written (" +
                                     std::generic_category().message(EACCES) + "); moved it to " + aside.string() +
                                     " and started a fresh store"});
  EXPECT_FALSE(store.IsInMemory());
  fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write);
  ExpectSameBytes(ReadBytes(aside), bytes, "the file moved aside");
}

// ---------------------------------------------------------------------------------------------
// Places that cannot be written, and stores of a newer program: nothing on disk changes.

TEST(UnwritableDirectory, PathUnderARegularFileGivesAnInMemoryStore) {
  TempDirectory dir;
  const fs::path blocker = dir.path() / "blocker";
  WriteBytes(blocker, "keep me");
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

TEST(UnwritableDirectory, ReadOnlyDirectoryGivesAnInMemoryStore) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  TempDirectory dir;
  const fs::path dataDir = dir.path() / "data";
  fs::create_directory(dataDir);
  fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec);

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dataDir);
  fs::permissions(dataDir, fs::perms::owner_all);

  EXPECT_TRUE(log.Contains("Preferences: cannot write to the data directory " + dataDir.string() + " (" +
                           std::generic_category().message(EACCES) + "); " + kInMemoryNote))
      << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_TRUE(store.IsInMemory());
  EXPECT_TRUE(fs::is_empty(dataDir));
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
    EXPECT_FALSE(store.HasKey("Score"));
    EXPECT_EQ(store.GetInt("Score", -1), -1);
    store.SetInt("Score", 6);
    EXPECT_EQ(store.GetInt("Score"), 6);
  }
  EXPECT_TRUE(ReadBytes(file) == before) << "the store's bytes changed";
  EXPECT_EQ(EntryNames(dir.path()), entriesBefore);
  EXPECT_EQ(RawDatabase(file).Text("SELECT value FROM prefs WHERE key = 'Score'"), "5");
}

// ---------------------------------------------------------------------------------------------
// SQLite errors on single calls: logged without the value, default returned, nothing thrown.

TEST(StoreCallErrors, WriteWhileAnotherConnectionHoldsTheLockIsLoggedAndSkipped) {
  TempDirectory dir;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  store.SetInt("Score", 1);
  RawDatabase other(dir.path() / "prefs.sqlite3");
  other.Exec("BEGIN IMMEDIATE");

  LogCapture log;
  store.SetInt("Score", 2);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: cannot write \"Score\": database is locked"});
  EXPECT_EQ(store.GetInt("Score"), 1);  // readers are not blocked in WAL mode

  other.Exec("ROLLBACK");
  store.SetInt("Score", 3);
  EXPECT_EQ(store.GetInt("Score"), 3);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(StoreCallErrors, TableDroppedUnderneathGivesDefaultsAndLogLines) {
  TempDirectory dir;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  store.SetInt("Score", 1);
  RawDatabase(dir.path() / "prefs.sqlite3").Exec("DROP TABLE prefs");

  LogCapture log;
  EXPECT_EQ(store.GetInt("Score", 9), 9);
  EXPECT_EQ(store.GetString("Score", "d"), "d");
  EXPECT_FALSE(store.HasKey("Score"));
  store.SetString("Name", "secret value");
  store.DeleteKey("Score");
  store.DeleteAll();

  const std::string reason = "no such table: prefs";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Preferences: cannot read \"Score\": " + reason,
                             "Preferences: cannot read \"Score\": " + reason,
                             "Preferences: cannot read \"Score\": " + reason,
                             "Preferences: cannot write \"Name\": " + reason,
                             "Preferences: cannot write \"Score\": " + reason,
                             "Preferences: cannot delete every key: " + reason,
                         }));
}

}  // namespace
