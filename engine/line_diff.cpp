#include "engine/line_diff.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace cotejo {

namespace {

using Index = std::int64_t;

// A cut at (i1, i2): run handles what lies before it and what lies from it on as separate ranges.
// A true min_lo or min_hi exempts that half from the cost limit.
struct Split {
    Index i1;
    Index i2;
    bool min_lo;
    bool min_hi;
};

// The core works on the elements that have a counterpart on the other side; the others are
// changed whatever the script, and leaving them out keeps unrelated blocks cheap. V holds a
// diagonal's reach: 32 bits where the sequences allow, halving the two arrays of diagonals.
template <class V> class Differ {
public:
    // bounded: the element count the cost bound is taken from (the sequences' before their
    // common ends were cut off, which gives the same script as running on them whole).
    Differ(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
           std::size_t bounded)
        : m_a(a), m_b(b) {
        const std::size_t diagonals = a.size() + b.size() + 3;
        m_forward.assign(diagonals, 0);
        m_backward.assign(diagonals, 0);
        m_offset = static_cast<Index>(b.size()) + 1;
        m_max_cost = std::max<Index>(256, static_cast<Index>(std::sqrt(double(bounded + 3))));
        m_changed_a.assign(a.size(), false);
        m_changed_b.assign(b.size(), false);
    }

    void run() {
        struct Task {
            Index off1, lim1, off2, lim2;
            bool need_min;
        };
        std::vector<Task> tasks{{0, Index(m_a.size()), 0, Index(m_b.size()), false}};
        while (!tasks.empty()) {
            Task t = tasks.back();
            tasks.pop_back();
            // split starts in the corners without sliding over equal elements, so it needs the
            // first pair and the last pair to differ.
            while (t.off1 < t.lim1 && t.off2 < t.lim2 && m_a[t.off1] == m_b[t.off2]) {
                ++t.off1;
                ++t.off2;
            }
            while (t.off1 < t.lim1 && t.off2 < t.lim2 && m_a[t.lim1 - 1] == m_b[t.lim2 - 1]) {
                --t.lim1;
                --t.lim2;
            }
            if (t.off1 == t.lim1) {
                for (Index j = t.off2; j < t.lim2; ++j)
                    m_changed_b[j] = true;
            } else if (t.off2 == t.lim2) {
                for (Index i = t.off1; i < t.lim1; ++i)
                    m_changed_a[i] = true;
            } else {
                const Split s = split(t.off1, t.lim1, t.off2, t.lim2, t.need_min);
                tasks.push_back({s.i1, t.lim1, s.i2, t.lim2, s.min_hi});
                tasks.push_back({t.off1, s.i1, t.off2, s.i2, s.min_lo});
            }
        }
    }

    std::vector<bool> m_changed_a;
    std::vector<bool> m_changed_b;

private:
    V& fwd(Index k) { return m_forward[k + m_offset]; }
    V& bwd(Index k) { return m_backward[k + m_offset]; }

    Split split(Index off1, Index lim1, Index off2, Index lim2, bool need_min) {
        // Beyond any reach, and its sums with one still fit.
        constexpr Index kFar = std::numeric_limits<V>::max() / 2;
        const Index dmin = off1 - lim2;
        const Index dmax = lim1 - off2;
        const Index fmid = off1 - off2;
        const Index bmid = lim1 - lim2;
        const bool odd = ((fmid - bmid) & 1) != 0;
        Index fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        fwd(fmid) = static_cast<V>(off1);
        bwd(bmid) = static_cast<V>(lim1);

        for (Index cost = 1;; ++cost) {
            if (fmin > dmin)
                fwd(--fmin - 1) = -1;
            else
                ++fmin;
            if (fmax < dmax)
                fwd(++fmax + 1) = -1;
            else
                --fmax;
            for (Index d = fmax; d >= fmin; d -= 2) {
                Index i1 = fwd(d - 1) >= fwd(d + 1) ? fwd(d - 1) + 1 : fwd(d + 1);
                Index i2 = i1 - d;
                while (i1 < lim1 && i2 < lim2 && m_a[i1] == m_b[i2]) {
                    ++i1;
                    ++i2;
                }
                fwd(d) = static_cast<V>(i1);
                if (odd && bmin <= d && d <= bmax && bwd(d) <= i1)
                    return {i1, i2, true, true};
            }

            if (bmin > dmin)
                bwd(--bmin - 1) = static_cast<V>(kFar);
            else
                ++bmin;
            if (bmax < dmax)
                bwd(++bmax + 1) = static_cast<V>(kFar);
            else
                --bmax;
            for (Index d = bmax; d >= bmin; d -= 2) {
                Index i1 = bwd(d - 1) < bwd(d + 1) ? bwd(d - 1) : bwd(d + 1) - 1;
                Index i2 = i1 - d;
                while (i1 > off1 && i2 > off2 && m_a[i1 - 1] == m_b[i2 - 1]) {
                    --i1;
                    --i2;
                }
                bwd(d) = static_cast<V>(i1);
                if (!odd && fmin <= d && d <= fmax && i1 <= fwd(d))
                    return {i1, i2, true, true};
            }

            if (need_min || cost < m_max_cost)
                continue;

            // Too expensive: take whichever end got furthest along its diagonals.
            Index fbest = -1, fbest1 = -1;
            for (Index d = fmax; d >= fmin; d -= 2) {
                Index i1 = std::min<Index>(fwd(d), lim1);
                Index i2 = i1 - d;
                if (lim2 < i2) {
                    i1 = lim2 + d;
                    i2 = lim2;
                }
                if (fbest < i1 + i2) {
                    fbest = i1 + i2;
                    fbest1 = i1;
                }
            }
            Index bbest = kFar, bbest1 = kFar;
            for (Index d = bmax; d >= bmin; d -= 2) {
                Index i1 = std::max<Index>(off1, bwd(d));
                Index i2 = i1 - d;
                if (i2 < off2) {
                    i1 = off2 + d;
                    i2 = off2;
                }
                if (i1 + i2 < bbest) {
                    bbest = i1 + i2;
                    bbest1 = i1;
                }
            }
            if ((lim1 + lim2) - bbest < fbest - (off1 + off2))
                return {fbest1, fbest - fbest1, true, false};
            return {bbest1, bbest - bbest1, false, true};
        }
    }

    const std::vector<std::uint32_t>& m_a;
    const std::vector<std::uint32_t>& m_b;
    std::vector<V> m_forward;
    std::vector<V> m_backward;
    Index m_offset = 0;
    Index m_max_cost = 0;
};

} // namespace

LineDiff diff_ids(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Ids present on both sides, densely renumbered for the presence tables (callers' ids
    // are mostly dense already, and then a table does instead of a map).
    std::uint32_t largest = 0;
    for (const std::uint32_t id : a)
        largest = std::max(largest, id);
    for (const std::uint32_t id : b)
        largest = std::max(largest, id);
    const bool dense_ids = largest < 4 * (a.size() + b.size()) + 1024;
    std::unordered_map<std::uint32_t, std::uint32_t> dense;
    if (!dense_ids)
        dense.reserve(a.size() + b.size());
    std::vector<std::uint8_t> seen(dense_ids ? largest + 1 : 0); // bit 1: in a, bit 2: in b
    const auto number = [&](std::uint32_t id, std::uint8_t side) {
        if (dense_ids) {
            seen[id] |= side;
            return id;
        }
        const auto [it, fresh] = dense.try_emplace(id, static_cast<std::uint32_t>(seen.size()));
        if (fresh)
            seen.push_back(0);
        seen[it->second] |= side;
        return it->second;
    };
    // Dense ids are their own numbers: no copy of them is made.
    std::vector<std::uint32_t> dense_a, dense_b;
    if (!dense_ids) {
        dense_a.resize(a.size());
        dense_b.resize(b.size());
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint32_t id = number(a[i], 1);
        if (!dense_ids)
            dense_a[i] = id;
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        const std::uint32_t id = number(b[j], 2);
        if (!dense_ids)
            dense_b[j] = id;
    }
    const std::vector<std::uint32_t>& da = dense_ids ? a : dense_a;
    const std::vector<std::uint32_t>& db = dense_ids ? b : dense_b;

    LineDiff result;
    result.changed_a.assign(a.size(), true);
    result.changed_b.assign(b.size(), true);
    // Of the elements with a counterpart, the common start and end are cut off first as the
    // core would cut them, and only what lies between is copied for it: two long sequences
    // that differ in one place need no working arrays of their length.
    const auto kept = [&](const std::vector<std::uint32_t>& d, std::size_t k) {
        return seen[d[k]] == 3;
    };
    std::size_t i = 0, j = 0, end_a = da.size(), end_b = db.size(), cut = 0;
    for (;; ++i, ++j, ++cut) {
        while (i < end_a && !kept(da, i))
            ++i;
        while (j < end_b && !kept(db, j))
            ++j;
        if (i == end_a || j == end_b || da[i] != db[j])
            break;
        result.changed_a[i] = false;
        result.changed_b[j] = false;
    }
    for (;; --end_a, --end_b, ++cut) {
        while (end_a > i && !kept(da, end_a - 1))
            --end_a;
        while (end_b > j && !kept(db, end_b - 1))
            --end_b;
        if (end_a == i || end_b == j || da[end_a - 1] != db[end_b - 1])
            break;
        result.changed_a[end_a - 1] = false;
        result.changed_b[end_b - 1] = false;
    }
    std::vector<std::uint32_t> ka, kb;
    std::vector<std::uint32_t> at_a, at_b; // a line's place: lines are counted in 32 bits
    for (std::size_t k = i; k < end_a; ++k)
        if (kept(da, k)) {
            ka.push_back(da[k]);
            at_a.push_back(static_cast<std::uint32_t>(k));
        }
    for (std::size_t k = j; k < end_b; ++k)
        if (kept(db, k)) {
            kb.push_back(db[k]);
            at_b.push_back(static_cast<std::uint32_t>(k));
        }
    const std::size_t bounded = ka.size() + kb.size() + 2 * cut;
    const auto run = [&](auto&& differ) {
        differ.run();
        for (std::size_t k = 0; k < ka.size(); ++k)
            result.changed_a[at_a[k]] = differ.m_changed_a[k];
        for (std::size_t k = 0; k < kb.size(); ++k)
            result.changed_b[at_b[k]] = differ.m_changed_b[k];
    };
    if (ka.size() + kb.size() < (std::size_t{1} << 28))
        run(Differ<std::int32_t>(ka, kb, bounded));
    else
        run(Differ<Index>(ka, kb, bounded));
    return result;
}

LineDiff diff_lines(const std::vector<std::string_view>& a,
                    const std::vector<std::string_view>& b) {
    return diff_lines(a.size(), b.size(),
                      [&](std::uint32_t at) { return at < a.size() ? a[at] : b[at - a.size()]; });
}

std::vector<AlignedPair> align(const LineDiff& diff) {
    std::vector<AlignedPair> rows;
    for_each_aligned(diff, [&](const AlignedPair& row) { rows.push_back(row); });
    return rows;
}

} // namespace cotejo
