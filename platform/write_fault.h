#pragma once

#include <cstddef>
#include <cstdint>

namespace cotejo::platform {

// A seam for tests: every write of the file layer asks here how many of its bytes may reach the
// disk, so that a full disk or an input/output error is staged without either. Once armed, the
// next `after` bytes are written and every byte after them fails with the errno value `error`
// (ENOSPC for a full disk, EIO for an input/output error).
void fail_writes_after(std::uint64_t after, int error);
void stop_failing_writes();

// For the file layer: how many of n bytes may be written now; when fewer than n, error holds
// the errno value to fail the rest with.
std::size_t allowed_write(std::size_t n, int& error);

// Arms the seam for one scope.
class WriteFaultScope {
public:
    WriteFaultScope(std::uint64_t after, int error) { fail_writes_after(after, error); }
    ~WriteFaultScope() { stop_failing_writes(); }
    WriteFaultScope(const WriteFaultScope&) = delete;
    WriteFaultScope& operator=(const WriteFaultScope&) = delete;
};

} // namespace cotejo::platform
