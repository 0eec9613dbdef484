/*
 * Resets the shared audio facade before installing this sink, so that the reset cannot undo the
 * installation, and again on destruction. Queries scan the recorded plays, in which repeated
 * sounds stay separate entries.
 */
#include "tests/support/RecordingAudioSink.h"

#include <algorithm>

namespace platform::testing {

RecordingAudioSink::RecordingAudioSink() {
  Audio::Get().Reset();
  Audio::Get().SetSink(this);
}

RecordingAudioSink::~RecordingAudioSink() { Audio::Get().Reset(); }

std::vector<std::string> RecordingAudioSink::Names() const {
  std::vector<std::string> names;
  for (const Played& p : played) names.emplace_back(SoundName(p.sound));
  return names;
}

int RecordingAudioSink::Count(Sound sound) const {
  return static_cast<int>(std::count_if(played.begin(), played.end(), [sound](const Played& p) { return p.sound == sound; }));
}

}  // namespace platform::testing
