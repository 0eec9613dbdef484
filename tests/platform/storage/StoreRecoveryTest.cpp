// Replacing a damaged store, step by step: a failure or a kill (a fault hook stops the
// replacement there, leaving the files as a killed process would) at any step loses nothing the
// damaged store held, and the next start finishes what was left.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::PreferenceStore;
using platform::RecoveryFault;
using storage_test::ReadBytes;
using storage_test::TempDirectory;
using storage_test::WriteBytes;

// The first start finds the damage; the second start comes after the first stopped.
const std::chrono::system_clock::time_point kFirstStart{std::chrono::seconds{1797967800}};
const std::chrono::system_clock::time_point kSecondStart{std::chrono::seconds{1797967860}};

// Gives the text of SQLite's integrity check, "ok" for a sound file. A failed open, prepare or
// step leaves "cannot open" instead. Opening read-only without the create flag makes a missing
// file fail here rather than come into being as an empty, sound database.
std::string IntegrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // The text belongs to the statement, so it is copied into the string before the finalize
      // below frees it.
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  // Runs after a failed open too, since SQLite usually hands back a handle even then; closing a
  // null one does nothing.
  sqlite3_close(db);
  return result;
}

void WriteProgress(PreferenceStore& store) {
  store.SetInt("Level", 7);
  store.SetInt("Coin", 123);
  store.SetInt("BestScore", 40);
  store.SetString("LevelID", "3,1,4,0,2,");
  for (int i = 0; i < 20; ++i) store.SetString("Pad" + std::to_string(i), std::string(100, static_cast<char>('a' + i)));
}

// Must match WriteProgress value for value. Of the padding only the last row is read: i = 19 gives
// 'a' + 19 = 't', a hundred times.
void ExpectProgress(const PreferenceStore& store) {
  EXPECT_EQ(store.GetInt("Level"), 7);
  EXPECT_EQ(store.GetInt("Coin"), 123);
  EXPECT_EQ(store.GetInt("BestScore"), 40);
  EXPECT_EQ(store.GetString("LevelID"), "3,1,4,0,2,");
  EXPECT_EQ(store.GetString("Pad19"), std::string(100, 't'));
}

// A store of the player's progress whose header says a schema version no program writes: damage
// that leaves every row readable. Returns the damaged bytes.
std::string WriteDamagedStore(const fs::path& dir) {
  {
    // The inner scope destroys the store before its file is read and patched, so no open store is
    // writing to the file meanwhile.
    PreferenceStore store = PreferenceStore::Open(dir);
    WriteProgress(store);
  }
  const fs::path file = dir / "prefs.sqlite3";
  std::string bytes = ReadBytes(file);
  // Bytes 60 to 63 of an SQLite header hold the user version, a big-endian integer, which becomes
  // 0xdededede. The row data lies elsewhere and stays as written.
  for (int i = 0; i < 4; ++i) bytes[60 + i] = static_cast<char>(0xde);
  WriteBytes(file, bytes);
  return bytes;
}

std::set<std::string> EntryNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

struct Interruption {
  const char* name;
  RecoveryFault fault;
  bool secondStartFinishes;  // the second start finds a complete copy and swaps it in
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Interruption& i, std::ostream* out) { *out << i.name; }

using Kind = RecoveryFault::Kind;

class RecoveryInterruptedTest : public testing::TestWithParam<Interruption> {};

// The number in each fault is the step: 1 writes the copy, 2 names it complete, 3 moves the damage
// aside, 4 puts the copy in place. Fail n means step n did not happen, Stop n that it was the last
// to happen. So {Fail, 2} leaves no complete copy and expects false, while {Stop, 2} leaves one
// and expects true. {Stop, 4} is false because nothing remains to finish.
INSTANTIATE_TEST_SUITE_P(
    Steps, RecoveryInterruptedTest,
    testing::Values(Interruption{"FailWritingTheCopy", {Kind::Fail, 1}, false},
                    Interruption{"FailNamingTheCopyComplete", {Kind::Fail, 2}, false},
                    Interruption{"FailMovingTheDamageAside", {Kind::Fail, 3}, true},
                    Interruption{"FailPuttingTheCopyInPlace", {Kind::Fail, 4}, true},
                    Interruption{"KilledAfterWritingTheCopy", {Kind::Stop, 1}, false},
                    Interruption{"KilledAfterNamingTheCopyComplete", {Kind::Stop, 2}, true},
                    Interruption{"KilledAfterMovingTheDamageAside", {Kind::Stop, 3}, true},
                    Interruption{"KilledAfterPuttingTheCopyInPlace", {Kind::Stop, 4}, false}),
    [](const testing::TestParamInfo<Interruption>& info) { return info.param.name; });

TEST_P(RecoveryInterruptedTest, LosesNothingAndTheNextStartEndsWithASoundStore) {
  const Interruption& param = GetParam();
  TempDirectory dir(TempDirectory::InMemoryBase());
  const fs::path file = dir.path() / "prefs.sqlite3";
  const std::string damaged = WriteDamagedStore(dir.path());

  LogCapture log;
  {
    PreferenceStore first = PreferenceStore::Open(dir.path(), kFirstStart, param.fault);
    // Only a failed step lets the start carry on with usable values; after a stop the object
    // stands for a killed process, so nothing is asked of it.
    if (param.fault.kind == Kind::Fail) {
      // The start goes on with what the damaged store held, and says that it cannot save.
      ExpectProgress(first);
      EXPECT_TRUE(first.IsInMemory());
      EXPECT_EQ(first.Notice(), "Progress can't be saved: the save file is damaged and can't be replaced");
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find("a test made it fail"), std::string::npos) << log.lines()[0];
    }
  }

  // Drops the first start's lines, so that the first line read below comes from the second start.
  log.Clear();
  PreferenceStore second = PreferenceStore::Open(dir.path(), kSecondStart);
  ASSERT_FALSE(second.IsInMemory());
  ExpectProgress(second);
  EXPECT_EQ(second.Notice(), "");
  // rfind with position 0 can match only at the beginning, which makes this a prefix test.
  const bool finished = !log.lines().empty() && log.lines()[0].rfind("Preferences: finished replacing", 0) == 0;
  EXPECT_EQ(finished, param.secondStartFinishes) << (log.lines().empty() ? "no line" : log.lines()[0]);
  // Shows that the store still takes a write; the file checks below then run with that write made.
  second.SetInt("Level", 8);

  // The damaged bytes are kept under an aside name; no copy of the replacement is left over.
  int asideCopies = 0;
  for (const std::string& name : EntryNames(dir.path())) {
    EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
    EXPECT_EQ(name.find(".new"), std::string::npos) << name;
    // SQLite's -wal and -shm companions may carry the aside name too, but they are not the
    // database file and must not be counted or compared.
    if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      ++asideCopies;
      // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
      EXPECT_TRUE(ReadBytes(dir.path() / name) == damaged) << name << " is not the damaged store";
    }
  }
  // Exactly one, whichever start moved the damage: a second start that begins again must not leave
  // another.
  EXPECT_EQ(asideCopies, 1);
  EXPECT_EQ(IntegrityOf(file), "ok");
}

TEST(RecoveryInterrupted, AStartFindingOnlyTheCompleteCopyPutsItInPlace) {
  TempDirectory dir(TempDirectory::InMemoryBase());
  const fs::path file = dir.path() / "prefs.sqlite3";
  WriteDamagedStore(dir.path());
  // The returned store is a temporary, gone at the end of this statement. Stopping after step 3
  // leaves the damage aside and the copy still under its .new name, so no file has the store's own
  // name, as the two assertions confirm.
  PreferenceStore::Open(dir.path(), kFirstStart, {Kind::Stop, 3});
  ASSERT_FALSE(fs::exists(file));
  ASSERT_TRUE(fs::exists(file.string() + ".new"));

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dir.path(), kSecondStart);
  // Comparing the whole list also proves that nothing else was logged.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Preferences: finished replacing the damaged store " + file.string() +
                                                  " with the copy of its values made before the game stopped"});
  ExpectProgress(store);
}

TEST(RecoveryInterrupted, AnUnfinishedCopyIsRemovedAndTheDamagedStoreReadAgain) {
  TempDirectory dir(TempDirectory::InMemoryBase());
  const fs::path file = dir.path() / "prefs.sqlite3";
  WriteDamagedStore(dir.path());
  // Neither text is a database, so the progress expected below can come only from the damaged
  // store.
  WriteBytes(file.string() + ".partial", "half a copy");
  WriteBytes(file.string() + ".partial-journal", "its journal");

  LogCapture log;
  PreferenceStore store = PreferenceStore::Open(dir.path(), kFirstStart);
  ASSERT_EQ(log.lines().size(), 1u);
  // The prefix stops before the version number, leaving the test independent of how that is
  // printed.
  EXPECT_EQ(log.lines()[0].rfind("Preferences: the store " + file.string() + " is damaged (schema version ", 0), 0u)
      << log.lines()[0];
  ExpectProgress(store);
  EXPECT_FALSE(fs::exists(file.string() + ".partial"));
  EXPECT_FALSE(fs::exists(file.string() + ".partial-journal"));
}

}  // namespace
