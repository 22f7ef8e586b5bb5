// Memory of the benchmark process, for the memory goals: what is resident now, and the most that has been
// resident since the process began (the kernel's high-water mark, so run one benchmark alone to read it).
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace mc {

inline double BenchResidentMb() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

// The kernel updates its mark now and then, so it can trail what is resident at this moment.
inline double BenchPeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  const double now = BenchResidentMb();
  return peak > now ? peak : now;
}

}  // namespace mc
