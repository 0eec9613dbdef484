#include "platform/app/ProcessSignals.h"

#include <csignal>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/core/Log.h"

namespace platform {
namespace {

struct Handled {
  int signal;
  const char* name;
  const char* what;  // for a crash: what went wrong, in the player's words
};

constexpr Handled kHandled[] = {
    {SIGTERM, "SIGTERM", nullptr},
    {SIGINT, "SIGINT", nullptr},
    {SIGSEGV, "SIGSEGV", "an invalid memory access"},
    {SIGABRT, "SIGABRT", "an abort"},
    {SIGBUS, "SIGBUS", "a bus error"},
    {SIGFPE, "SIGFPE", "an arithmetic fault"},
};

volatile std::sig_atomic_t quitSignal = 0;

#if !defined(__EMSCRIPTEN__)
constexpr int kMaxFrames = 64;

// The crash line is put together here: a handler may not allocate.
char crashLine[16384];
std::size_t crashLength = 0;

void Append(const char* text, std::size_t length) {
  const std::size_t room = sizeof crashLine - 1 - crashLength;  // one byte kept for the newline
  if (length > room) length = room;
  std::memcpy(crashLine + crashLength, text, length);
  crashLength += length;
}
void Append(const char* text) { Append(text, std::strlen(text)); }

void WriteAll(int fd, const char* data, std::size_t length) {
  while (fd >= 0 && length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// The backtrace's frames, one a line from glibc, joined into the crash line with " | ". They
// pass through a pipe that cannot block: a frame that does not fit is left out.
void AppendBacktrace() {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  int pipeFds[2];
  if (count <= 0 || ::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    Append("(none)");
    return;
  }
  ::backtrace_symbols_fd(frames, count, pipeFds[1]);
  ::close(pipeFds[1]);
  char chunk[1024];
  bool lineStart = true;
  for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      if (chunk[i] == '\n') {
        lineStart = true;
        continue;
      }
      if (lineStart && crashLength > 0 && crashLine[crashLength - 1] != ' ') Append(" | ");
      lineStart = false;
      Append(&chunk[i], 1);
    }
  }
  ::close(pipeFds[0]);
}

extern "C" void OnCrash(int signal) {
  const Handled* handled = nullptr;
  for (const Handled& h : kHandled)
    if (h.signal == signal) handled = &h;
  crashLength = 0;
  Append("tintrail: crashed on ");
  Append(handled ? handled->name : "a signal");
  Append(" (");
  Append(handled && handled->what ? handled->what : "a fault");
  Append("); backtrace: ");
  AppendBacktrace();
  crashLine[crashLength++] = '\n';
  WriteAll(STDERR_FILENO, crashLine, crashLength);
  int logFile = -1;
  int sessionFile = -1;
  LogSinks::FileDescriptors(logFile, sessionFile);
  WriteAll(logFile, crashLine, crashLength);
  WriteAll(sessionFile, crashLine, crashLength);
  // The handler was reset as it was entered: the signal again ends the process, by the signal,
  // so whoever waits for it (a shell, a debugger, the system's crash reporter) sees the crash.
  ::raise(signal);
}

extern "C" void OnQuit(int signal) { quitSignal = signal; }

// A stack for the crash handler, so that a stack overflow is reported too.
alignas(16) char alternateStack[64 * 1024];
#endif

}  // namespace

void ProcessSignals::Install() {
#if !defined(__EMSCRIPTEN__)
  // The first backtrace loads the unwinder and the first symbol lookup sets up its tables:
  // both done now, while allocating is allowed.
  void* frames[4];
  const int count = ::backtrace(frames, 4);
  if (const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC); devNull >= 0) {
    ::backtrace_symbols_fd(frames, count, devNull);
    ::close(devNull);
  }
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  const bool onStack = ::sigaltstack(&stack, nullptr) == 0;

  for (const Handled& h : kHandled) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (h.what) {
      action.sa_handler = OnCrash;
      // Reset as it is entered, so that the handler's own fault or its last raise ends it.
      action.sa_flags = SA_RESETHAND | SA_NODEFER | (onStack ? SA_ONSTACK : 0);
    } else {
      action.sa_handler = OnQuit;
      action.sa_flags = SA_RESETHAND;  // a second one, while the quit is under way, ends it at once
    }
    if (::sigaction(h.signal, &action, nullptr) != 0) LogWarning("Signals: cannot handle " + Name(h.signal));
  }
#endif
}

int ProcessSignals::QuitSignal() { return quitSignal; }

void ProcessSignals::ClearQuit() { quitSignal = 0; }

std::string ProcessSignals::Name(int signal) {
  for (const Handled& h : kHandled)
    if (h.signal == signal) return h.name;
  return "signal " + std::to_string(signal);
}

std::optional<TestRaise> ProcessSignals::ParseTestRaise(std::string_view text) {
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(0, space);
  const std::string_view number = text.substr(space + 1);
  TestRaise raise;
  for (const Handled& h : kHandled)
    if (name == h.name) raise.signal = h.signal;
  if (raise.signal == 0 || number.empty() || number.size() > 9) return std::nullopt;
  for (char c : number) {
    if (c < '0' || c > '9') return std::nullopt;
    raise.frame = raise.frame * 10 + (c - '0');
  }
  if (raise.frame < 1) return std::nullopt;
  return raise;
}

}  // namespace platform
