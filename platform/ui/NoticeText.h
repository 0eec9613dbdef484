#pragma once
// Where the interface shows the engine's standing notices.

#include "platform/ui/Graphic.h"

namespace platform {

/// Shows the standing notices of the engine's `Notices` ("Progress can't be saved: ..."),
/// one line each from the top of its object's rect down, text in `color` on a band of
/// `backColor`; a line too wide for the rect is drawn smaller to stay on one line. Draws
/// nothing while no standing notice is up, so it can sit on a screen for good. Timed notices
/// are not its business (the program shows those over everything). Not a raycast target.
class NoticeText : public Graphic {
 public:
  NoticeText() { raycastTarget = false; }

  /// Height of the text, reference units (1..1000).
  float fontSize = 36.0f;
  /// The band behind each line (0..1 per channel).
  Rgba backColor = Rgba(0.08f, 0.1f, 0.12f, 0.78f);

  /// See `Graphic::Draw`.
  void Draw(DrawList2D& list, const UiSpace& space) const override;
  /// The designer fields (see the members above).
  static void Describe(Fields<NoticeText>& f);
};

}  // namespace platform
