// Work on a thread of its own (or at once, in a build without threads): done and visible
// after the join, however the join comes.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <vector>

#include "platform/core/JoiningThread.h"

namespace platform {
namespace {

enum class JoinedBy { Join, JoinTwice, Destructor };

class JoiningThreadTest : public ::testing::TestWithParam<JoinedBy> {};

TEST_P(JoiningThreadTest, WorkIsDoneOnceAndSeenAfterTheJoin) {
  std::vector<int> written;  // plain memory: the join is what makes it safe to read
  int runs = 0;
  {
    std::optional<JoiningThread> thread;
    thread.emplace([&] {
      ++runs;
      for (int i = 0; i < 1000; ++i) written.push_back(i);
    });
    if (GetParam() != JoinedBy::Destructor) thread->Join();
    if (GetParam() == JoinedBy::JoinTwice) thread->Join();
    if (GetParam() != JoinedBy::Destructor) {
      EXPECT_EQ(runs, 1);
      EXPECT_EQ(written.size(), 1000u);
    }
  }
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(written.size(), 1000u);
  EXPECT_EQ(written.back(), 999);
}

INSTANTIATE_TEST_SUITE_P(Table, JoiningThreadTest,
                         ::testing::Values(JoinedBy::Join, JoinedBy::JoinTwice, JoinedBy::Destructor));

TEST(JoiningThread, SeveralRunSideBySideWhereThereAreThreads) {
  std::atomic<int> sum{0};
  {
    std::vector<std::unique_ptr<JoiningThread>> threads;
    for (int i = 1; i <= 8; ++i) threads.push_back(std::make_unique<JoiningThread>([&sum, i] { sum += i; }));
  }
  EXPECT_EQ(sum.load(), 36);
}

}  // namespace
}  // namespace platform
