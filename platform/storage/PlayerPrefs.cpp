/*
 * Forwards reads and writes to whichever store Store() picks at that moment, so a newly installed
 * store answers from the next call on. The installed pointer is borrowed and never deleted here.
 */
#include "platform/storage/PlayerPrefs.h"

#include "platform/storage/PreferenceStore.h"

namespace platform {
namespace {
PreferenceStore* installed = nullptr;
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() {}
void PlayerPrefs::Checkpoint() { Store().Checkpoint(); }

void PlayerPrefs::SetStore(PreferenceStore* store) { installed = store; }

void PlayerPrefs::ReleaseStore(const PreferenceStore* store) {
  // A store destroyed after another took its place must not uninstall its successor.
  if (installed == store) installed = nullptr;
}

PreferenceStore& PlayerPrefs::Store() {
  if (installed != nullptr) return *installed;
  // Built on first need and kept; values written here are not carried into a store installed
  // later.
  static PreferenceStore fallback = PreferenceStore::OpenInMemory();
  return fallback;
}

}  // namespace platform
