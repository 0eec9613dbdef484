// The build settings file (--settings FILE), read from a file as the program reads it.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/data/BuildSettings.h"
#include "tests/fuzz/FuzzSupport.h"

// Writes the raw input to a fresh file and loads it, then holds the loader to its contract:
// success leaves the checked settings filled, and refusal gives a message of one line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = platform::fuzz::FreshScratch("fuzz-settings") / "build.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::BuildSettings settings;
  std::string error;
  if (platform::LoadBuildSettings(file, settings, error)) {
    platform::fuzz::Require(!settings.adServiceKey.empty() && !settings.attributionReceiver.empty(),
                            "loaded settings hold every setting");
    (void)settings.Redacted();
    return 0;
  }
  platform::fuzz::Require(!error.empty(), "refused settings have a message");
  platform::fuzz::Require(error.find('\n') == std::string::npos, "a settings message is one line");
  return 0;
}
