/*
 * Checks that the static PlayerPrefs calls go to whichever PreferenceStore is installed, and to a
 * process-wide in-memory store when none is. The installed pointer and that fallback store outlive
 * a single test, so the fixture uninstalls and empties before each one. The tests install a store,
 * write through one side and read through the other, then uninstall or destroy it. The store stays
 * the caller's own object, and its destruction must also uninstall it.
 */
#include <gtest/gtest.h>

#include "TempDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace {
using platform::PlayerPrefs;
using platform::PreferenceStore;

class PlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Uninstalling comes first: DeleteAll acts on the installed store, so only then does it clear
    // the process-wide one, which may still hold what an earlier test wrote.
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::DeleteAll();
  }
  void TearDown() override { PlayerPrefs::SetStore(nullptr); }
};

TEST_F(PlayerPrefsTest, WithoutAnInstalledStoreAProcessWideMemoryStoreAnswers) {
  EXPECT_TRUE(PlayerPrefs::Store().IsInMemory());
  EXPECT_EQ(PlayerPrefs::GetInt("Score"), 0);
  PlayerPrefs::SetInt("Score", 12);
  PlayerPrefs::SetString("Name", "Hero");
  EXPECT_EQ(PlayerPrefs::GetInt("Score", -1), 12);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Hero");
  EXPECT_EQ(&PlayerPrefs::Store(), &PlayerPrefs::Store());
}

TEST_F(PlayerPrefsTest, EveryCallGoesToTheInstalledStore) {
  PreferenceStore store = PreferenceStore::OpenInMemory();
  store.SetInt("Level", 4);
  store.SetString("Skin", "Red");
  PlayerPrefs::SetStore(&store);
  EXPECT_EQ(&PlayerPrefs::Store(), &store);

  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
  EXPECT_EQ(PlayerPrefs::GetString("Skin"), "Red");
  // Level holds the int 4, so asking for it as text gives the default.
  EXPECT_EQ(PlayerPrefs::GetString("Level", "text default"), "text default");
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 5), 5);
  PlayerPrefs::SetInt("Score", 30);
  PlayerPrefs::SetString("Name", "Hero");
  PlayerPrefs::Save();
  EXPECT_EQ(store.GetInt("Score"), 30);
  EXPECT_EQ(store.GetString("Name"), "Hero");
  EXPECT_TRUE(PlayerPrefs::HasKey("Score"));

  PlayerPrefs::DeleteKey("Score");
  EXPECT_FALSE(store.HasKey("Score"));
  EXPECT_TRUE(store.HasKey("Level"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_FALSE(store.HasKey("Name"));

  PlayerPrefs::SetInt("Kept", 1);
  PlayerPrefs::SetStore(nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("Kept"));  // back on the process-wide store
  EXPECT_TRUE(store.HasKey("Kept"));
}

TEST_F(PlayerPrefsTest, DestroyedStoreUninstallsItself) {
  PreferenceStore other = PreferenceStore::OpenInMemory();
  {
    PreferenceStore store = PreferenceStore::OpenInMemory();
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("Score", 1);
  }
  EXPECT_TRUE(PlayerPrefs::Store().IsInMemory());
  EXPECT_FALSE(PlayerPrefs::HasKey("Score"));  // the process-wide store answers, not freed memory
  PlayerPrefs::SetInt("Score", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Score"), 2);

  PlayerPrefs::SetStore(&other);
  { PreferenceStore unrelated = PreferenceStore::OpenInMemory(); }
  EXPECT_EQ(&PlayerPrefs::Store(), &other);  // destroying another store leaves the installed one
}

TEST_F(PlayerPrefsTest, WritesThroughAnInstalledDiskStoreAreKept) {
  storage_test::TempDirectory dir;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("BestScore", 250);
    // Uninstalled before the scope closes the store; the value read back below comes from the file
    // through a newly opened store.
    PlayerPrefs::SetStore(nullptr);
  }
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("BestScore"), 250);
}

}  // namespace
