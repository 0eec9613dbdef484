#pragma once
// The persisted play order of the level templates.

#include <string>
#include <vector>

#include "game/levels/Level.h"
#include "game/levels/LevelReturnData.h"
#include "platform/core/Component.h"

namespace game {

/// Decides in which order the level templates are played and keeps that order in the
/// preference store ("LevelID", "LevelType", "SelectIndex", "Mixer"): first in the designer's
/// order with a bonus level after every `stepBonus` - 1 normal ones, reshuffled after each
/// full pass. One per scene; reached through `_lg`.
class LevelGenerate : public platform::Component {
 public:
  /// The singleton, or null once it is gone.
  static LevelGenerate* Instance() { return _lg.Get(); }
  static platform::Ref<LevelGenerate> _lg;

  /// The most templates of each kind, and the largest `stepBonus`.
  static constexpr double kMaxLevelTemplates = 1000;

  /// Normal level templates (each with a `Level` on its root; a data file naming anything
  /// else does not load), in designer order; at most 1000.
  std::vector<platform::Ref<platform::GameObject>> levelNormal;
  /// Bonus level templates, held to the same rule.
  std::vector<platform::Ref<platform::GameObject>> levelBonus;
  /// The play order: the `Level` of the template at each position.
  std::vector<platform::Ref<Level>> getlistLevelAll;
  /// For each position of the play order, its template's index in `levelNormal` or `levelBonus`.
  std::vector<int> getlistLevelAllIndex;
  /// A bonus level follows every `stepBonus` - 1 normal levels; off below 3 (0..1000).
  int stepBonus = 0;

  /// Registers as the singleton, or destroys its own object when another lives; then
  /// clears the lists.
  void Awake() override;

  /// Fills the play order from the stored one or builds a new one. `_normal` discards the
  /// stored order and shuffles the normal templates; `_bonus` shuffles the bonus ones. A
  /// stored order that does not fit the template arrays is replaced by a new one.
  void GetLevelData(bool _normal, bool _bonus);
  /// Stores the position to play next and the rebuild flag.
  void saveSelectIndex(int _index, int _mixerEventID);
  /// The stored position and rebuild flag (0 when absent).
  LevelReturnData callSelectIndex() const;
  /// `_index` when it is a position of the current play order, else 0 (a stored position
  /// beyond the order plays its first level instead of nothing).
  int PlayableIndex(int _index) const;

  static void Describe(platform::Fields<LevelGenerate>& f);
  /// Empty when `level` is a template with a `Level` on its root, else the reason.
  static std::string IsLevelTemplate(const platform::Ref<platform::GameObject>& level);

 private:
  /// A play order needs at least one normal level template: a scene without one does not load.
  std::string CheckTemplates();
  void MixerNormalLevel(bool _mixed);
  void MixerBonusLevel(bool _mixed);
  void SetLevelItems(const std::vector<platform::Ref<platform::GameObject>>& _level, const std::vector<int>& _index,
                     int _type);
  void MixerLevelItems();
  void SaveLevelData(const std::vector<platform::Ref<Level>>& _list);
  /// Parses the stored texts into (type, index) entries; false when they do not fit the
  /// template arrays.
  bool ParseStoredOrder(const std::string& ids, const std::string& types, std::vector<std::pair<int, int>>& out) const;
  Level* LevelOf(const std::vector<platform::Ref<platform::GameObject>>& _level, int index) const;

  std::vector<int> listLevelNormal;
  std::vector<int> listLevelBonus;
};

}  // namespace game
