#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cotejo {

// Which elements of two sequences lie outside a common subsequence: changed_a[i] for a[i],
// changed_b[j] for b[j]. Equal ids are equal elements.
struct LineDiff {
    std::vector<bool> changed_a;
    std::vector<bool> changed_b;
};

// Myers' O(ND) difference with the middle-snake split. The work is bounded: once a region
// costs more than about the square root of the sequences' length, it is split at the
// furthest-reaching point instead, so the result may be longer than the shortest edit
// script, never wrong, and pathological inputs take O(N^1.5), not O(N^2).
LineDiff diff_ids(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

// The same on lines: equal bytes, equal lines.
LineDiff diff_lines(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b);

// One row of an aligned side-by-side listing: indexes into a and b, or npos for the blank
// counterpart of an inserted or deleted line.
struct AlignedPair {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    enum class Kind { Same, Changed, OnlyA, OnlyB };
    Kind kind;
    std::size_t a;
    std::size_t b;
};

// Rows from a diff: common lines face each other; within each changed stretch the deleted and
// inserted lines face each other in order (Changed), and the longer side's rest faces blanks.
std::vector<AlignedPair> align(const LineDiff& diff);

} // namespace cotejo
