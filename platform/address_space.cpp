/*
 * Compares what is left of the process's address space with a margin, asking the system afresh on
 * each call; when a figure cannot be had, the answer is false.
 */
#include "platform/address_space.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace cotejo::platform {

bool address_space_short(std::uint64_t margin) {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) && status.ullAvailVirtual < margin;
#else
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return false;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    if (!read)
        return false;
    // statm's first field counts pages: 25600 pages of 4096 bytes make 104857600 bytes.
    const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const auto ceiling = static_cast<std::uint64_t>(limit.rlim_cur);
    // Tested first because the unsigned difference would wrap once use has passed the ceiling.
    return used >= ceiling || ceiling - used < margin;
#endif
}

} // namespace cotejo::platform
