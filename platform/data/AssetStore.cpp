/*
 * Keeps the result of the last successful load and answers lookups from it. Load replaces the
 * whole contents at once; until the first success, lookups give null, empty lists or zero. The
 * pointers handed out belong to the contents, so they last only until the next successful Load or
 * the store's end.
 */
#include "platform/data/AssetStore.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/data/AssetLoader.h"
#include "platform/data/Resources.h"

namespace platform {

AssetStore::AssetStore(Registry& registry, std::filesystem::path directory)
    : registry_(registry), directory_(std::move(directory)) {}

// The body runs before the members are destroyed, so the contents still exist while Resources lets
// go of this store.
AssetStore::~AssetStore() { Resources::ReleaseStore(this); }

std::filesystem::path AssetStore::DefaultDirectory() {
#if !defined(__EMSCRIPTEN__)
  // An installed game, `<prefix>/bin/tintrail`, reads `<prefix>/share/tintrail`, wherever the
  // prefix is and whatever the current folder; a build reads the checkout's folder.
  static const std::filesystem::path installed = [] {
    std::error_code ec;
    // Where this link cannot be read, the result is empty and the built-in folder is used.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return std::filesystem::path();
    // /usr/bin/tintrail loses two parts, leaving /usr, and gives /usr/share/tintrail. The folder
    // counts only if it contains "scenes".
    const std::filesystem::path share = program.parent_path().parent_path() / "share" / "tintrail";
    return std::filesystem::is_directory(share / "scenes", ec) ? share : std::filesystem::path();
  }();
  if (!installed.empty()) return installed;
#endif
  return TINTRAIL_ASSETS_DIR;
}

bool AssetStore::Load(std::string& error) {
  // Built beside the current contents, which are freed only by the assignment below; a failed load
  // therefore changes nothing, and a reload holds both in memory for a while.
  auto fresh = std::make_unique<AssetContents>();
  if (!AssetLoader::Load(registry_, directory_, *fresh, error)) return false;
  contents_ = std::move(fresh);
  return true;
}

GameObject* AssetStore::FindTemplate(std::string_view name) const {
  if (!contents_) return nullptr;
  const auto it = contents_->templates.find(name);
  return it == contents_->templates.end() ? nullptr : it->second;
}

Object* AssetStore::FindAsset(std::string_view folder, std::string_view name) const {
  if (!contents_) return nullptr;
  const auto units = contents_->assetsByFolder.find(folder);
  if (units == contents_->assetsByFolder.end()) return nullptr;
  const auto it = units->second.find(name);
  return it == units->second.end() ? nullptr : it->second;
}

std::vector<GameObject*> AssetStore::TemplatesIn(std::string_view folder) const {
  std::vector<GameObject*> out;
  if (!contents_) return out;
  while (folder.ends_with('/')) folder.remove_suffix(1);
  while (folder.starts_with('/')) folder.remove_prefix(1);
  // The closing slash keeps "Groups/G_1" from matching "Groups/G_10/...". An empty folder gives an
  // empty prefix, which selects names without any slash.
  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
  // The map is ordered by the whole name; files of one folder sort by file name, ".json"
  // included, which can differ from the order of the names alone (for "A-b" and "A").
  std::vector<std::pair<std::string, GameObject*>> found;
  // Names sharing a prefix stand together in the ordered map, so the walk starts at the first and
  // stops at the first name without it.
  for (auto it = contents_->templates.lower_bound(prefix); it != contents_->templates.end(); ++it) {
    const std::string& name = it->first;
    if (!name.starts_with(prefix)) break;
    const std::string_view file = std::string_view(name).substr(prefix.size());
    // A template in a subfolder is passed over, not a reason to stop: direct files may still
    // follow it.
    if (file.find('/') != std::string_view::npos) continue;
    found.emplace_back(std::string(file) + ".json", it->second);
  }
  // '-' sorts before '.', so "A-b.json" comes before "A.json", although the map holds "A" before
  // "A-b".
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.reserve(found.size());
  for (auto& [file, root] : found) out.push_back(root);
  return out;
}

const std::vector<GameObject*>* AssetStore::FindSceneRoots(std::string_view name) const {
  if (!contents_) return nullptr;
  const auto it = contents_->scenes.find(name);
  // Points into the contents, so a caller must not keep it across a reload.
  return it == contents_->scenes.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetStore::TemplateNames() const {
  std::vector<std::string> out;
  if (contents_)
    for (const auto& [name, root] : contents_->templates) out.push_back(name);
  return out;
}

std::vector<std::string> AssetStore::SceneNames() const {
  std::vector<std::string> out;
  if (contents_)
    for (const auto& [name, roots] : contents_->scenes) out.push_back(name);
  return out;
}

std::size_t AssetStore::templateCount() const { return contents_ ? contents_->templates.size() : 0; }
std::size_t AssetStore::assetCount() const { return contents_ ? contents_->assets.size() : 0; }
std::size_t AssetStore::objectCount() const { return contents_ ? contents_->scene->objectCount() : 0; }
const Scene* AssetStore::templateScene() const { return contents_ ? contents_->scene.get() : nullptr; }

}  // namespace platform
