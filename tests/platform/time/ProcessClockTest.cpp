// Time since the process started, counted from the kernel's record of the start.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/time/ProcessClock.h"

namespace platform {
namespace {

// Static initialisation of this test program: the process started before it.
const auto g_initialised = std::chrono::steady_clock::now();

TEST(ProcessClock, CountsFromTheProcessStartAndGoesForward) {
  const double sinceInit = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_initialised).count();
  const double first = SecondsSinceProcessStart();
  EXPECT_GT(first, 0.0);
  EXPECT_LT(first, 600.0);
  // The start is read in clock ticks (usually 1/100 s): never later than static initialisation
  // by more than one tick.
  EXPECT_GE(first + 0.011, sinceInit);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double second = SecondsSinceProcessStart();
  EXPECT_GE(second - first, 0.029);
  EXPECT_LT(second - first, 5.0);
}

}  // namespace
}  // namespace platform
