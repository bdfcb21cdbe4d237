#pragma once

namespace cotejo {

// The processor has AVX2, POPCNT and BMI1 and COTEJO_NO_AVX2 is unset: the variable lets the
// tests run the SSE2 paths on a processor that has AVX2. Each caller keeps the answer in a
// constant of its own.
bool avx2_usable();

} // namespace cotejo
