#pragma once
// What the program does with the signals a desktop process gets: SIGTERM and SIGINT ask it to
// quit as closing the window does; a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE) writes one line
// with the signal and a backtrace to stderr and the open log files, then dies by the signal.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A signal that the program raises itself after a given frame, for the tests of what the
/// signals do (`TINTRAIL_TEST_RAISE`, not an option a player sees).
struct TestRaise {
  int signal = 0;  ///< SIGTERM, SIGINT, SIGSEGV, SIGABRT, SIGBUS or SIGFPE
  int frame = 0;   ///< raised right after this frame (1 or more)
};

/// The process's signal handling. Installed once by the program's `Main`; in-process runs
/// (tests) keep the default behaviour.
class ProcessSignals {
 public:
  /// Installs the handlers. The backtrace machinery is primed here (its first use loads a
  /// library and allocates, which a crash handler must not do), and an alternate stack is set
  /// for this thread, so a stack overflow is reported too. A second SIGTERM or SIGINT while
  /// the first is being handled ends the process at once.
  static void Install();
  /// The quit signal received (SIGTERM or SIGINT), 0 while none has come. Safe from any thread.
  static int QuitSignal();
  /// Forgets a quit signal received (a later run in the same process starts afresh).
  static void ClearQuit();
  /// "SIGTERM", "SIGSEGV", ... for the six signals handled; "signal N" for any other.
  static std::string Name(int signal);
  /// Reads a test raise written `<signal name> <frame>` ("SIGTERM 600"); none for anything
  /// else (an unknown signal, a frame below 1, trailing text).
  static std::optional<TestRaise> ParseTestRaise(std::string_view text);
};

}  // namespace platform
