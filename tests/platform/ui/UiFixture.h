#pragma once
// A headless engine with the interface types registered and a canvas at 540 x 960 (scale
// 0.5: one screen pixel is two reference units), plus helpers to build widgets and read the
// drawing back.

#include <cmath>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "platform/input/Screen.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineFixture.h"

namespace platform::testing {

class UiFixture : public EngineFixture {
 protected:
  UiFixture() {
    RegisterUi(engine().registry());
    canvas = Create("Canvas")->AddComponent<Canvas>();
  }
  ~UiFixture() override { Screen::SetSize(540, 960); }

  /// A child of `parent` (the canvas when null) with a UIRect centred at `center` (reference
  /// units from the parent's centre) of `size` reference units.
  GameObject* CreateRect(const std::string& name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    GameObject* object = Create(name, parent ? parent : canvas->transform());
    auto* rect = object->AddComponent<UIRect>();
    rect->anchoredPosition = center;
    rect->sizeDelta = size;
    return object;
  }

  /// Everything the canvases draw now.
  DrawList2D Paint() {
    DrawList2D list;
    PaintCanvases(engine(), list);
    return list;
  }

  /// The bounding box of the vertices of `list` (pixels).
  static LayoutRect Bounds(const DrawList2D& list) {
    LayoutRect box{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vertex2D& v : list.vertices) {
      box.min = glm::min(box.min, v.position);
      box.max = glm::max(box.max, v.position);
    }
    return box;
  }

  /// The colours of the vertices in draw order, each run of one colour once.
  static std::vector<Rgba> ColourRuns(const DrawList2D& list) {
    std::vector<Rgba> runs;
    for (const Vertex2D& v : list.vertices)
      if (runs.empty() || !(runs.back() == v.color)) runs.push_back(v.color);
    return runs;
  }

  /// Total area of the triangles of `list`, square pixels.
  static float Area(const DrawList2D& list) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
      const Vec2 a = list.vertices[list.indices[i]].position;
      const Vec2 b = list.vertices[list.indices[i + 1]].position;
      const Vec2 c = list.vertices[list.indices[i + 2]].position;
      area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
  }

  Canvas* canvas = nullptr;
};

}  // namespace platform::testing
