#pragma once
// The pointer (left mouse button or first touch finger) as the game sees it, frame by frame.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/Timeline.h"

namespace platform {

class Engine;

/// Something that produces pointer events for a frame: a scripted timeline, the autoplay bot.
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  /// When: once a frame in `PointerInput::OnFrameBegin`, before the frame's events are
  /// applied, with the number of frames completed before this one. Exists: the scene as the
  /// previous frame left it. May: read the scene (the autoplay bot does) and append the
  /// events of frame `frame` to `out`; it must not change the scene.
  virtual void Poll(int frame, std::vector<PointerEvent>& out) = 0;
};

/// Plays a `Timeline`: each event in the frame it names.
class TimelineSource : public PointerSource {
 public:
  explicit TimelineSource(Timeline timeline) : timeline_(std::move(timeline)) {}
  void Poll(int frame, std::vector<PointerEvent>& out) override;
  /// True once every event has been played.
  bool finished() const { return next_ >= timeline_.events().size(); }

 private:
  Timeline timeline_;
  std::size_t next_ = 0;
};

/// Holds the pointer state and its edges. Events pushed between frames (window events) and
/// events of the sources are applied at the start of the frame. A down or up edge is seen
/// exactly once by Update (in its frame) and exactly once by FixedUpdate (in the first fixed
/// step after it, which may be in a later frame), so a press is neither missed nor doubled
/// whatever the number of fixed steps in a frame.
class PointerInput : public EngineSystem {
 public:
  explicit PointerInput(Engine& engine) : engine_(engine) {}
  /// The pointer of `engine`, added on first use.
  static PointerInput& Of(Engine& engine);

  /// Queues an event for the start of the next frame.
  void Push(const PointerEvent& event);
  /// Adds a source polled every frame (owned).
  PointerSource& AddSource(std::unique_ptr<PointerSource> source);
  /// Starts writing every applied event into a timeline (`recorded`).
  void StartRecording() { recording_ = Timeline(); }
  /// Something drawn over the whole game that takes the pointer first (a full-screen ad).
  /// When: in `OnFrameBegin`, as each event of the frame is applied (recorded first), while
  /// the game holds no press; a press the game holds stays the game's until it comes up.
  /// Exists: the scene as the previous frame left it. May: act on what it draws (close an
  /// ad) and return true to take the event, which then does not reach the game; it must not
  /// change the scene. Null: none.
  using Interceptor = std::function<bool(const PointerEvent&)>;
  void SetInterceptor(Interceptor interceptor) { interceptor_ = std::move(interceptor); }

  /// Holds the pointer back from the game while something is over it (the pause, a menu):
  /// from the call on, the game's queries below see no press and no edge, and the position
  /// stays where it was; the interface still follows the pointer (`interfaceDown` and the
  /// rest). Letting go (false) hands the game the pointer as it is at the start of the next
  /// frame: a press held then is a fresh press at its position (a down edge, seen once by
  /// Update and once by FixedUpdate, as any press), a press the game held that ended
  /// meanwhile ends with an up edge there; every edge in between is dropped for the game.
  void SetHeldFromGame(bool held);
  /// True from `SetHeldFromGame(true)` until the frame that hands the pointer back.
  bool heldFromGame() const { return blocked_; }

  /// The pointer as the user interface sees it, also while it is held from the game: went
  /// down in this frame, is held, went up in this frame, and where it is (pixels, origin
  /// bottom-left).
  bool interfaceDown() const { return interfaceDown_; }
  bool interfaceHeld() const { return interfaceHeld_; }
  bool interfaceUp() const { return interfaceUp_; }
  Vec2 interfacePosition() const { return interfacePosition_; }

  /// What was recorded so far, if recording.
  const std::optional<Timeline>& recorded() const { return recording_; }

  /// The button went down: in Update during its frame, in FixedUpdate during the first step.
  /// Never while the pointer is held from the game.
  bool GetMouseButtonDown() const;
  /// The button is held (never while the pointer is held from the game).
  bool GetMouseButton() const { return held_ && !blocked_; }
  /// The button went up (same rule as down).
  bool GetMouseButtonUp() const;
  /// Pointer position in pixels, origin bottom-left.
  Vec2 mousePosition() const { return position_; }

  void OnFrameBegin() override;
  void OnFixedStepBegin() override;
  void OnFixedStepEnd() override;

 private:
  void Apply(const PointerEvent& event);
  // The game's side at the moment it gets the pointer back.
  void HandBack();

  Engine& engine_;
  std::vector<PointerEvent> queued_;
  std::vector<std::unique_ptr<PointerSource>> sources_;
  std::optional<Timeline> recording_;
  Interceptor interceptor_;
  Vec2 position_{0.0f};
  bool held_ = false;
  bool frameDown_ = false;
  bool frameUp_ = false;
  bool pendingFixedDown_ = false;
  bool pendingFixedUp_ = false;
  bool fixedDown_ = false;
  bool fixedUp_ = false;
  // The interface's view, which follows every event.
  Vec2 interfacePosition_{0.0f};
  bool interfaceHeld_ = false;
  bool interfaceDown_ = false;
  bool interfaceUp_ = false;
  bool blocked_ = false;
  bool handBackDue_ = false;
};

}  // namespace platform
