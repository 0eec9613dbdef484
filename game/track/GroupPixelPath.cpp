/*
 * Draws and hands out the colours of a group's paths and, for a single straight row, their lane
 * kinds and sideways places. Awake fills listColors and listSize at random and has to run before a
 * colour request, because SetSelectColorGroup builds its order from the one already drawn. The
 * request then goes through AssignColors, which writes colour ids to the paths and is let through
 * once by isColorChange. Start runs changeSize, which hands out the kinds, collects the paths in
 * listPaths and lets OrderPaths shift them.
 */
#include "game/track/GroupPixelPath.h"

#include <string>

#include "game/track/PixelPath.h"
#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"

namespace game {

namespace {

// The colour order holds one entry for each of the three run colours, so a row takes at most
// this many paths.
constexpr int kColors = 3;

// A straight row of three lanes placed sideways by its pattern of lane kinds: the kinds of
// paths 0, 1 and 2, and their local x (world units).
struct RowPattern {
  int kinds[3];
  float x[3];
};

// With the block widths of ItemPixels, 6.0 for kind 1 and 4.8 for kind 0, these centres leave gaps
// of 0.8 to 1.2 between neighbours. For {1, 0, 1} the first block ends at -6.4 + 3.0 = -3.4 and
// the second starts at 0 - 2.4 = -2.4. A change of those widths needs new centres here.
constexpr RowPattern kRowPatterns[] = {
    {{1, 1, 0}, {-6.4f, 0.8f, 7.2f}},   {{1, 0, 1}, {-6.4f, 0.0f, 6.4f}},  {{0, 1, 1}, {-7.2f, -0.8f, 6.4f}},
    {{0, 0, 1}, {-6.45f, -0.85f, 5.55f}}, {{0, 1, 0}, {-6.4f, 0.0f, 6.4f}}, {{1, 0, 0}, {-5.65f, 0.75f, 6.35f}},
};

// The paths of a row, in slot order (first child leftmost).
std::vector<PixelPath*> PathsOf(const platform::Transform& row) {
  std::vector<PixelPath*> out;
  // A child without a PixelPath leaves a null entry, so index k stays the child's slot; callers
  // test each entry before use.
  for (int k = 0; k < row.childCount(); ++k) out.push_back(row.GetChild(k)->gameObject()->GetComponent<PixelPath>());
  return out;
}

}  // namespace

void GroupPixelPath::Describe(platform::Fields<GroupPixelPath>& f) {
  using platform::FieldUse;
  f.Field("contRowItems", &GroupPixelPath::contRowItems)
      .Field("isCurve", &GroupPixelPath::isCurve)
      .Field("listColors", &GroupPixelPath::listColors, FieldUse::Runtime)
      .Field("listPaths", &GroupPixelPath::listPaths, FieldUse::Runtime)
      .Apply(&GroupPixelPath::CheckRows);
}

std::string GroupPixelPath::CheckRows() {
  const platform::GameObject* rows = contRowItems.Get();
  // An unset container passes; AssignColors and changeSize warn about it when they run.
  if (!rows) return {};
  const platform::Transform* list = rows->transform();
  for (int r = 0; r < list->childCount(); ++r) {
    const platform::Transform* row = list->GetChild(r);
    if (row->childCount() > kColors) {
      return "field \"contRowItems\": row \"" + row->gameObject()->name() + "\" holds " + std::to_string(row->childCount()) +
             " lanes; a row takes at most " + std::to_string(kColors) + ", one for each colour";
    }
    for (int k = 0; k < row->childCount(); ++k) {
      const platform::GameObject* lane = row->GetChild(k)->gameObject();
      if (!lane->GetComponent<PixelPath>()) {
        return "field \"contRowItems\": lane \"" + row->gameObject()->name() + "/" + lane->name() + "\" has no PixelPath";
      }
    }
  }
  return {};
}

void GroupPixelPath::Awake() {
  listColors = MyUtils::UniqueRandomInt(0, kColors, true);
  // For example {2, 0, 1} becomes {0, 0, 1} or {1, 0, 1}; three equal kinds cannot come out, so
  // the six mixes in kRowPatterns are enough.
  listSize = MyUtils::UniqueRandomInt(0, kColors, true);
  // Kind 2 becomes narrow or wide at random, so a row of three always mixes both kinds.
  for (int& kind : listSize)
    if (kind == 2) kind = platform::Random::Range(0, 2);
}

void GroupPixelPath::SetSelectColorGroup(int v) {
  _selectColor = v;
  std::vector<int> order{v};
  // With an order of {2, 0, 1}, a request for 1 gives {1, 2, 0}. The requested colour is sure of
  // the first slot only in a first row of fewer than three paths, since AssignColors draws a fresh
  // order for a row of three.
  for (std::size_t i = 0; i < listColors.size() && i < kColors; ++i)
    if (listColors[i] != v) order.push_back(listColors[i]);
  listColors = order;
  changeColor();
}

void GroupPixelPath::changeColor() { AssignColors(false); }

void GroupPixelPath::changeColorPipe() { AssignColors(true); }

void GroupPixelPath::AssignColors(bool reshuffleEveryRow) {
  if (isColorChange) return;
  isColorChange = true;
  const platform::GameObject* rows = contRowItems.Get();
  if (!rows) {
    platform::LogWarning("GroupPixelPath on \"" + name() + "\": no row container (contRowItems); nothing to colour");
    return;
  }
  const platform::Transform* list = rows->transform();
  const int rowCount = list->childCount();
  for (int r = 0; r < rowCount; ++r) {
    const std::vector<PixelPath*> paths = PathsOf(*list->GetChild(r));
    const int n = static_cast<int>(paths.size());
    if (reshuffleEveryRow) {
      swapColors(n);
    } else {
      // The fresh draw also brings the order back to three entries after a shorter row, for which
      // swapColors cuts it to two.
      if (n >= kColors) listColors = MyUtils::UniqueRandomInt(0, kColors, true);
      if (rowCount > 1 && r >= 1) swapColors(n);
    }
    for (int k = 0; k < n; ++k) {
      if (!paths[static_cast<std::size_t>(k)]) continue;
      if (k >= static_cast<int>(listColors.size())) {
        platform::LogWarning("GroupPixelPath on \"" + name() + "\": row " + std::to_string(r) + " has more lanes than colours; lane " +
                      std::to_string(k) + " keeps its colour");
        continue;
      }
      paths[static_cast<std::size_t>(k)]->selectColorID = listColors[static_cast<std::size_t>(k)];
    }
  }
}

void GroupPixelPath::swapColors(int _len) {
  // A row of three reorders three colours, a shorter row the first two; never more than the
  // order holds.
  const int wanted = _len >= kColors ? kColors : 2;
  const int count = std::min(wanted, static_cast<int>(listColors.size()));
  // These are positions in the order, not colour ids: an order of {0, 2, 1} with positions {1, 0}
  // becomes {2, 0}, and the third colour drops out.
  const std::vector<int> p = MyUtils::UniqueRandomInt(0, count, true);
  std::vector<int> order;
  order.reserve(p.size());
  for (int i : p) order.push_back(listColors[static_cast<std::size_t>(i)]);
  listColors = order;
}

void GroupPixelPath::Start() { changeSize(); }

void GroupPixelPath::changeSize() {
  listPaths.clear();
  const platform::GameObject* rows = contRowItems.Get();
  if (!rows) {
    platform::LogWarning("GroupPixelPath on \"" + name() + "\": no row container (contRowItems); no lanes to fill");
    return;
  }
  const platform::Transform* list = rows->transform();
  // The random lane kinds go only to a group of exactly one row off a curve; other groups are
  // filled without a new kind.
  const bool straightRow = list->childCount() == 1 && !isCurve;
  for (int r = 0; r < list->childCount(); ++r) {
    const std::vector<PixelPath*> paths = PathsOf(*list->GetChild(r));
    for (std::size_t k = 0; k < paths.size(); ++k) {
      PixelPath* path = paths[k];
      if (!path) continue;
      if (straightRow && k < listSize.size()) path->SetTYPE(listSize[k]);
      else path->CreatePathItems();
      listPaths.emplace_back(path);
    }
  }
  if (listPaths.size() >= 3 && !isCurve) OrderPaths();
}

void GroupPixelPath::OrderPaths() {
  PixelPath* paths[3] = {listPaths[0].Get(), listPaths[1].Get(), listPaths[2].Get()};
  if (!paths[0] || !paths[1] || !paths[2]) return;
  // Kinds that match no pattern leave the paths where they are.
  for (const RowPattern& pattern : kRowPatterns) {
    if (paths[0]->TYPE() != pattern.kinds[0] || paths[1]->TYPE() != pattern.kinds[1] || paths[2]->TYPE() != pattern.kinds[2]) {
      continue;
    }
    for (int k = 0; k < 3; ++k) ChangePos(paths[k], pattern.x[k]);
    return;
  }
}

void GroupPixelPath::ChangePos(PixelPath* _path, float _val) {
  if (!_path) return;
  platform::Transform* t = _path->transform();
  const platform::Vec3 at = t->localPosition();
  t->SetLocalPosition(platform::Vec3(_val, at.y, at.z));
}

}  // namespace game
