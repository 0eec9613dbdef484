/*
 * Turns a parent transform and a few measurements into interface objects with their components
 * already set. The builders nest: a button is a box with a rounded image and a Button on it and a
 * label as its child, and a label is itself a box carrying a Text. A new object goes into its
 * parent's scene, so the parent must already belong to one. FitColumn works on a finished column
 * instead, and its result depends only on its arguments and the current screen size.
 */
#include "platform/app/OverlayWidgets.h"

#include <algorithm>

#include "platform/app/OfflineAdsPresenter.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace platform {
namespace {

GameObject* NewChild(Transform* parent, const std::string& name) {
  return parent->gameObject()->scene()->CreateGameObject(name, parent);
}

}  // namespace

GameObject* OverlayWidgets::AddBox(Transform* parent, const std::string& name, const Vec2& centre, const Vec2& size) {
  GameObject* object = NewChild(parent, name);
  auto* rect = object->AddComponent<UIRect>();
  // With both anchors and the pivot at the middle, anchoredPosition runs from centre to centre and
  // sizeDelta is the size itself.
  rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.5f);
  rect->anchoredPosition = centre;
  rect->sizeDelta = size;
  return object;
}

GameObject* OverlayWidgets::AddFill(Transform* parent, const std::string& name) {
  GameObject* object = NewChild(parent, name);
  object->AddComponent<UIRect>()->Stretch();
  return object;
}

Text* OverlayWidgets::AddLabel(Transform* parent, const std::string& name, const std::string& text, const Vec2& centre,
                               const Vec2& size, float fontSize, bool bold, TextAnchor alignment, const Rgba& color) {
  GameObject* object = AddBox(parent, name, centre, size);
  auto* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->wrap = false;
  if (bold) label->fontPath = kBoldFont;
  return label;
}

Image* OverlayWidgets::AddRounded(GameObject& object, const Rgba& color, float cornerRadius) {
  auto* image = object.AddComponent<Image>();
  image->color = color;
  image->shape = Image::Shape::RoundedRect;
  image->cornerRadius = cornerRadius;
  return image;
}

Button* OverlayWidgets::AddButton(Transform* parent, const std::string& name, const std::string& label,
                                  const Vec2& centre, const Vec2& size, OverlayButtonStyle style) {
  GameObject* object = AddBox(parent, name, centre, size);
  const Rgba back = style == OverlayButtonStyle::Primary     ? kOrange
                    : style == OverlayButtonStyle::Danger    ? Rgba(0.93f, 0.27f, 0.33f, 0.9f)
                                                             : Rgba(1.0f, 1.0f, 1.0f, 0.16f);
  // Half the height as radius makes the ends full half circles: a button 180 high gets 90.
  AddRounded(*object, back, size.y * 0.5f);
  auto* button = object->AddComponent<Button>();
  button->pressedColor = Rgba(0.85f, 0.85f, 0.85f, 1.0f);
  const bool primary = style == OverlayButtonStyle::Primary;
  AddLabel(object->transform(), "Label", label, Vec2(0.0f), size, primary ? size.y * 0.42f : size.y * 0.38f, true);
  return button;
}

void OverlayWidgets::FitColumn(GameObject& column, const Vec2& columnSize, const Vec2& canvasSize) {
  const float pixelsHigh = static_cast<float>(Screen::height());
  const float pixelsWide = static_cast<float>(Screen::width());
  float bannerShare = 0.0f;
  // A window without height leaves the share at 0 instead of dividing by zero. The clamp leaves
  // the column at least half the canvas.
  if (pixelsHigh > 0.0f) {
    const LayoutRect banner = OfflineAdsPresenter::BannerRect(BannerPosition::BottomCenter, pixelsWide, pixelsHigh);
    bannerShare = std::clamp((banner.max.y - banner.min.y) / pixelsHigh, 0.0f, 0.5f);
  }
  const float reserved = canvasSize.y * bannerShare;
  // The tightest limit wins. A 960 x 1300 column on a 1920 x 1080 canvas with a banner share of
  // 0.1 reserves 108, so the height gives 972 * 0.97 / 1300, about 0.73.
  const float scale = std::min({1.0f, canvasSize.x * 0.96f / columnSize.x, (canvasSize.y - reserved) * 0.97f / columnSize.y});
  Transform* t = column.transform();
  if (t->localScale().x != scale) t->SetLocalScale(Vec3(scale, scale, 1.0f));
  // Half the reserved height centres the column in what is left above the banner, 54 units up for
  // 108 reserved.
  if (auto* rect = column.GetComponent<UIRect>(); rect && rect->anchoredPosition.y != reserved * 0.5f)
    rect->anchoredPosition.y = reserved * 0.5f;
}

}  // namespace platform
