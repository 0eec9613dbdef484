#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {
namespace {
struct State {
  bool toStdout = true;
  bool consoleIsStderr = false;
  std::FILE* file = nullptr;
  bool capturing = false;
  std::vector<std::string> captured;
};

State& state() {
  static State s;
  return s;
}
}  // namespace

void Log(std::string_view line) {
  // Lines may come from a start-up thread while the window opens.
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  State& s = state();
  if (s.toStdout) {
    std::FILE* console = s.consoleIsStderr ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), console);
    std::fputc('\n', console);
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
  if (s.capturing) s.captured.emplace_back(line);
}

void LogSinks::SetStdout(bool on) { state().toStdout = on; }
void LogSinks::SetConsoleToStderr(bool on) { state().consoleIsStderr = on; }

bool LogSinks::SetFile(const std::string& path) {
  State& s = state();
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void LogSinks::BeginCapture() {
  state().capturing = true;
  state().captured.clear();
}

std::vector<std::string> LogSinks::EndCapture() {
  state().capturing = false;
  return std::move(state().captured);
}

const std::vector<std::string>& LogSinks::Captured() { return state().captured; }
bool LogSinks::IsCapturing() { return state().capturing; }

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

void LogCapture::Clear() { state().captured.clear(); }

}  // namespace platform
