/*
 * Caps writes at a shared byte budget once fail_writes_after arms it, with g_lock guarding budget
 * and error code.
 */
#include "platform/write_fault.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace cotejo::platform {

namespace {

std::atomic<bool> g_armed{false}; // the one check every write pays when no test arms the seam
std::mutex g_lock;
std::uint64_t g_left = 0;
int g_error = 0;

} // namespace

void fail_writes_after(std::uint64_t after, int error) {
    std::lock_guard guard(g_lock);
    g_left = after;
    g_error = error;
    g_armed = true;
}

void stop_failing_writes() {
    std::lock_guard guard(g_lock);
    g_armed = false;
}

std::size_t allowed_write(std::size_t n, int& error) {
    if (!g_armed.load(std::memory_order_relaxed))
        return n;
    std::lock_guard guard(g_lock);
    // Disarming may have happened while this thread waited for the lock.
    if (!g_armed)
        return n;
    // With 10 left, two writes of 6 get 6, then 4 with the error set.
    const std::size_t allowed = static_cast<std::size_t>(std::min<std::uint64_t>(n, g_left));
    g_left -= allowed;
    if (allowed < n)
        error = g_error;
    return allowed;
}

} // namespace cotejo::platform
