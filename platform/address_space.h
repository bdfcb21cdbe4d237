#pragma once

#include <cstdint>

namespace cotejo::platform {

// Whether less than margin bytes of address space are left under the process's ceiling
// (ulimit -v on POSIX; the virtual space left on Windows). A library that does not check its
// own allocations (text layout) is to stop before it meets the ceiling. False without one.
bool address_space_short(std::uint64_t margin);

} // namespace cotejo::platform
