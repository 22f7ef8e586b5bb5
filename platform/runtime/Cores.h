// How many processor cores this process may run on, for sizing worker threads.
#pragma once

namespace mc {

// The cores in the calling thread's affinity mask (what `taskset` or a container allows), or the
// machine's count where that cannot be read; at least 1.
int UsableCoreCount();

}  // namespace mc
