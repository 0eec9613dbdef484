// The store's part in the frame: a checkpoint at each scene load, and its notice on screen
// while progress can't be saved.

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/PreferenceKeeper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Notices.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Every scene is empty.
class EmptyScenes : public SceneSource {
 public:
  // Every name gets the same empty list, never null, so the load of "Next" below needs no scene
  // data. The pointer leads into this object, which must therefore outlive its use by the engine.
  const std::vector<GameObject*>* FindSceneRoots(std::string_view) const override { return &none_; }

 private:
  std::vector<GameObject*> none_;
};

// The value under `key` in the database file alone, its write-ahead log left out.
std::string InDatabaseFile(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  // Stays the result when the file does not open, the query cannot be prepared or the key has no
  // row.
  std::string value = "<none>";
  // With immutable=1 SQLite takes the file as unchanging and does not look at the write-ahead log.
  // An ordinary open would read the log too and find the value before any checkpoint.
  const std::string uri = "file:" + file.string() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
      // The text belongs to the statement, so it is copied into the string before sqlite3_finalize
      // frees it.
      if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  // Comes after the finalize, since sqlite3_close refuses a connection with live statements. It is
  // also due after a failed open, which can still leave a handle.
  sqlite3_close(db);
  return value;
}

class PreferenceKeeperTest : public ::testing::Test {
 protected:
  PreferenceKeeperTest() {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directory.
    dir_ = fs::temp_directory_path() / ("tintrail-keeper-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine_.SetSceneSource(&scenes_);
    PreferenceKeeper::Of(engine_);
  }
  ~PreferenceKeeperTest() override {
    // The stores are locals of the test bodies and already gone here, so the pointer to them must
    // not stay behind.
    PlayerPrefs::SetStore(nullptr);
    fs::remove_all(dir_);
  }

  const std::string* StoreNotice() { return Notices::Of(engine_).Find(PreferenceKeeper::kNoticeKey); }

  LogCapture log_;
  fs::path dir_;
  // Declared before the engine, so it is built earlier and destroyed later than the engine that
  // points to it.
  EmptyScenes scenes_;
  Engine engine_;
};

TEST_F(PreferenceKeeperTest, TheStoresNoticeIsShownWhileItCannotSaveAndGoesAfter) {
  // A data directory under a regular file cannot be made: nothing can be saved.
  std::ofstream(dir_ / "blocker") << "a file";
  PreferenceStore blocked = PreferenceStore::Open(dir_ / "blocker" / "data");
  ASSERT_FALSE(blocked.Notice().empty());
  PlayerPrefs::SetStore(&blocked);
  // The notice is looked for only after a frame has run, both here when it appears and below when
  // it goes.
  engine_.RunFrame(1.0 / 60);
  ASSERT_NE(StoreNotice(), nullptr);
  EXPECT_EQ(*StoreNotice(), blocked.Notice());
  // rfind from position 0 can match only at the very start, which makes this a test for the
  // prefix.
  EXPECT_EQ(StoreNotice()->rfind("Progress can't be saved: ", 0), 0u) << *StoreNotice();

  PreferenceStore fine = PreferenceStore::Open(dir_ / "data");
  PlayerPrefs::SetStore(&fine);
  engine_.RunFrame(1.0 / 60);
  EXPECT_EQ(StoreNotice(), nullptr);
}

TEST_F(PreferenceKeeperTest, ASceneLoadFoldsTheLogIntoTheDatabaseFile) {
  PreferenceStore store = PreferenceStore::Open(dir_);
  PlayerPrefs::SetStore(&store);
  PlayerPrefs::SetInt("Level", 4);
  EXPECT_EQ(InDatabaseFile(store.FilePath(), "Level"), "<none>") << "written to the log only, during play";

  engine_.LoadScene("Next");
  // The checkpoint is looked for after the frame that follows LoadScene, not straight after the
  // call.
  engine_.RunFrame(1.0 / 60);
  EXPECT_EQ(InDatabaseFile(store.FilePath(), "Level"), "4");
}

}  // namespace
}  // namespace platform
