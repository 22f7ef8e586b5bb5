// Usable core count from the scheduler's affinity mask.
#include "platform/runtime/Cores.h"

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace mc {

int UsableCoreCount() {
#ifdef __linux__
  // The mask may be wider than the default cpu_set_t on very large machines: grow it until it fits.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const int rc = sched_getaffinity(0, size, set);
    const int count = rc == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (rc == 0) {
      if (count > 0) return count;
      break;
    }
  }
#endif
  const unsigned machine = std::thread::hardware_concurrency();
  return machine > 0 ? static_cast<int>(machine) : 1;
}

}  // namespace mc
