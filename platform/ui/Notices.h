#pragma once
// Short one-line messages to the player: "Progress can't be saved: the disk is full" while
// that lasts, "Screenshot saved" for a moment.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/LayoutRect.h"

namespace platform {

/// How long a notice stays up.
enum class NoticeKind {
  Standing,  ///< until its cause is gone (`Notices::Hide`); shown where the game places a `NoticeText`
  Timed,     ///< for a few seconds after it was shown, wherever the player is
};

/// One notice as it is shown.
struct Notice {
  std::string key;   ///< who shows it ("store", "screenshot"); one notice a key
  std::string text;  ///< one line of UTF-8 for the player
  NoticeKind kind = NoticeKind::Standing;
  double until = 0.0;  ///< a timed notice goes at this unscaled engine time, seconds
};

/// The engine's notices: each is one line of text under a key, shown again under the same key
/// to change its text. A standing notice lasts until it is hidden; a timed one goes by itself
/// after its seconds of real (unscaled) time, so a paused game still sees it go. Nothing here
/// draws on its own: a `NoticeText` in the interface shows the standing notices (the home
/// screen has one), and whoever draws an overlay (the pause veil, the program's corner for
/// timed notices) calls `Paint`. Main thread only.
class Notices : public EngineSystem {
 public:
  /// Seconds a timed notice stays up when its caller gives no time.
  static constexpr double kDefaultSeconds = 2.5;

  explicit Notices(Engine& engine) : engine_(engine) {}
  /// The notices of `engine`, added on first use.
  static Notices& Of(Engine& engine);
  /// The notices of `engine` when it has any yet, else null (for painters, which add nothing).
  static const Notices* FindIn(const Engine& engine);

  /// Shows `text` under `key` until `Hide(key)`, replacing what that key showed (same place
  /// in the order when it showed a notice already, else last).
  void Show(std::string_view key, std::string text);
  /// Shows `text` under `key` for `seconds` (0.1..60) of real time from now; showing it again
  /// starts the time again.
  void ShowFor(std::string_view key, std::string text, double seconds = kDefaultSeconds);
  /// Takes the notice of `key` down; nothing happens when there is none.
  void Hide(std::string_view key);
  /// The text shown under `key`, or null.
  const std::string* Find(std::string_view key) const;
  /// The notices of `kind` up now, in the order they were first shown.
  std::vector<const Notice*> Shown(NoticeKind kind) const;

  /// Draws the notices of `kind` that are up now in `area` (screen pixels, origin
  /// bottom-left), one under the other from its top: each line of text `textPixels` high
  /// (shrunk as far as needed to stay on one line of the area's width) in white on a dark
  /// rounded band (or `textColor` on `backColor`). Draws nothing when none is up.
  void Paint(DrawList2D& list, NoticeKind kind, const LayoutRect& area, float textPixels,
             const Rgba& textColor = Rgba::White(), const Rgba& backColor = kBackColor) const;
  /// Draws `text` as one notice band in `area`, as `Paint` does for each notice (`textColor`
  /// on `backColor`); returns the band's height, pixels.
  static float PaintLine(DrawList2D& list, std::string_view text, const LayoutRect& area, float textPixels,
                         const Rgba& textColor = Rgba::White(), const Rgba& backColor = kBackColor);

  /// The colour behind a notice's text.
  static constexpr Rgba kBackColor{0.08f, 0.1f, 0.12f, 0.78f};

  /// Drops the timed notices whose time is over.
  void OnFrameBegin() override;

 private:
  double Now() const;

  Engine& engine_;
  std::vector<Notice> notices_;
};

}  // namespace platform
