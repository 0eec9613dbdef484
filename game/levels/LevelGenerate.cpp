/*
 * Decides the order in which levels are played and keeps it in the player preferences.
 * GetLevelData either restores the stored order or builds a new one: normal indices, bonus
 * indices, then a merge of both that also saves the result. These steps share the index lists and
 * the ID and TYPE written on the templates, so the merge has to come last. The stored form is two
 * comma-separated texts, template indices and types, matched entry by entry and checked against
 * the present templates before use.
 */
#include "game/levels/LevelGenerate.h"

#include <charconv>

#include "game/util/MyUtils.h"
#include "game/util/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::Log;
using platform::LogWarning;
using platform::PlayerPrefs;
using platform::Ref;

Ref<LevelGenerate> LevelGenerate::_lg;

void LevelGenerate::Describe(platform::Fields<LevelGenerate>& f) {
  f.Field("levelNormal", &LevelGenerate::levelNormal).MaxCount(kMaxLevelTemplates).Check(IsLevelTemplate)
      .Field("levelBonus", &LevelGenerate::levelBonus).MaxCount(kMaxLevelTemplates).Check(IsLevelTemplate)
      .Field("stepBonus", &LevelGenerate::stepBonus).Range(0, kMaxLevelTemplates)
      .Apply(&LevelGenerate::CheckTemplates);
}

std::string LevelGenerate::CheckTemplates() {
  if (levelNormal.empty()) return "field \"levelNormal\": holds no level template; the play order needs at least one";
  return {};
}

std::string LevelGenerate::IsLevelTemplate(const Ref<platform::GameObject>& level) {
  if (!level) return "is empty; every entry names a level template";
  if (!level->GetComponent<Level>()) return "\"" + level->name() + "\" has no Level on its root";
  return {};
}

// The first instance registers itself; a later one destroys its own object and leaves `_lg` as it
// is.
void LevelGenerate::Awake() {
  if (!_lg) {
    _lg = this;
  } else {
    platform::Destroy(gameObject());
  }
  getlistLevelAll.clear();
  listLevelNormal.clear();
  listLevelBonus.clear();
}

// `_normal` both discards the stored order and asks for mixed normal levels. The selected position
// is not deleted with it; PlayableIndex turns one that no longer fits into 0.
void LevelGenerate::GetLevelData(bool _normal, bool _bonus) {
  if (_normal) {
    PlayerPrefs::DeleteKey(keys::LevelID);
    PlayerPrefs::DeleteKey(keys::LevelType);
    PlayerPrefs::DeleteKey(keys::Mixer);
  }
  const std::string ids = PlayerPrefs::GetString(keys::LevelID, "");
  const std::string types = PlayerPrefs::GetString(keys::LevelType, "");
  std::vector<std::pair<int, int>> entries;
  if (!ids.empty() && !ParseStoredOrder(ids, types, entries)) {
    // An order saved for another set of templates, or a damaged store: play a fresh order
    // rather than a level that does not exist.
    LogWarning("stored level order \"" + ids + "\" / \"" + types + "\" does not fit the level templates, building a new one");
    entries.clear();
    MixerNormalLevel(_normal);
    MixerBonusLevel(_bonus);
    MixerLevelItems();
    return;
  }
  if (ids.empty()) {
    MixerNormalLevel(_normal);
    MixerBonusLevel(_bonus);
    MixerLevelItems();
    return;
  }
  getlistLevelAll.clear();
  getlistLevelAllIndex.clear();
  Log(ids + " ++++ " + types);
  for (const auto& [type, index] : entries) {
    getlistLevelAll.emplace_back(LevelOf(type == 1 ? levelBonus : levelNormal, index));
    getlistLevelAllIndex.push_back(index);
  }
  Log(std::to_string(getlistLevelAll.size()) + " >>> total level <<<< ");
}

// Ids "3,0," with types "0,1," give the pairs (0, 3) and (1, 0), type first: normal template 3,
// then bonus template 0. One bad entry rejects the whole order, and `out` may then still hold the
// entries before it.
bool LevelGenerate::ParseStoredOrder(const std::string& ids, const std::string& types,
                                     std::vector<std::pair<int, int>>& out) const {
  auto split = [](const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
      pieces.push_back(text.substr(start, comma - start));
      start = comma + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
  };
  auto number = [](const std::string& piece, int& value) {
    if (piece.empty()) return false;
    // The digit test also turns away a minus sign, which from_chars would accept. A number too
    // large for int fails through `ec`.
    for (char c : piece)
      if (c < '0' || c > '9') return false;
    const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return r.ec == std::errc() && r.ptr == piece.data() + piece.size();
  };
  const auto idPieces = split(ids);
  const auto typePieces = split(types);
  // Each entry ends with a comma, so the last piece is empty and both texts have as many.
  if (idPieces.size() != typePieces.size() || !idPieces.back().empty() || !typePieces.back().empty()) return false;
  for (std::size_t i = 0; i + 1 < idPieces.size(); ++i) {
    int type = 0;
    int index = 0;
    if (!number(typePieces[i], type) || !number(idPieces[i], index)) return false;
    if (type != 0 && type != 1) return false;
    if (!LevelOf(type == 1 ? levelBonus : levelNormal, index)) return false;
    out.emplace_back(type, index);
  }
  return true;
}

Level* LevelGenerate::LevelOf(const std::vector<Ref<platform::GameObject>>& _level, int index) const {
  if (index < 0 || index >= static_cast<int>(_level.size())) return nullptr;
  platform::GameObject* tmpl = _level[static_cast<std::size_t>(index)].Get();
  return tmpl ? tmpl->GetComponent<Level>() : nullptr;
}

void LevelGenerate::MixerNormalLevel(bool _mixed) {
  if (levelNormal.empty()) return;
  // Replacing the list also drops the bonus indices that an earlier merge inserted into it.
  listLevelNormal = MyUtils::UniqueRandomInt(0, static_cast<int>(levelNormal.size()), _mixed);
  SetLevelItems(levelNormal, listLevelNormal, 0);
}

void LevelGenerate::MixerBonusLevel(bool _mixed) {
  if (levelBonus.empty()) return;
  listLevelBonus = MyUtils::UniqueRandomInt(0, static_cast<int>(levelBonus.size()), _mixed);
  SetLevelItems(levelBonus, listLevelBonus, 1);
}

// SaveLevelData reads ID and TYPE back from the templates, so this has to run before the merge
// saves.
void LevelGenerate::SetLevelItems(const std::vector<Ref<platform::GameObject>>& _level, const std::vector<int>& _index,
                                  int _type) {
  for (std::size_t i = 0; i < _level.size() && i < _index.size(); ++i) {
    const int item = _index[i];
    if (Level* level = LevelOf(_level, item)) {
      level->ID = item;
      level->TYPE = _type;
    }
  }
}

// A bonus level follows each stretch of `stepBonus` - 1 normal ones. With 7 normal levels, 3 bonus
// levels and a `stepBonus` of 4, the gaps are 3, 6 and 9: bonuses go in at positions 3 and 7, then
// 9 exceeds 7 and the loop stops with 9 levels in all. A `stepBonus` of 2 or less adds none.
void LevelGenerate::MixerLevelItems() {
  std::vector<Ref<Level>> list;
  for (std::size_t i = 0; i < levelNormal.size() && i < listLevelNormal.size(); ++i)
    list.emplace_back(LevelOf(levelNormal, listLevelNormal[i]));
  if (stepBonus > 2 && !listLevelBonus.empty()) {
    for (std::size_t i = 0; i < listLevelBonus.size(); ++i) {
      const int gap = static_cast<int>(i + 1) * (stepBonus - 1);
      // The list holds the normal levels plus the `i` bonuses already inserted, so this limit
      // keeps `pos` from passing its end.
      if (gap > static_cast<int>(levelNormal.size())) break;
      const int pos = static_cast<int>(i) + gap;
      const int bonus = listLevelBonus[i];
      // Both lists take the bonus at the same position to stay matched. From here an index alone
      // no longer tells which template list it belongs to.
      listLevelNormal.insert(listLevelNormal.begin() + pos, bonus);
      list.insert(list.begin() + pos, Ref<Level>(LevelOf(levelBonus, bonus)));
    }
  }
  getlistLevelAll = list;
  getlistLevelAllIndex = listLevelNormal;
  SaveLevelData(getlistLevelAll);
}

// ParseStoredOrder expects the comma after each entry, the last included. Empty references are
// left out of both texts, which keeps them in step.
void LevelGenerate::SaveLevelData(const std::vector<Ref<Level>>& _list) {
  std::string ids;
  std::string types;
  for (const Ref<Level>& level : _list) {
    if (!level) continue;
    ids += std::to_string(level->ID) + ",";
    types += std::to_string(level->TYPE) + ",";
  }
  Log("save... " + ids + " type " + types);
  PlayerPrefs::SetString(keys::LevelID, ids);
  PlayerPrefs::SetString(keys::LevelType, types);
}

void LevelGenerate::saveSelectIndex(int _index, int _mixerEventID) {
  PlayerPrefs::SetInt(keys::SelectIndex, _index);
  PlayerPrefs::SetInt(keys::Mixer, _mixerEventID);
}

LevelReturnData LevelGenerate::callSelectIndex() const {
  LevelReturnData data;
  data.index = PlayerPrefs::GetInt(keys::SelectIndex, 0);
  data.mixerEventID = PlayerPrefs::GetInt(keys::Mixer, 0);
  return data;
}

// An empty play order also gives 0, so the result is a valid index only once the order holds a
// level.
int LevelGenerate::PlayableIndex(int _index) const {
  if (_index >= 0 && _index < static_cast<int>(getlistLevelAll.size())) return _index;
  LogWarning("stored level position " + std::to_string(_index) + " is outside the play order of " +
      std::to_string(getlistLevelAll.size()) + " levels, playing position 0");
  return 0;
}

}  // namespace game
