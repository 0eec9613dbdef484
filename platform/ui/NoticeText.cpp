/*
 * Hands the standing notices of the scene's engine to `Notices::Paint`; it looks them up without
 * adding any, and draws nothing when there is no scene or engine.
 */
#include "platform/ui/NoticeText.h"

#include "platform/ui/Notices.h"

namespace platform {

void NoticeText::Draw(DrawList2D& list, const UiSpace& space) const {
  const Scene* scene = gameObject()->scene();
  const Notices* notices = scene && scene->engine() ? Notices::FindIn(*scene->engine()) : nullptr;
  if (notices == nullptr) return;
  // A size of 36 at 2 pixels per unit and a vertical scale of 0.5 gives 36 pixels.
  const float textPixels = fontSize * space.pixelsPerUnit * space.scale.y;
  notices->Paint(list, NoticeKind::Standing, space.screenRect(), textPixels, drawColor(), backColor * tint());
}

void NoticeText::Describe(Fields<NoticeText>& f) {
  DescribeGraphic(f);
  f.Field("fontSize", &NoticeText::fontSize).Range(1, 1000).Field("backColor", &NoticeText::backColor).Range(0, 1);
}

}  // namespace platform
