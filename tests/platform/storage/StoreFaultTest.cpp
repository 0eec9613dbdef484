// Faults of the disk under a session of play, injected one at a time as SQLite's own tests do:
// for every N, the Nth open, read, write, sync or truncate fails with an I/O error or a full
// disk. Afterwards the store opens, passes its integrity check, and holds every value it had
// committed before the fault (and, the fault being a single one, everything the session wrote).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "FaultyDisk.h"
#include "TempDirectory.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::PreferenceStore;
using storage_test::FaultyDisk;
using storage_test::TempDirectory;

using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value>;

const std::chrono::system_clock::time_point kTime{std::chrono::seconds{1797967800}};

// What a session wrote, and what it knew to be on disk (every write made while nothing was
// left unsaved).
struct Ledger {
  Values written;
  Values committed;

  void Set(PreferenceStore& store, const std::string& key, const Value& value) {
    if (std::holds_alternative<int>(value)) {
      store.SetInt(key, std::get<int>(value));
    } else {
      store.SetString(key, std::get<std::string>(value));
    }
    written[key] = value;
    EXPECT_EQ(Read(store, key, value), value) << key << ": a write is read back as written, saved or not";
    if (!store.HasUnsavedWrites()) committed = written;
  }

  static Value Read(const PreferenceStore& store, const std::string& key, const Value& like) {
    if (std::holds_alternative<int>(like)) return store.GetInt(key, -1);
    return store.GetString(key, "<none>");
  }
};

// The progress before the session: the game's keys and enough padding for several pages.
void WriteStart(const fs::path& dir) {
  PreferenceStore store = PreferenceStore::Open(dir);
  store.SetInt("Level", 5);
  store.SetInt("Coin", 100);
  store.SetInt("BestScore", 40);
  store.SetInt("Score", 0);
  store.SetString("LevelID", "0,1,");
  for (int i = 0; i < 12; ++i) store.SetString("Pad" + std::to_string(i), std::string(120, static_cast<char>('a' + i)));
}

Values StartValues() {
  return {{"Level", 5}, {"Coin", 100}, {"BestScore", 40}, {"Score", 0}, {"LevelID", std::string("0,1,")}};
}

// A level played and won, the scene reloaded, part of the next level, and a quit: the writes of
// the game in their order, with the checkpoints of the scene load and the quit.
void PlaySession(const fs::path& dir, Ledger& ledger) {
  PreferenceStore store = PreferenceStore::Open(dir, kTime);
  ledger.committed = StartValues();
  ledger.written = ledger.committed;
  int coin = 100;
  int score = 0;
  for (int i = 0; i < 10; ++i) {
    ledger.Set(store, "Coin", ++coin);
    ledger.Set(store, "Score", score += 3);
  }
  ledger.Set(store, "BestScore", score + 40);
  ledger.Set(store, "Level", 6);
  store.Checkpoint();
  ledger.Set(store, "LevelID", std::string("0,1,2,3,"));
  for (int i = 0; i < 6; ++i) ledger.Set(store, "Coin", ++coin);
  ledger.Set(store, "Level", 7);
  store.Checkpoint();
}

std::string IntegrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

struct FaultCase {
  const char* name;
  FaultyDisk::Call call;
  FaultyDisk::Error error;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class StoreFaultTest : public testing::TestWithParam<FaultCase> {};

INSTANTIATE_TEST_SUITE_P(
    Calls, StoreFaultTest,
    testing::Values(FaultCase{"OpenIoError", FaultyDisk::Call::Open, FaultyDisk::Error::Io},
                    FaultCase{"OpenFull", FaultyDisk::Call::Open, FaultyDisk::Error::Full},
                    FaultCase{"ReadIoError", FaultyDisk::Call::Read, FaultyDisk::Error::Io},
                    FaultCase{"WriteIoError", FaultyDisk::Call::Write, FaultyDisk::Error::Io},
                    FaultCase{"WriteFull", FaultyDisk::Call::Write, FaultyDisk::Error::Full},
                    FaultCase{"SyncIoError", FaultyDisk::Call::Sync, FaultyDisk::Error::Io},
                    FaultCase{"SyncFull", FaultyDisk::Call::Sync, FaultyDisk::Error::Full},
                    FaultCase{"TruncateIoError", FaultyDisk::Call::Truncate, FaultyDisk::Error::Io},
                    FaultCase{"TruncateFull", FaultyDisk::Call::Truncate, FaultyDisk::Error::Full}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_P(StoreFaultTest, EveryNthCallFailingLosesNoCommittedValue) {
  const FaultCase& fault = GetParam();
  int calls = 0;
  {
    TempDirectory dir(TempDirectory::InMemoryBase());
    WriteStart(dir.path());
    FaultyDisk disk(FaultyDisk::Fault::None);
    Ledger ledger;
    LogCapture log;
    PlaySession(dir.path(), ledger);
    calls = disk.Count(fault.call);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  }
  ASSERT_GT(calls, 0) << "the session makes no such call";

  for (int n = 1; n <= calls; ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls) + " fails");
    TempDirectory dir(TempDirectory::InMemoryBase());
    WriteStart(dir.path());
    Ledger ledger;
    LogCapture log;
    {
      FaultyDisk disk(FaultyDisk::Fault::None);
      disk.FailNth(fault.call, n, fault.error);
      PlaySession(dir.path(), ledger);
      EXPECT_TRUE(disk.Failed());
    }

    const fs::path file = dir.path() / "prefs.sqlite3";
    PreferenceStore store = PreferenceStore::Open(dir.path(), kTime);
    ASSERT_FALSE(store.IsInMemory());
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
          << "a sound store was taken for damaged: " << entry.path();
    }
    EXPECT_EQ(IntegrityOf(file), "ok");
    for (const auto& [key, committed] : ledger.committed) {
      const Value stored = Ledger::Read(store, key, committed);
      if (std::holds_alternative<int>(committed)) {
        EXPECT_GE(std::get<int>(stored), std::get<int>(committed)) << key << " went back";
      }
      // A single fault is followed by writes that work: everything written reaches the disk.
      EXPECT_EQ(stored, ledger.written.at(key)) << key;
    }
    EXPECT_EQ(store.GetString("Pad11"), std::string(120, 'l'));
  }
}

}  // namespace
