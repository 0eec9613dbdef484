#pragma once
// Game code's view of the templates under assets/Resources/: `Resources::LoadAll("Groups/G_X/3")`.

#include <string_view>
#include <vector>

namespace platform {

class AssetStore;
class GameObject;

/// Static access to the templates of the installed asset store that live under
/// assets/Resources/. The application installs the store it loaded (`SetStore`); with none
/// installed every lookup finds nothing. Main thread only.
class Resources {
 public:
  /// The templates in assets/Resources/<folder>/ (that folder only, not its subfolders),
  /// sorted by file name in byte order. A missing or empty folder gives an empty list, with
  /// no message: callers probe folders that may not exist.
  static std::vector<GameObject*> LoadAll(std::string_view folder);
  /// The template assets/Resources/<path>.json, or null.
  static GameObject* Load(std::string_view path);

  /// Installs `store` (owned by the caller); null uninstalls. A store that is destroyed
  /// uninstalls itself.
  static void SetStore(const AssetStore* store);
  /// Uninstalls `store` if it is the installed one.
  static void ReleaseStore(const AssetStore* store);
  /// The installed store, or null.
  static const AssetStore* Store();
};

}  // namespace platform
