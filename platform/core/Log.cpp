/*
 * Fans each log line out to the console, an appended log file, a session file and an in-memory
 * capture. All of them live in one process-wide `State`, which `Log` reads and writes under a
 * single mutex. For the session log, `BeginBacklog` keeps early lines until `SetSessionFile`
 * replays them or `DropBacklog` discards them. Calls that open files or manage the backlog take
 * the same mutex; the console and capture calls take none, so they must not run while another
 * thread logs. `LogCapture` wraps the capture calls and the console switch in an object's
 * lifetime.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>

namespace platform {
namespace {
struct State {
  bool toStdout = true;
  bool consoleIsStderr = false;
  LogLevel consoleLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  std::FILE* session = nullptr;
  // Lines since the start, for the session file that opens once the start goes on.
  bool keepBacklog = false;
  // A deque, since once the limit is reached each new line drops the oldest from the front.
  std::deque<std::string> backlog;
  bool capturing = false;
  std::vector<std::string> captured;
  // Entry i is the level of `captured[i]`. The two are filled and cleared together, and `LevelOf`
  // relies on the shared index.
  std::vector<LogLevel> capturedLevels;
  // The open files' descriptors, for a crash report written from a signal handler (which may
  // take no lock and must not read the streams while they change).
  std::atomic<int> fileFd{-1};
  std::atomic<int> sessionFd{-1};
};

State& state() {
  static State s;
  return s;
}

// Lines may come from a start-up thread while the window opens.
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

// The length is passed explicitly because a `string_view` need not end in a null. Flushing after
// each line hands it to the system at once, so it is not lost in the stream's buffer if the
// process dies.
void WriteLine(std::FILE* file, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
}
}  // namespace

void Log(std::string_view line) { Log(LogLevel::Info, line); }

void Log(LogLevel level, std::string_view line) {
  const std::lock_guard<std::mutex> lock(Mutex());
  State& s = state();
  // Relies on `LogLevel` being declared from least to most serious: at `Warning`, an `Info` line
  // stays off the console but still reaches the sinks below.
  if (s.toStdout && level >= s.consoleLevel) {
    std::FILE* console = s.consoleIsStderr ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), console);
    std::fputc('\n', console);
  }
  if (s.file) WriteLine(s.file, line);
  if (s.session) {
    WriteLine(s.session, line);
  } else if (s.keepBacklog) {
    s.backlog.emplace_back(line);
    if (s.backlog.size() > LogSinks::kBacklogLines) s.backlog.pop_front();
  }
  if (s.capturing) {
    s.captured.emplace_back(line);
    s.capturedLevels.push_back(level);
  }
}

void LogSinks::SetStdout(bool on) { state().toStdout = on; }
void LogSinks::SetConsoleToStderr(bool on) { state().consoleIsStderr = on; }
void LogSinks::SetConsoleLevel(LogLevel level) { state().consoleLevel = level; }

bool LogSinks::SetFile(const std::string& path) {
  const std::lock_guard<std::mutex> lock(Mutex());
  State& s = state();
  if (s.file) {
    // Withdrawn before the close, so a signal handler that interrupts here does not pick up a
    // descriptor that is already closed.
    s.fileFd = -1;
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  if (s.file) s.fileFd = fileno(s.file);
  return s.file != nullptr;
}

bool LogSinks::SetSessionFile(const std::string& path) {
  const std::lock_guard<std::mutex> lock(Mutex());
  State& s = state();
  if (s.session) {
    s.sessionFd = -1;
    std::fclose(s.session);
    s.session = nullptr;
  }
  if (path.empty()) return true;
  s.session = std::fopen(path.c_str(), "w");
  // The backlog and its flag are untouched on this path, so a later call with another path can
  // still write the early lines.
  if (!s.session) return false;
  s.sessionFd = fileno(s.session);
  // The mutex is still held, so no new line can get into the file ahead of the older ones.
  for (const std::string& line : s.backlog) WriteLine(s.session, line);
  s.backlog.clear();
  s.keepBacklog = false;
  return true;
}

void LogSinks::BeginBacklog() {
  const std::lock_guard<std::mutex> lock(Mutex());
  state().backlog.clear();
  state().keepBacklog = true;
}

void LogSinks::DropBacklog() {
  const std::lock_guard<std::mutex> lock(Mutex());
  state().backlog.clear();
  state().keepBacklog = false;
}

void LogSinks::FileDescriptors(int& logFile, int& sessionFile) {
  const State& s = state();
  logFile = s.fileFd;
  sessionFile = s.sessionFd;
}

void LogSinks::BeginCapture() {
  state().capturing = true;
  state().captured.clear();
  state().capturedLevels.clear();
}

std::vector<std::string> LogSinks::EndCapture() {
  state().capturing = false;
  state().capturedLevels.clear();
  return std::move(state().captured);
}

const std::vector<std::string>& LogSinks::Captured() { return state().captured; }
const std::vector<LogLevel>& LogSinks::CapturedLevels() { return state().capturedLevels; }
bool LogSinks::IsCapturing() { return state().capturing; }

// The initialiser reads the console setting before the body turns it off; the destructor puts that
// value back.
LogCapture::LogCapture() : hadStdout_(state().toStdout) {
  LogSinks::SetStdout(false);
  LogSinks::BeginCapture();
}

LogCapture::~LogCapture() {
  LogSinks::EndCapture();
  LogSinks::SetStdout(hadStdout_);
}

const std::vector<std::string>& LogCapture::lines() const { return LogSinks::Captured(); }

bool LogCapture::Contains(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
  const auto& all = lines();
  return static_cast<int>(std::count(all.begin(), all.end(), line));
}

// The pointer leads into the capture's own level list, so it must not be kept past the next
// captured line, a `Clear` or the end of the capture.
const LogLevel* LogCapture::LevelOf(std::string_view line) const {
  const auto& all = lines();
  const auto at = std::find(all.begin(), all.end(), line);
  if (at == all.end()) return nullptr;
  return &LogSinks::CapturedLevels()[static_cast<std::size_t>(at - all.begin())];
}

void LogCapture::Clear() {
  state().captured.clear();
  state().capturedLevels.clear();
}

}  // namespace platform
