// The pointer timeline's text form (--input FILE): parsing, and writing what was parsed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/Timeline.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::Timeline;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto timeline = Timeline::Parse(text, "fuzz.timeline", error);
  if (!timeline) {
    platform::fuzz::Require(!error.empty(), "a refused timeline has a message");
    return 0;
  }
  // What is written reads back as the same events.
  const std::string written = timeline->ToText();
  const auto again = Timeline::Parse(written, "written", error);
  platform::fuzz::Require(again.has_value(), "a written timeline parses");
  platform::fuzz::Require(again->ToText() == written, "a written timeline reads back unchanged");
  return 0;
}
