// Cost of the interface per frame on a screen like the game's: four panels (three hidden),
// a HUD of six labels, a progress slider, a radial gauge and a button, at 1080 x 2340.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace {

using namespace platform;

// The panel tree both HUD benchmarks below run on. The engine is a member, so the scene and the
// canvas pointer into it last exactly as long as the Hud, and each benchmark builds its own before
// its timed loop.
struct Hud {
  Engine engine{EngineOptions{1234}};
  Canvas* canvas = nullptr;

  Hud() {
    Screen::SetSize(1080, 2340);
    RegisterUi(engine.registry());
    Scene& scene = engine.scene();
    GameObject* root = scene.CreateGameObject("Canvas");
    canvas = root->AddComponent<Canvas>();
    // Both anchors get the same point, so sizeDelta is the full size of the rectangle rather than
    // an addition to its parent's. It returns the object so that callers can chain the component
    // they need onto it.
    const auto rect = [&](const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
      GameObject* o = scene.CreateGameObject(name, parent);
      auto* r = o->AddComponent<UIRect>();
      r->anchorMin = r->anchorMax = anchor;
      r->anchoredPosition = position;
      r->sizeDelta = size;
      return o;
    };
    for (const char* name : {"HomePanel", "LevelCompletePanel", "GameOverPanel"}) {
      GameObject* panel = rect(name, root->transform(), Vec2(0.5f), Vec2(0), Vec2(1080, 1920));
      panel->AddComponent<Image>()->color = Rgba(0, 0, 0, 0.5f);
      rect("Title", panel->transform(), Vec2(0.5f), Vec2(0, 400), Vec2(900, 200))->AddComponent<Text>()->text = "LEVEL 12";
      // Switched off only once its image and title are in place, so the tree holds complete hidden
      // panels for the benchmarks to pass over.
      panel->SetActive(false);
    }
    GameObject* hud = rect("HUDPanel", root->transform(), Vec2(0.5f), Vec2(0), Vec2(1080, 1920));
    const char* labels[] = {"12", "13", "Score 4520", "Coins 118", "PERFECT!", "Tap to play"};
    for (int i = 0; i < 6; ++i) {
      // Anchored to the top edge and stacked downwards 120 apart: the first label sits at -100,
      // the sixth at -100 - 120 * 5 = -700.
      auto* text = rect("Label", hud->transform(), Vec2(0.5f, 1), Vec2(0, -100.0f - 120.0f * i), Vec2(800, 100))->AddComponent<Text>();
      text->text = labels[i];
      text->fontSize = 60;
      text->alignment = TextAnchor::MiddleCenter;
    }
    auto* slider = rect("levelSlider", hud->transform(), Vec2(0.5f, 1), Vec2(0, -60), Vec2(700, 30))->AddComponent<Slider>();
    // The range is set before the value, so 420 is taken against a maximum of 1000 and the bar
    // stands at 42 percent.
    slider->SetMaxValue(1000);
    slider->SetValue(420);
    auto* fever = rect("imgFever", hud->transform(), Vec2(0.5f, 0), Vec2(0, 200), Vec2(200, 200))->AddComponent<Image>();
    fever->shape = Image::Shape::Circle;
    fever->type = Image::Type::Filled;
    fever->fillMethod = Image::FillMethod::Radial360;
    fever->SetFillAmount(0.7f);
    GameObject* pause = rect("PauseBtn", hud->transform(), Vec2(1, 1), Vec2(-80, -80), Vec2(120, 120));
    pause->AddComponent<Image>()->shape = Image::Shape::RoundedRect;
    pause->AddComponent<Button>();
  }
};

void BM_PaintHud(benchmark::State& state) {
  Hud hud;
  DrawList2D list;
  for (auto _ : state) {
    // One list serves every iteration. Without the clear the geometry would pile up, and the
    // counters read after the loop would no longer describe a single frame.
    list.Clear();
    PaintCanvases(hud.engine, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
  state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_PaintHud);

void BM_ButtonAtPointer(benchmark::State& state) {
  Hud hud;
  int found = 0;
  for (auto _ : state) {
    found += EventSystem::ButtonAt(hud.engine, Vec2(1040, 2140)) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  // The hits are summed over the whole run, so this reports only a run in which no lookup met a
  // button.
  if (found == 0) state.SkipWithError("the pause button was not found");
}
BENCHMARK(BM_ButtonAtPointer);

void BM_LayoutLongText(benchmark::State& state) {
  const Font& font = Font::Get();
  const std::string text = "Fill the fever gauge with blocks of your colour to speed up for five seconds.";
  const TextSettings settings{48, 1, true, TextAnchor::MiddleCenter};
  // Font, text and settings are prepared outside the loop, which leaves building and releasing one
  // layout as the timed work.
  for (auto _ : state) {
    TextLayout layout = font.Layout(text, settings, LayoutRect{Vec2(0), Vec2(800, 400)});
    benchmark::DoNotOptimize(layout.quads.data());
  }
}
BENCHMARK(BM_LayoutLongText);

}  // namespace
