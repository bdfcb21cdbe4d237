#include "engine/cpu.h"

#include <cstdlib>

namespace cotejo {

bool avx2_usable() {
    if (const char* off = std::getenv("COTEJO_NO_AVX2"); off && *off)
        return false;
#if defined(__GNUC__) && defined(__x86_64__)
    __builtin_cpu_init(); // this may run before the constructor that fills the CPU model
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi");
#else
    return false;
#endif
}

} // namespace cotejo
