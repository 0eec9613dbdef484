#pragma once
// The designer's project in memory: every template, scene and asset of the assets folder,
// read and checked once at start. The format is described in platform/data/FORMAT.md.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

struct AssetContents;

/// Holds the templates, scene object trees and assets of one assets folder, all in a
/// template store (a `Scene` of kind Templates: its objects never run hooks). Scenes are
/// built by the engine from it (`engine.SetSceneSource(&store)`, `engine.LoadScene("Main")`);
/// templates are copied with `Instantiate(*store.FindTemplate("templates/X"))`.
///
/// Everything is loaded by `Load`, at once: a project is small, and reading it all at start
/// means a broken file is found before the game runs rather than when a level first needs
/// it. The store must outlive the objects that use its templates and assets: destroying it
/// (or a successful reload) frees them, and references to them read empty.
class AssetStore final : public SceneSource {
 public:
  /// A store for the assets folder `directory` (types from `registry`, normally the engine's,
  /// which must outlive the store). Nothing is read until `Load`.
  explicit AssetStore(Registry& registry, std::filesystem::path directory = DefaultDirectory());
  /// Frees every template, scene tree and asset; uninstalls itself from `Resources`.
  ~AssetStore() override;
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  /// The assets folder used when no folder is given: `<prefix>/share/tintrail` for a program
  /// installed as `<prefix>/bin/...` (found from the program's own path), else the
  /// repository's `<repo>/assets` that it was built from.
  static std::filesystem::path DefaultDirectory();

  /// Reads and builds every file of the folder. True on success. On the first fault returns
  /// false and sets `error` to one message naming the file, the object path and the field
  /// ("assets/templates/Level1.json: object \"Level1/Track/Part2\": component Pixel: field
  /// \"speed\": expected a number, found a text"); nothing of the failed load stays
  /// reachable and what an earlier successful load made is kept unchanged.
  bool Load(std::string& error);
  /// True after a successful `Load`.
  bool isLoaded() const { return contents_ != nullptr; }
  /// The assets folder this store reads.
  const std::filesystem::path& directory() const { return directory_; }

  /// The root of template `name` (its path under the assets folder without ".json":
  /// "templates/PixelBlock", "Resources/Groups/G_Basic/3/Group01"), or null.
  GameObject* FindTemplate(std::string_view name) const;
  /// The asset `name` ("Red" for materials/Red.json) of the asset folder `folder`
  /// ("materials"), or null.
  Object* FindAsset(std::string_view folder, std::string_view name) const;
  /// `FindAsset` of type T: null when missing or of another type.
  template <class T> T* FindAsset(std::string_view folder, std::string_view name) const {
    return dynamic_cast<T*>(FindAsset(folder, name));
  }
  /// The templates whose files lie directly in `folder` ("Resources/Groups/G_X/3"; not in
  /// its subfolders), sorted by file name in byte order; empty when there are none.
  std::vector<GameObject*> TemplatesIn(std::string_view folder) const;
  /// The root objects of scene `name` (scenes/<name>.json) in file order, or null when there
  /// is no such scene. The engine copies them as one set.
  const std::vector<GameObject*>* FindSceneRoots(std::string_view name) const override;

  /// Names of every template, in byte order.
  std::vector<std::string> TemplateNames() const;
  /// Names of every scene, in byte order.
  std::vector<std::string> SceneNames() const;
  /// Number of templates, of assets (all folders) and of objects in the template store.
  std::size_t templateCount() const;
  std::size_t assetCount() const;
  std::size_t objectCount() const;
  /// The template store holding every template and scene tree, or null before a load.
  const Scene* templateScene() const;

 private:
  Registry& registry_;
  std::filesystem::path directory_;
  std::unique_ptr<AssetContents> contents_;
};

}  // namespace platform
