// The calling thread's CPU time, so a loaded machine slows what is compared
// alike.
#pragma once

#include <time.h>

inline double ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}
