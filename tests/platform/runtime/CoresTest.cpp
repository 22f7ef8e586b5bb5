// Usable core count: follows the thread's affinity mask, not the machine's size.
#include "platform/runtime/Cores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace mc {
namespace {

#ifdef __linux__
// The allowed CPUs of this thread, lowest first.
std::vector<int> CoresTestAllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

// UsableCoreCount on a fresh thread pinned to the first `take` allowed CPUs (the test's own thread keeps
// its mask). -1 when the mask could not be set.
int CoresTestCountPinnedTo(const std::vector<int>& allowed, size_t take) {
  int count = -1;
  std::thread worker([&] {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (size_t i = 0; i < take; ++i) CPU_SET(allowed[i], &set);
    if (sched_setaffinity(0, sizeof set, &set) == 0) count = UsableCoreCount();
  });
  worker.join();
  return count;
}
#endif

TEST(UsableCoreCount, FollowsTheAffinityMask) {
  const int unpinned = UsableCoreCount();
  EXPECT_GE(unpinned, 1);
  EXPECT_LE(unpinned, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
#ifdef __linux__
  const std::vector<int> allowed = CoresTestAllowedCpus();
  ASSERT_FALSE(allowed.empty());
  EXPECT_EQ(unpinned, static_cast<int>(allowed.size()));
  EXPECT_EQ(CoresTestCountPinnedTo(allowed, 1), 1);
  if (allowed.size() >= 2) {
    EXPECT_EQ(CoresTestCountPinnedTo(allowed, 2), 2);
  }
#endif
}

}  // namespace
}  // namespace mc
