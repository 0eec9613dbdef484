#pragma once
// The root component of every level template: assembles the track of one run.

#include <string>
#include <vector>

#include "game/levels/CustomData.h"
#include "platform/core/Component.h"
#include "platform/paths/PathComponent.h"

namespace game {

class Exit;
class PathPart;

/// Sits on the root of a level template. The level sequence writes `ID` and `TYPE` on the
/// templates when it builds a play order. Created by the run controller, the level draws a
/// chain of track parts from its nine depth tables, colours them, fills them with pixel
/// packages, puts the exit behind the last part, collects the paths and places the water,
/// all inside its creation.
class Level : public platform::Component {
 public:
  /// Index of this template in its template array (0..9999).
  int ID = 0;
  /// 0 normal, 1 bonus (nothing else).
  int TYPE = 0;
  /// Container under which the track parts are created.
  platform::Ref<platform::GameObject> contParts;
  /// The exit object's template (carries `Exit`).
  platform::Ref<platform::GameObject> prefExit;
  /// Container of the exit.
  platform::Ref<platform::GameObject> contExit;
  /// The paths of the active parts, in child order; the hero follows them.
  std::vector<platform::Ref<platform::PathComponent>> listPaths;
  /// The created exit; empty until `CreateExit`.
  platform::Ref<Exit> exit;
  /// Height of the water surface (world units); the template gives its starting value.
  float waterY = 0.0f;

  /// Creation: `GenerateLevel`, then `Init`, so the whole track exists when the
  /// instantiation that created the level returns.
  void Awake() override;

  /// One entry of `_data.pathDepth`, drawn uniformly (a random position in [0, length)).
  int GetRangeID(const CustomData& _data);
  /// Starts the exit's celebration effect; called when the level is celebrated.
  void LevelFinish();

  static void Describe(platform::Fields<Level>& f);

 private:
  /// Chooses the chain of parts from the depth tables and builds it.
  void GenerateLevel();
  /// Fills `listGroupID`: the pixel-group number of each part.
  void MixerPartGroupID();
  /// Creates the chosen parts end to end under `contParts`, then calls `CreateExit`.
  void CreateParts();
  /// Creates the exit behind the last part under `contExit`.
  void CreateExit();
  /// Collects `listPaths` and places the water below the track.
  void Init();
  /// Empty when the run controller and the chosen part indices allow building the track,
  /// else the reason (no controller, a part index without template, too few colours).
  std::string MissingForAssembly() const;

  std::vector<int> listGroupID;
  // The depth tables: indices into the run controller's `listParts` (at least 22 templates).
  std::vector<int> listDepthWelcome = {0};
  std::vector<int> listDepth0 = {1, 2, 3, 4, 5, 6, 7, 20};
  std::vector<int> listDepth1 = {8, 9, 10};
  std::vector<int> listDepth2 = {11, 12, 13};
  std::vector<int> listDepth3 = {14, 15};
  std::vector<int> listDepth4 = {16, 17, 21};
  std::vector<int> listDepth5 = {18};
  std::vector<int> listDepth6 = {19};
  std::vector<int> listDepth7 = {2};
  // One record per depth table, created empty with the component.
  CustomData pathDepth0;
  CustomData pathDepth1;
  CustomData pathDepth2;
  CustomData pathDepth3;
  CustomData pathDepth4;
  CustomData pathDepth5;
  CustomData pathDepth6;
  CustomData pathDepth7;
  CustomData pathWelcome;
  // The nine records in the order welcome, depth 0 ... depth 7.
  std::vector<CustomData> listPathDepths;
  // The chosen part indices and the created parts, in track order.
  std::vector<int> listCreateID;
  std::vector<platform::Ref<PathPart>> listCreatePart;
};

}  // namespace game
