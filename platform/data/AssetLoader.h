#pragma once
// One load of an assets directory: every file read, checked and built into a fresh template
// store. Used by AssetStore; other code goes through AssetStore.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace platform {

/// Everything one successful load made. Destroying it frees every template, scene tree and
/// asset at once (references to them read empty afterwards).
struct AssetContents {
  /// The template store: every template tree and every scene's object trees.
  std::unique_ptr<Scene> scene;
  /// Asset objects (materials, ...), owned here.
  std::vector<std::unique_ptr<Object>> assets;
  /// Template roots by name ("templates/PixelBlock"), in byte order of the names.
  std::map<std::string, GameObject*, std::less<>> templates;
  /// Assets by folder ("materials") and name ("Red").
  std::map<std::string, std::map<std::string, Object*, std::less<>>, std::less<>> assetsByFolder;
  /// Scene roots by scene name ("Main"), in file order.
  std::map<std::string, std::vector<GameObject*>, std::less<>> scenes;
};

/// Loads an assets directory in one go (see platform/data/FORMAT.md for the format).
class AssetLoader {
 public:
  /// The most objects one template or scene file expands to, the objects of the templates it
  /// nests counted in (a template is static data, so its size is known at load). The game's
  /// largest template has under 100 objects; nesting multiplies, and a file over this fails
  /// the load like any mistake.
  static constexpr std::size_t kMaxObjectsPerFile = 100000;

  /// Reads every data file under `directory` and builds it with the types of `registry`.
  /// True with `out` filled; or false with `error` set to one message naming the file, the
  /// object path and the field of the first fault, and `out` left empty (nothing built
  /// survives a failed load).
  static bool Load(Registry& registry, const std::filesystem::path& directory, AssetContents& out, std::string& error);
};

}  // namespace platform
