// tintrail_store_probe DATA_DIR: what the game would find in the preference store of DATA_DIR,
// for the soak and kill scripts. Prints one JSON object on stdout:
//   {"asLeft": "<integrity check of prefs.sqlite3 as found, or absent>",
//    "store": "disk" | "memory", "recovered": true|false,
//    "integrity": "<integrity check after the store was opened and closed>",
//    "level": N, "best": N, "coins": N}
// and the store's log lines on stderr. "recovered" is true when opening found damage (or a
// replacement to finish). Exit 0 when the store opened on disk and both checks say "ok".

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;

// SQLite's integrity check of `file` opened as the game opens it (its -wal journal applied),
// without creating it: "absent" when there is no such file.
std::string Integrity(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return "absent";
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(stmt);
      result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : sqlite3_errmsg(db);
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  for (char& c : result) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
    return 2;
  }
  const fs::path dir = argv[1];
  const fs::path file = dir / platform::PreferenceStore::kFileName;
  platform::LogSinks::SetConsoleToStderr(true);
  const std::string asLeft = fs::exists(file.string() + ".new") ? "absent" : Integrity(file);
  bool recovered = false;
  bool onDisk = false;
  int level = 0, best = 0, coins = 0;
  {
    platform::LogSinks::BeginCapture();
    platform::PreferenceStore store = platform::PreferenceStore::Open(dir);
    const std::vector<std::string> lines = platform::LogSinks::EndCapture();
    for (const std::string& line : lines) {
      std::fprintf(stderr, "%s\n", line.c_str());
      recovered = recovered || line.find(" is damaged ") != std::string::npos ||
                  line.find("finished replacing") != std::string::npos;
    }
    onDisk = !store.IsInMemory();
    level = store.GetInt("Level", 1);
    best = store.GetInt("BestScore", 0);
    coins = store.GetInt("Coin", 0);
  }
  const std::string after = Integrity(file);
  std::printf(
      "{\"asLeft\": \"%s\", \"store\": \"%s\", \"recovered\": %s, \"integrity\": \"%s\", \"level\": %d, \"best\": %d, "
      "\"coins\": %d}\n",
      asLeft.c_str(), onDisk ? "disk" : "memory", recovered ? "true" : "false", after.c_str(), level, best, coins);
  const bool fine = onDisk && after == "ok" && (asLeft == "ok" || asLeft == "absent");
  return fine ? 0 : 1;
}
