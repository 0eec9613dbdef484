#pragma once
// Which refreshes of the display start a frame of the game, where the display (the browser's
// per-frame callback) sets the beat: the game keeps its own frame rate whatever the display's.

#include <optional>

namespace platform {

/// Frames are due every 1/fps seconds. A refresh starts the frame that is due when it comes
/// no more than half a refresh interval before the due time, so a display faster than the
/// game skips refreshes evenly (120 Hz: every other one) and a slower one starts a frame at
/// every refresh, each as long as the time since the last. A schedule that has fallen a
/// whole frame behind (a stall, a page hidden for a while) starts afresh rather than rushing.
class FrameSchedule {
 public:
  /// `fps` frames per second, 1 or more (fewer is taken as 1).
  explicit FrameSchedule(int fps = 60);
  /// A refresh at `now` seconds (of any steady clock; never earlier than the last refresh):
  /// the length of the frame that starts at it, seconds since the last frame began, else
  /// nothing. The first refresh starts a frame of 1/fps.
  std::optional<double> Refresh(double now);

 private:
  double period_;
  bool started_ = false;
  double lastRefresh_ = 0.0;
  double lastFrame_ = 0.0;
  double due_ = 0.0;
};

}  // namespace platform
