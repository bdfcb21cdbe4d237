/*
 * Looks for FILE, END and GROUP in one pass over a module line, 32 places a block, when the
 * processor has AVX2. Two-letter tests pick candidate places, and the shared LineScan confirms the
 * full texts and keeps the answers.
 */
#include "engine/line_tests.h"

#include "engine/cpu.h"

#if defined(COTEJO_LINE_SCAN_AVX2)
#include <immintrin.h>
#endif

namespace cotejo::detail {

#if defined(COTEJO_LINE_SCAN_AVX2)
const bool kLineScanAvx2 = avx2_usable();

namespace {
// The candidate places of FILE, END and GROUP among the 32 from p, and a bit for each place
// with any of them.
struct Candidates {
    __m256i file, end, group;
};
// The target attribute allows AVX2 instructions in this function alone, so it may run only once
// kLineScanAvx2 holds.
__attribute__((target("avx2,bmi"))) inline std::uint32_t candidates(const char* p,
                                                                    Candidates& out) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    // Shifted by one byte, so lane k pairs byte k with byte k + 1; this reads p[32] too.
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    out.file = _mm256_and_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('F')),
                                _mm256_cmpeq_epi8(b, _mm256_set1_epi8('I')));
    out.end = _mm256_and_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('E')),
                               _mm256_cmpeq_epi8(b, _mm256_set1_epi8('N')));
    out.group = _mm256_and_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('G')),
                                 _mm256_cmpeq_epi8(b, _mm256_set1_epi8('R')));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(out.file, out.end), out.group)));
}
} // namespace

// As scan_sse2, 32 places a block.
__attribute__((target("avx2,bmi"))) void scan_avx2(LineScan& found) {
    constexpr std::size_t kLastStart = ModuleLine::size() - 33;
    Candidates c;
    std::uint64_t head = 0;
    // Widened before the shift, as the second block's bits land in 32 to 63.
    for (std::size_t at = 0; at < LineScan::kHead; at += 32)
        head |= std::uint64_t{candidates(found.data + at, c)} << at;
    for (std::size_t from = found.loop_from(head); from + kEnd.size() <= found.length; from += 32) {
        const std::size_t start = from < kLastStart ? from : kLastStart;
        // With 200-byte lines the last start is 167: from 192 gives a shift of 25, masking off
        // places 167 to 191, already looked at.
        const std::uint32_t unseen = ~0u << (from - start);
        if ((candidates(found.data + start, c) & unseen) == 0)
            continue;
        // These masks come from the candidates call just above, which refilled c for this block.
        found.confirm(start, static_cast<std::uint32_t>(_mm256_movemask_epi8(c.file)) & unseen,
                      static_cast<std::uint32_t>(_mm256_movemask_epi8(c.end)) & unseen,
                      static_cast<std::uint32_t>(_mm256_movemask_epi8(c.group)) & unseen);
        if (found.all_found())
            return;
    }
}
#endif

} // namespace cotejo::detail
