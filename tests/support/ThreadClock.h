#pragma once

#include <chrono>
#include <time.h>

// Processor time of the calling thread, which a busy machine does not
// lengthen as it does the wall clock: the bound of a cost test.
inline std::chrono::duration<double> threadCpuTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
