/*
 * Turns game paths into store paths under "Resources/" and hands each lookup to one process-wide
 * store pointer, which is null until a store is installed.
 */
#include "platform/data/Resources.h"

#include <string>

#include "platform/data/AssetStore.h"

namespace platform {
namespace {
const AssetStore* g_store = nullptr;

// Leading slashes go first, so "/Groups/A" and "Groups/A" both become "Resources/Groups/A".
std::string UnderResources(std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  return "Resources/" + std::string(path);
}
}  // namespace

std::vector<GameObject*> Resources::LoadAll(std::string_view folder) {
  if (!g_store) return {};
  return g_store->TemplatesIn(UnderResources(folder));
}

GameObject* Resources::Load(std::string_view path) {
  return g_store ? g_store->FindTemplate(UnderResources(path)) : nullptr;
}

void Resources::SetStore(const AssetStore* store) { g_store = store; }

void Resources::ReleaseStore(const AssetStore* store) {
  // A store that has already been replaced must not uninstall its successor.
  if (g_store == store) g_store = nullptr;
}

const AssetStore* Resources::Store() { return g_store; }

}  // namespace platform
