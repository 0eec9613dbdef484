#pragma once
// The `tintrail` program around the engine: set-up from the command line, the window or
// headless loop, screenshots, recording and the summary at exit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

namespace platform {

class Engine;
class PointerSource;
class Registry;
class StateHash;

/// What the game adds to the program.
struct GameHooks {
  /// Registers the game's component types (after the engine's own).
  std::function<void(Registry&)> registerTypes;
  /// Called once after the first scene is loaded, before its components start (the bot,
  /// watchers); on the start-up thread, while the window opens.
  std::function<void(Engine&)> started;
  /// Called after every frame; returns the number of results (won or lost levels) so far,
  /// which `--runs` counts.
  std::function<int(Engine&)> afterFrame;
  /// Adds the game's fields to the summary, as `"name": value` pairs in JSON (no braces).
  std::function<std::vector<std::string>(Engine&)> summaryFields;
  /// Feeds the game's progress to the summary's `stateHash`, after the scene's objects: the
  /// values a run leaves for the next, in a fixed order (settings stay out of it). Called at
  /// the end of the run, before quitting clears what a quit clears.
  std::function<void(StateHash&)> hashProgress;
  /// A pointer source for `--autoplay` (null: the option does nothing).
  std::function<std::unique_ptr<PointerSource>(Engine&)> makeBot;
};

/// Runs the program; returns the process exit code:
/// - 0 done;
/// - 1 failed to start (broken assets or build settings, no window), a headless run with
///   `--runs N` and no `--frames` that saw fewer than N results in N x 36,000 frames (ten
///   simulated minutes a result; it stops there with a log line), or a `--screenshot` or
///   `--record` that could not be written at the end (the reason on stderr);
/// - 2 a bad input timeline, a file or folder named by an option (`--input`, `--settings`,
///   `--assets`) that does not exist, is not a regular file (a folder, a device) or is larger
///   than its limit, a path that cannot be used (`CheckOptionPaths`), or an unknown scene.
/// Every named file is read and checked before the preference store is opened: a refused
/// start changes nothing on disk (bar the `--log` file). A run ends after `--frames` frames,
/// after `--runs` results (the frame that brings the last one is the last frame), or when the
/// window closes. A `--screenshot` is the state the run ended in, drawn after its last frame.
int RunApp(const AppOptions& options, const GameHooks& hooks);

/// Parses `argv` and runs: `--help` and `--version` print and return 0; a bad command line
/// prints the reason and the usage to stderr and returns 2. Log lines go to stderr (and the
/// `--log` file), so stdout holds only the `--summary` object.
int Main(int argc, char** argv, const GameHooks& hooks);

}  // namespace platform
