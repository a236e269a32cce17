#include "core/processors.h"

#include <gtest/gtest.h>

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

TEST(UsableProcessors, AtLeastOneAndNoMoreThanOnline) {
  const unsigned usable = platform::usableProcessors();
  EXPECT_GE(usable, 1u);
  if (std::thread::hardware_concurrency() != 0) {
    EXPECT_LE(usable, std::thread::hardware_concurrency());
  }
}

#ifdef __linux__
// A run pinned to one processor (taskset -c 0) must not start a worker per
// processor of the machine.
TEST(UsableProcessors, FollowsTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
  int first = 0;
  while (!CPU_ISSET(first, &saved)) {
    ++first;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  const unsigned pinned = platform::usableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
  EXPECT_EQ(pinned, 1u);
  EXPECT_EQ(platform::usableProcessors(), static_cast<unsigned>(CPU_COUNT(&saved)));
}
#endif

}  // namespace
