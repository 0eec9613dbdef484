#include "platform/time/ProcessClock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point g_initialised = SteadyClock::now();

#if defined(__linux__)
// The process's start on the boot clock, in seconds, read once.
std::optional<double> StartOnBootClock() {
  std::FILE* file = std::fopen("/proc/self/stat", "r");
  if (!file) return std::nullopt;
  char text[1024] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = '\0';
  // Field 2 is the command in parentheses and may hold spaces: count fields after its ')'.
  const char* at = std::strrchr(text, ')');
  if (!at) return std::nullopt;
  unsigned long long starttime = 0;
  // Fields 3 to 21 are skipped, field 22 is the start time.
  if (std::sscanf(at + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &starttime) != 1)
    return std::nullopt;
  const long ticks = sysconf(_SC_CLK_TCK);
  if (ticks <= 0) return std::nullopt;
  return static_cast<double>(starttime) / static_cast<double>(ticks);
}

std::optional<double> BootClockNow() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
#endif

}  // namespace

double SecondsSinceProcessStart() {
#if defined(__linux__)
  static const std::optional<double> start = StartOnBootClock();
  if (start) {
    if (const std::optional<double> now = BootClockNow(); now && *now >= *start) return *now - *start;
  }
#endif
  return std::chrono::duration<double>(SteadyClock::now() - g_initialised).count();
}

}  // namespace platform
