#include "platform/input/Timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/math/Text.h"

namespace platform {
namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  while (true) {
    s = Trim(s);
    if (s.empty()) break;
    const auto end = s.find_first_of(" \t");
    out.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    s.remove_prefix(end);
  }
  return out;
}

template <class T> bool ParseNumber(std::string_view word, T& out) {
  const auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}
}  // namespace

std::optional<Timeline> Timeline::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
  Timeline timeline;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    ++lineNumber;
    const auto newline = text.find('\n', start);
    const std::string_view line =
        Trim(text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start));
    start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& why) {
      error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };
    const auto words = Words(line);
    if (words.size() != 4) return fail("expected <frame> <down|move|up> <x> <y>");
    int frame = 0;
    if (!ParseNumber(words[0], frame) || frame < 0) return fail("the frame must be a whole number of 0 or more");
    PointerEvent event;
    if (words[1] == "down") event.action = PointerAction::Down;
    else if (words[1] == "move") event.action = PointerAction::Move;
    else if (words[1] == "up") event.action = PointerAction::Up;
    else return fail("unknown action \"" + std::string(words[1]) + "\" (down, move or up)");
    if (!ParseNumber(words[2], event.position.x) || !ParseNumber(words[3], event.position.y) ||
        !std::isfinite(event.position.x) || !std::isfinite(event.position.y))
      return fail("x and y must be numbers");
    timeline.events_.push_back({frame, event});
  }
  std::stable_sort(timeline.events_.begin(), timeline.events_.end(),
                   [](const TimedPointerEvent& a, const TimedPointerEvent& b) { return a.frame < b.frame; });
  return timeline;
}

std::optional<Timeline> Timeline::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path, error);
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
  auto at = std::upper_bound(events_.begin(), events_.end(), frame,
                             [](int f, const TimedPointerEvent& e) { return f < e.frame; });
  events_.insert(at, {frame, event});
}

}  // namespace platform
