#pragma once
// The diagnostic log: one line of text per call, no prefixes. Lines that the game writes are
// behaviour; tests read them back through a capture. Each line has a level kept beside it,
// never in its text: the program's console shows only the warnings and errors (our messages
// about faults) unless asked for everything, while its log files get every line.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// How much a line matters.
enum class LogLevel {
  Info,     ///< what happens: the game's own lines, start-up figures
  Warning,  ///< something is wrong and the game goes on around it (bad data, a file it cannot write)
  Error,    ///< something is wrong and a start or an action stops (the program's messages to the player)
};

/// Writes `line` as one line to every active sink (the console, stdout by default), at level
/// Info. Lines from several threads do not mix; the sinks are set from one thread while none
/// logs.
void Log(std::string_view line);
/// Writes `line` at `level`.
void Log(LogLevel level, std::string_view line);
/// Writes `line` as a warning: a fault the game goes on around.
inline void LogWarning(std::string_view line) { Log(LogLevel::Warning, line); }
/// Writes `line` as an error.
inline void LogError(std::string_view line) { Log(LogLevel::Error, line); }

/// Where log lines go. One process-wide configuration; the engine and tests set it.
class LogSinks {
 public:
  /// Lines to the console (on by default): stdout, or stderr after `SetConsoleToStderr(true)`.
  static void SetStdout(bool on);
  /// Console lines go to stderr instead of stdout, leaving stdout to a program's own output
  /// (the executable's summary).
  static void SetConsoleToStderr(bool on);
  /// The console shows the lines of `level` and above (Info by default: every line); the
  /// files and captures get every line whatever it is.
  static void SetConsoleLevel(LogLevel level);
  /// Lines appended to `path` as well; an empty path closes the file. False when it cannot be
  /// opened, with the reason in `errno` (the caller says what went wrong).
  static bool SetFile(const std::string& path);
  /// Starts keeping every line in memory (the newest `kBacklogLines`) for a session file that
  /// opens later: the program does it first thing, so the session's log begins at its start.
  static void BeginBacklog();
  /// The session's log: creates (or empties) `path` and writes into it the lines kept since
  /// `BeginBacklog`, then every line to come; an empty path closes it. False when it cannot be
  /// opened, with the reason in `errno` (the kept lines stay kept).
  static bool SetSessionFile(const std::string& path);
  /// Stops keeping lines for a session file that is not coming, and forgets them.
  static void DropBacklog();
  /// Lines kept in memory for the session file at most.
  static constexpr std::size_t kBacklogLines = 20000;
  /// The descriptors of the open log files (`--log` and the session's), -1 where none is open,
  /// for a crash report written from a signal handler (it takes no lock and is safe there).
  static void FileDescriptors(int& logFile, int& sessionFile);
  /// Starts collecting lines in memory (replacing any earlier capture).
  static void BeginCapture();
  /// Stops collecting and returns what was collected.
  static std::vector<std::string> EndCapture();
  /// The lines collected so far by the running capture.
  static const std::vector<std::string>& Captured();
  /// The level of each line collected so far, in the same order.
  static const std::vector<LogLevel>& CapturedLevels();
  static bool IsCapturing();
};

/// Collects log lines for its lifetime and silences the console meanwhile (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Every line so far, in order.
  const std::vector<std::string>& lines() const;
  /// True when some line equals `line` exactly.
  bool Contains(std::string_view line) const;
  /// Number of lines equal to `line`.
  int Count(std::string_view line) const;
  /// The level `line` was written at (its first time), or none when it was not written.
  const LogLevel* LevelOf(std::string_view line) const;
  /// Forgets the lines so far.
  void Clear();

 private:
  bool hadStdout_;
};

}  // namespace platform
