#pragma once

#include <cstdlib>

namespace cotejo::test {

// COTEJO_THREADS for the comparer runs that follow: "1" or "4" runs them either way on any
// machine, "" leaves the choice to the processors.
inline void set_comparer_threads(const char* value) {
#ifdef _WIN32
    _putenv_s("COTEJO_THREADS", value);
#else
    setenv("COTEJO_THREADS", value, 1);
#endif
}

} // namespace cotejo::test
