#pragma once

#include <ctime>

namespace bench {

// CPU time of this thread: the machine may be shared, and a wait is no one's cost.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace bench
