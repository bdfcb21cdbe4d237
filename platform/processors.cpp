/*
 * Counts the processors in the process's affinity mask, or takes the standard library's count,
 * which may be 0, when no mask can be had.
 */
#include "platform/processors.h"

#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sched.h>
#endif

namespace cotejo::platform {

unsigned usable_processors() {
#ifdef _WIN32
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned n = 0;
        // Each step clears the lowest set bit: 1011 becomes 1010, 1000, then 0, which counts 3.
        for (; process != 0; process &= process - 1)
            ++n;
        return n;
    }
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

} // namespace cotejo::platform
