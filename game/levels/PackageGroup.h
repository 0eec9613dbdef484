#pragma once
// The pixel package of a track part: picks one pixel-group template from the resource store.

#include <string>

#include "platform/core/Component.h"

namespace game {

/// On the package template. Looks up the resource folder "Groups/G_<GroupName>/<groupID>",
/// creates one of its pixel-group templates at random under `contGroup` and colours it.
class PackageGroup : public platform::Component {
 public:
  /// Package family name; empty by default.
  std::string GroupName;
  /// Colour id given to the pixel group (0 to `LEN_COLOR` - 1).
  int colorIdGroup = 0;
  /// Designer flag; the package does not read it.
  bool isAuto = false;
  /// Group number (0 to 5).
  int groupID = 0;
  /// Container under which the pixel group is created.
  platform::Ref<platform::GameObject> contGroup;

  /// Looks up the resource folder and creates one pixel group coloured `colorIdGroup`; does
  /// nothing when the folder holds no template.
  void GetFolderFiles();
  /// The same as `GetFolderFiles`.
  void Init();

  static void Describe(platform::Fields<PackageGroup>& f);

 private:
  std::string m_Path;
};

}  // namespace game
