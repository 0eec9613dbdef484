#pragma once
// The diagnostic log: one line of text per call, no levels, no prefixes. Lines that the game
// writes are behaviour; tests read them back through a capture.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Writes `line` as one line to every active sink (the console, stdout by default). Lines
/// from several threads do not mix; the sinks are set from one thread while none logs.
void Log(std::string_view line);

/// Where log lines go. One process-wide configuration; the engine and tests set it.
class LogSinks {
 public:
  /// Lines to the console (on by default): stdout, or stderr after `SetConsoleToStderr(true)`.
  static void SetStdout(bool on);
  /// Console lines go to stderr instead of stdout, leaving stdout to a program's own output
  /// (the executable's summary).
  static void SetConsoleToStderr(bool on);
  /// Lines appended to `path` as well; an empty path closes the file. False when it cannot be
  /// opened, with the reason in `errno` (the caller says what went wrong).
  static bool SetFile(const std::string& path);
  /// Starts collecting lines in memory (replacing any earlier capture).
  static void BeginCapture();
  /// Stops collecting and returns what was collected.
  static std::vector<std::string> EndCapture();
  /// The lines collected so far by the running capture.
  static const std::vector<std::string>& Captured();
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
  /// Forgets the lines so far.
  void Clear();

 private:
  bool hadStdout_;
};

}  // namespace platform
