#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The same on n lines of a and m of b that line(k) gives, a's first, then b's: no array of
// views is made, so a caller that already holds its lines pays 4 bytes a line for their ids.
template <class Line> LineDiff diff_lines(std::size_t n, std::size_t m, Line&& line) {
    // Each line's id is the place of the first equal line; the table of those places takes 8
    // bytes a line at most, where a map of views took about 50.
    std::size_t size = 64;
    while (size < 2 * (n + m))
        size *= 2;
    constexpr std::uint32_t kEmpty = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> slots(size, kEmpty);
    const std::size_t mask = size - 1;
    const auto id_of = [&](std::uint32_t at) {
        const std::string_view text = line(at);
        for (std::size_t i = std::hash<std::string_view>{}(text)&mask;; i = (i + 1) & mask) {
            if (slots[i] == kEmpty)
                return slots[i] = at;
            if (line(slots[i]) == text)
                return slots[i];
        }
    };
    std::vector<std::uint32_t> ia(n), ib(m);
    for (std::size_t i = 0; i < n; ++i)
        ia[i] = id_of(static_cast<std::uint32_t>(i));
    for (std::size_t j = 0; j < m; ++j)
        ib[j] = id_of(static_cast<std::uint32_t>(n + j));
    std::vector<std::uint32_t>().swap(slots);
    return diff_ids(ia, ib);
}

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

// The same rows handed to on_row one by one, none kept.
template <class OnRow> void for_each_aligned(const LineDiff& diff, OnRow&& on_row) {
    const std::size_t n = diff.changed_a.size();
    const std::size_t m = diff.changed_b.size();
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        std::size_t i_end = i, j_end = j;
        while (i_end < n && diff.changed_a[i_end])
            ++i_end;
        while (j_end < m && diff.changed_b[j_end])
            ++j_end;
        if (i_end == i && j_end == j) {
            // Both unchanged: the common subsequence pairs them, so both sides end together.
            if (i < n && j < m)
                on_row(AlignedPair{AlignedPair::Kind::Same, i++, j++});
            else if (i < n)
                on_row(AlignedPair{AlignedPair::Kind::OnlyA, i++, AlignedPair::npos});
            else
                on_row(AlignedPair{AlignedPair::Kind::OnlyB, AlignedPair::npos, j++});
            continue;
        }
        const std::size_t paired = std::min(i_end - i, j_end - j);
        for (std::size_t k = 0; k < paired; ++k)
            on_row(AlignedPair{AlignedPair::Kind::Changed, i + k, j + k});
        for (std::size_t k = i + paired; k < i_end; ++k)
            on_row(AlignedPair{AlignedPair::Kind::OnlyA, k, AlignedPair::npos});
        for (std::size_t k = j + paired; k < j_end; ++k)
            on_row(AlignedPair{AlignedPair::Kind::OnlyB, AlignedPair::npos, k});
        i = i_end;
        j = j_end;
    }
}

} // namespace cotejo
