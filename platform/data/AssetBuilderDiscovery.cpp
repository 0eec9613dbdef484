/*
 * Walks the assets directory, parses the JSON files it accepts and sorts them into scenes, typed
 * assets and templates. Discover gathers relative paths and sorts them before AddFile reads any of
 * them. The first folder of a path decides both the kind of the file and the key it is stored
 * under.
 */
#include "platform/data/AssetBuilder.h"

#include <algorithm>
#include <system_error>

namespace platform::assets_detail {

namespace fs = std::filesystem;

void AssetBuilder::Discover() {
  const std::string folderText = QuoteFolder(directory_);
  std::error_code ec;
  fs::recursive_directory_iterator it(directory_, ec);
  if (ec) Fail("assets folder " + folderText + " cannot be read: " + ec.message());
  std::vector<std::string> files;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) Fail("assets folder " + folderText + " cannot be read: " + ec.message());
    const fs::path& path = it->path();
    const std::string fileName = path.filename().string();
    const bool isFolder = it->is_directory(ec);
    // Hidden files (editor leftovers) and the build settings are not assets.
    if ((!fileName.empty() && fileName.front() == '.') || (isFolder && it.depth() == 0 && fileName == "settings")) {
      // Keeps the next increment from descending into the skipped folder. A "settings" folder
      // deeper down, such as "templates/settings", is still walked.
      if (isFolder) it.disable_recursion_pending();
      continue;
    }
    if (isFolder || !it->is_regular_file(ec) || path.extension() != ".json") continue;
    files.push_back(path.lexically_relative(directory_).generic_string());
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops and the error
  // is picked up here.
  if (ec) Fail("assets folder " + folderText + " cannot be read: " + ec.message());
  // Directory order is unspecified; sorting makes the first fault reported repeatable.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) AddFile(file);
}

void AssetBuilder::AddFile(const std::string& relative) {
  Unit unit;
  unit.display = (directory_ / relative).generic_string();
  std::string why;
  if (!ReadJsonFile(directory_ / relative, unit.doc, why)) Fail(unit.display + ": " + why);
  const std::string name = relative.substr(0, relative.size() - std::string_view(".json").size());
  const auto slash = name.find('/');
  const std::string first = slash == std::string::npos ? std::string() : name.substr(0, slash);
  if (first == "scenes") {
    unit.kind = UnitKind::Scene;
    unit.name = name.substr(slash + 1);
    scenes_.emplace(unit.name, std::move(unit));
  } else if (const TypeInfo* type = first.empty() ? nullptr : registry_.FindAssetFolder(first)) {
    unit.kind = UnitKind::Asset;
    // Only the first folder is cut: with "materials" registered, "materials/metal/Red.json" is
    // stored there as "metal/Red".
    unit.name = name.substr(slash + 1);
    unit.assetType = type;
    assets_[first].emplace(unit.name, std::move(unit));
  } else {
    unit.kind = UnitKind::Template;
    // Templates keep their folder in the name, and files directly in the directory land here too.
    unit.name = name;
    templates_.emplace(unit.name, std::move(unit));
  }
}

}  // namespace platform::assets_detail
