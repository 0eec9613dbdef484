#pragma once
// The `tintrail` program around the engine: set-up from the command line, the window or
// headless loop, screenshots, recording and the summary at exit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/PauseMenu.h"

namespace platform {

class Engine;
class PointerSource;
class Registry;
class StateHash;

/// What the game adds to the program. Each hook is optional (empty: skipped), is called on
/// the thread that runs the engine at that moment, and never runs inside a frame but
/// `resetProgress`.
struct GameHooks {
  /// When: once, as the program starts, right after the engine's own types are registered
  /// and before any file is read or the start-up work begins.
  /// Exists: the engine and its registry; no scene, assets, store or services yet.
  /// May: add the game's types to the registry (the registry is complete once it returns).
  std::function<void(Registry&)> registerTypes;
  /// When: once, in the start-up work, after the first scene is loaded and woken (and after
  /// `makeBot` with `--autoplay`), before `Engine::StartPending` starts its components.
  /// Exists: as for `makeBot`, the bot's source included.
  /// May: attach watchers and listeners, change the scene as a component's Awake may; it
  /// must not touch the window or the renderer.
  std::function<void(Engine&)> started;
  /// When: after every frame the program runs (the frame's phases done and, in a window,
  /// the picture swapped), on the engine's thread; not for the frame in which the window is
  /// closed.
  /// Exists: the state the frame left.
  /// May: read it; returns the number of results (won or lost levels) so far, which
  /// `--runs` counts. Changes it makes are seen by the next frame.
  std::function<int(Engine&)> afterFrame;
  /// When: once, at the end of the run, after its last frame (and the `--screenshot` drawn of
  /// it), before the program quits the engine (the components' OnApplicationQuit), unless
  /// the game quit it first; called with or without `--summary`.
  /// Exists: the whole scene as the last frame left it, the store, the services.
  /// May: read only; returns the game's fields of the summary, as `"name": value` pairs in
  /// JSON (no braces).
  std::function<std::vector<std::string>(Engine&)> summaryFields;
  /// When: once, right after `summaryFields` and after the scene's objects are added to the
  /// summary's `stateHash`, still before the quit.
  /// Exists: as for `summaryFields`.
  /// May: feed the hash the values a run leaves for the next, in a fixed order (settings
  /// stay out of it); read only, since the hash stands for what the run left.
  std::function<void(StateHash&)> hashProgress;
  /// Where the player is now, for the pause: a level being played, the home screen or
  /// elsewhere (null: always a level). A house ad on the screen counts as elsewhere whatever
  /// this says.
  /// When: between frames, on the engine's thread, as Esc, a gamepad's Start or a lost focus
  /// arrives (and for `--pause-at`).
  /// Exists: the state the last frame left.
  /// May: read only.
  std::function<PlayPlace(Engine&)> where;
  /// Clears the game's progress as a fresh install has it (the settings screen's "Reset
  /// progress"; null: the screen does not offer it).
  /// When: the one hook run inside a frame: on the engine's thread, as the settings screen's
  /// confirming press is routed (before the frame's Update), after the pause has ended.
  /// Exists: the frame's scene and the store.
  /// May: delete stored keys and ask for a scene load (done at the frame's end), as a
  /// button's listener may.
  std::function<void()> resetProgress;
  /// When: once, with `--autoplay` only, in the start-up work (on its thread while the window
  /// opens; in the browser at the first callback), after the first scene is loaded and
  /// woken, before `started` and before any component's Start.
  /// Exists: the loaded scene (Awake and OnEnable done), the store, the services, the
  /// pointer input with the `--input` timeline's source already added.
  /// May: read the scene; return the bot's pointer source (added after the timeline's) or
  /// null for none. It must not touch the window or the renderer.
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
