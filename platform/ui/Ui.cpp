/*
 * Ties the interface components to their registry names and draws a frame by letting each root
 * canvas append to one shared list.
 */
#include "platform/ui/Ui.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FitFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/NoticeText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace platform {

void RegisterUi(Registry& registry) {
  registry.Add<Canvas>("Canvas");
  registry.Add<UIRect>("UIRect");
  registry.Add<FitFrame>("FitFrame");
  registry.Add<Text>("Text");
  registry.Add<Image>("Image");
  registry.Add<NoticeText>("NoticeText");
  registry.Add<Slider>("Slider");
  registry.Add<Button>("Button");
}

void PaintCanvases(const Engine& engine, DrawList2D& list) {
  // The order RootCanvases returns decides which canvas's drawing comes later in the list.
  for (const Canvas* canvas : Canvas::RootCanvases(engine)) canvas->Paint(list);
}

}  // namespace platform
