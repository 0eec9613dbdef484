#pragma once
// The `tintrail` command line: one table of options, parsed into AppOptions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// What the command line asked for. Defaults are the values a player gets with no options.
struct AppOptions {
  bool headless = false;             ///< no window; simulated clock of 1/60 s frames
  bool autoplay = false;             ///< the bot plays
  std::optional<std::uint64_t> seed; ///< seed of the shared random generator
  std::optional<std::string> dataDir;
  std::optional<int> runs;           ///< stop after this many results
  std::optional<int> frames;         ///< stop after this many frames
  std::optional<int> pauseAt;        ///< after this frame, what Esc does (pictures, tests)
  std::optional<std::string> input;  ///< scripted pointer timeline to play
  std::optional<std::string> record; ///< write what the pointer did to this file
  std::optional<std::string> screenshot;  ///< PNG of the last frame
  int width = 540;                   ///< window or offscreen size, pixels
  int height = 960;
  std::optional<std::string> logFile;
  std::optional<std::string> settings;  ///< build settings file
  std::optional<std::string> assets;    ///< assets directory
  std::string scene = "Main";
  int adsFail = 0;                   ///< the next this many ad loads fail (offline ad service)
  bool smoothMotion = true;          ///< draw step-moved objects blended between their step poses
  bool summary = false;              ///< one JSON object on stdout at exit
  bool verbose = false;              ///< every log line on the terminal, not only the faults
  bool help = false;
  bool version = false;
};

/// The result of parsing: options, or a message for a bad command line (exit code 2).
struct ParsedCommandLine {
  AppOptions options;
  std::string error;  ///< empty when the command line is good
};

/// Parses `args` (without the program name). Accepts `--name value` and `--name=value`.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
/// The usage text, listing every option.
std::string UsageText();

}  // namespace platform
