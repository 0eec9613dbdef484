#pragma once
// A scripted pointer: what the pointer does at which frame, for tests and replays.
//
// Text form, one event a line: `<frame> <down|move|up> <x> <y>`; frame counted from 0 at
// start-up, x and y in pixels with the origin at the bottom left. Blank lines and lines
// starting with `#` are ignored. A file holds at most `Timeline::kMaxFileBytes` bytes.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Types.h"

namespace platform {

/// What the pointer does.
enum class PointerAction { Down, Move, Up };

/// One pointer event; the position comes with every action.
struct PointerEvent {
  PointerAction action = PointerAction::Move;
  Vec2 position{0.0f};  ///< pixels, origin bottom-left
};

/// A pointer event at a frame.
struct TimedPointerEvent {
  int frame = 0;
  PointerEvent event;
};

/// A parsed timeline, ordered by frame (events of one frame keep their order).
class Timeline {
 public:
  /// The largest timeline file read: 16 MiB, about three hours of one event a frame at 60
  /// frames a second (a line takes about 20 bytes).
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
  /// The latest frame an event may name.
  static constexpr int kMaxFrame = std::numeric_limits<int>::max();

  /// Parses the text form. On a malformed line returns nothing and sets `error` to a message
  /// "<sourceName>:<line>:<column>: <what is wrong>" (the column of the word at fault, bytes
  /// from 1; words are quoted short and with control characters escaped); no event of the
  /// text is taken.
  static std::optional<Timeline> Parse(std::string_view text, std::string_view sourceName, std::string& error);
  /// Reads and parses the file at `path`; a file that does not exist, is not a regular file
  /// (a folder, a device) or is larger than `kMaxFileBytes` is refused. Errors start with
  /// the path.
  static std::optional<Timeline> Load(const std::string& path, std::string& error);

  /// The text form of the events.
  std::string ToText() const;
  void Add(int frame, PointerEvent event);
  const std::vector<TimedPointerEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }

 private:
  std::vector<TimedPointerEvent> events_;
};

}  // namespace platform
