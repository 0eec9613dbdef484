/*
 * Converts pointer scripts between text and a list of events ordered by frame. Loading reads the
 * file within the size limit and hands its text to the parser, which splits it into lines and
 * words and gives up at the first fault with its position. Sorting after parsing and inserting in
 * place when adding both keep the list in frame order, which playback depends on.
 */
#include "platform/input/Timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/core/ReadFile.h"
#include "platform/math/CharConv.h"
#include "platform/math/Text.h"

namespace platform {
namespace {
// Carriage returns are stripped too, so lines ending in CR LF parse like those ending in LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The words are views into the text passed in, not copies, which lets the parser work out a column
// from a word's address.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  while (true) {
    s = Trim(s);
    if (s.empty()) break;
    const auto end = s.find_first_of(" \t");
    out.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    // The separator stays at the front and is trimmed by the next pass, so a run of blanks yields
    // no empty words.
    s.remove_prefix(end);
  }
  return out;
}

// How a word read as a number came out.
enum class NumberRead { Ok, NotANumber, TooLarge };

template <class T> NumberRead ParseNumber(std::string_view word, T& out) {
  const auto result = FromChars(word.data(), word.data() + word.size(), out);
  // The whole word must be used up, so "12x" is not a number. This is tested before the range, so
  // a word with a leftover tail is never reported as too large.
  if (result.ptr != word.data() + word.size()) return NumberRead::NotANumber;
  if (result.ec == std::errc::result_out_of_range) return NumberRead::TooLarge;
  return result.ec == std::errc() ? NumberRead::Ok : NumberRead::NotANumber;
}
}  // namespace

std::optional<Timeline> Timeline::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
  Timeline timeline;
  int lineNumber = 0;
  std::size_t start = 0;
  // The bound includes the size itself, so empty text and the piece after a final newline each
  // count as one blank line. After the last piece, start becomes size + 1, which ends the loop.
  while (start <= text.size()) {
    ++lineNumber;
    const auto newline = text.find('\n', start);
    const std::string_view raw = text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    const std::string_view line = Trim(raw);
    start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
    if (line.empty() || line.front() == '#') continue;
    // Here at must be a view into raw, since the column is the distance between their addresses.
    // In "  5 down x 2" the word "x" lies 9 bytes in, giving column 10.
    auto fail = [&](std::string_view at, const std::string& why) {
      // Columns count bytes from 1, as editors show them for ASCII text.
      const std::size_t column = static_cast<std::size_t>(at.data() - raw.data()) + 1;
      error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ":" + std::to_string(column) + ": " + why;
      return std::nullopt;
    };
    const auto words = Words(line);
    if (words.size() != 4) return fail(line, "expected <frame> <down|move|up> <x> <y>");
    int frame = 0;
    const NumberRead frameRead = ParseNumber(words[0], frame);
    // A negative number out of range skips this message and gets the one below, as being too large
    // is not what is wrong with it.
    if (frameRead == NumberRead::TooLarge && words[0].front() != '-')
      return fail(words[0], "the frame " + QuoteForMessage(words[0]) + " is too large (at most " +
                                std::to_string(kMaxFrame) + ")");
    if (frameRead != NumberRead::Ok || frame < 0)
      return fail(words[0], "the frame must be a whole number of 0 or more, not " + QuoteForMessage(words[0]));
    PointerEvent event;
    if (words[1] == "down") event.action = PointerAction::Down;
    else if (words[1] == "move") event.action = PointerAction::Move;
    else if (words[1] == "up") event.action = PointerAction::Up;
    else return fail(words[1], "unknown action " + QuoteForMessage(words[1]) + " (down, move or up)");
    for (int axis = 0; axis < 2; ++axis) {
      const std::string_view word = words[2 + static_cast<std::size_t>(axis)];
      float& value = axis == 0 ? event.position.x : event.position.y;
      const std::string name = axis == 0 ? "x" : "y";
      switch (ParseNumber(word, value)) {
        case NumberRead::Ok:
          // Words such as "inf" or "nan" can be read as floats, so a successful read still needs
          // this test.
          if (!std::isfinite(value)) return fail(word, name + " must be a finite number, not " + QuoteForMessage(word));
          break;
        case NumberRead::NotANumber:
          return fail(word, name + " must be a number, not " + QuoteForMessage(word));
        case NumberRead::TooLarge:
          // Out of range is also a value too close to zero for a float: that one is 0.
          if (std::fabs(std::strtod(std::string(word).c_str(), nullptr)) >= 1.0)
            return fail(word, name + " " + QuoteForMessage(word) + " is too large for a float (at most about 3.4e38)");
          // A word such as 1e-50 gets here because its magnitude as a double is below 1, while
          // 1e39 has failed above.
          value = 0.0f;
          break;
      }
    }
    timeline.events_.push_back({frame, event});
  }
  // The sort must be stable: a down and an up in the same frame would otherwise be free to swap,
  // changing what is played.
  std::stable_sort(timeline.events_.begin(), timeline.events_.end(),
                   [](const TimedPointerEvent& a, const TimedPointerEvent& b) { return a.frame < b.frame; });
  return timeline;
}

std::optional<Timeline> Timeline::Load(const std::string& path, std::string& error) {
  std::string text;
  std::string why;
  if (!ReadFileWithLimit(path, kMaxFileBytes, text, why)) {
    error = path + ": " + why;
    return std::nullopt;
  }
  return Parse(text, path, error);
}

std::string Timeline::ToText() const {
  std::string out;
  for (const TimedPointerEvent& e : events_) {
    const char* action = e.event.action == PointerAction::Down ? "down" : e.event.action == PointerAction::Up ? "up" : "move";
    out += std::to_string(e.frame) + " " + action + " " + FormatFloat(e.event.position.x) + " " +
           FormatFloat(e.event.position.y) + "\n";
  }
  return out;
}

void Timeline::Add(int frame, PointerEvent event) {
  // The search finds the first event of a later frame, so a new event goes after those of its own
  // frame. With frames 1, 3, 3, 5, adding 3 inserts just before the 5.
  auto at = std::upper_bound(events_.begin(), events_.end(), frame,
                             [](int f, const TimedPointerEvent& e) { return f < e.frame; });
  events_.insert(at, {frame, event});
}

}  // namespace platform
