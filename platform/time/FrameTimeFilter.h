#pragma once
// Frame times as a display that waits for its refresh shows them: whole refresh periods.

#include <cstddef>

namespace platform {

/// Turns measured frame times into the times the engine runs, for a loop whose swaps wait for
/// the display's refresh (vsync). Each such frame is on the screen for a whole number of
/// refresh periods, but the times the loop measures jitter around that (when it wakes after a
/// swap varies by a millisecond or more); run on the measured times, the game would draw its
/// motion in uneven steps. So each measured time, plus half of what the rounding before it
/// left over, is rounded to a whole number of periods, at least one: the game's clock keeps
/// up with the real one over many frames, and a frame shown for one refresh runs one period.
/// It also notices a vsync that does not hold frames (a display that never blocks the swap):
/// see `framesHeld`.
class FrameTimeFilter {
 public:
  /// Frames measured before `framesHeld` can turn false.
  static constexpr std::size_t kHeldWindow = 30;

  /// `periodSeconds`: one refresh of the display (above 0; 1/60 otherwise).
  explicit FrameTimeFilter(double periodSeconds = 1.0 / 60.0);

  /// The frame time to run for a frame measured as `measuredSeconds` (0 or more; anything
  /// else counts as 0): a whole number of periods.
  double Next(double measuredSeconds);
  /// Changes the period (above 0; otherwise ignored) and forgets the leftover.
  void SetPeriod(double periodSeconds);
  double period() const { return period_; }

  /// False once the last `kHeldWindow` measured frames averaged under 60 % of the period: the
  /// swaps return before the display refreshes, so the loop must keep time by the clock.
  bool framesHeld() const { return held_; }

 private:
  double period_;
  double leftover_ = 0.0;
  double windowSum_ = 0.0;
  std::size_t windowCount_ = 0;
  bool held_ = true;
};

}  // namespace platform
