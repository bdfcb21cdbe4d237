#pragma once

namespace cotejo::platform {

// The processors this process may run on: a machine's count says nothing of an affinity mask
// (taskset, a container's CPU set).
unsigned usable_processors();

} // namespace cotejo::platform
