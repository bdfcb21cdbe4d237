#pragma once

#include "engine/region_rule.h"
#include "engine/table_list.h"
#include "engine/text_source.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace cotejo {

inline constexpr std::string_view kRegionStart = "!region File Declaration";
inline constexpr std::string_view kRegionEnd = "!endregion";
inline constexpr std::string_view kTableStart = "FILE,";
inline constexpr std::string_view kRecordLabel = "Record";
inline constexpr std::string_view kRecord = "RECORD";
inline constexpr std::string_view kKey = "KEY(";
inline constexpr std::string_view kEnd = "END";
inline constexpr std::string_view kGroup = "GROUP";

// One module line with its length up to the padding. Every searched text ends in a
// non-blank, so no match can reach into the padding and searching the clipped part suffices.
class LineView {
public:
    explicit LineView(const ModuleLine& line, std::size_t filled = ModuleLine::size())
        : m_data(line.data()),
          m_length(clipped_length(line.data(), filled < line.size() ? filled : line.size())) {}

    bool contains(std::string_view text) const { return find(text) != std::string_view::npos; }
    std::size_t find(std::string_view text) const;
    bool starts_with(std::string_view text) const {
        return std::memcmp(m_data, text.data(), text.size()) == 0;
    }

    // The scan and the listing ask the same questions of a line: each is answered once.
    bool region_start() const { return contains(kRegionStart); }
    bool region_end() const { return starts_with(kRegionEnd); }
    // The end of the region as the rule places it.
    bool region_end(RegionRule rule) const {
        return rule == RegionRule::Marked ? region_end() : code_statement(text());
    }
    // A line the rule's reading does not see at all.
    bool passed_over(RegionRule rule) const {
        return rule == RegionRule::DataSection && region_marker(text());
    }
    std::size_t table_start() const // npos when the line starts no table
    {
        if (!m_scanned)
            scan();
        return m_file_at;
    }
    bool record_start() const { return starts_with(kRecordLabel) && contains(kRecord); }
    bool key() const { return contains(kKey); }
    bool end() const {
        if (!m_scanned)
            scan();
        return m_end;
    }
    bool group_start() const {
        if (!m_scanned)
            scan();
        return m_group;
    }

    // Columns 1 to p - 1, upper-cased, stored in 20 characters.
    TableLabel label(std::size_t file_at) const {
        TableLabel label(std::string_view(m_data, file_at));
        label.upper();
        return label;
    }

    // Columns 1 to p - 1 upper-cased, trailing blanks removed, when that is longer than a
    // stored label; empty otherwise.
    std::string long_label(std::size_t file_at) const {
        const std::size_t n = clipped_length(m_data, file_at);
        return n > TableLabel::size() ? upper(std::string_view(m_data, n)) : std::string();
    }

    const char* data() const { return m_data; }
    std::size_t length() const { return m_length; }
    std::string_view text() const { return {m_data, m_length}; }

    static std::size_t clipped_length(const char* text, std::size_t size) {
        static constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
        std::size_t n = size;
        while (n >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text + n - 8, 8);
            if (word != kBlanks)
                break;
            n -= 8;
        }
        while (n > 0 && text[n - 1] == ' ')
            --n;
        return n;
    }

private:
    // table_start, end and group_start from one pass, on the first of them asked.
    void scan() const;

    const char* m_data;
    std::size_t m_length;
    mutable std::size_t m_file_at = std::string_view::npos;
    mutable bool m_scanned = false;
    mutable bool m_end = false;
    mutable bool m_group = false;
};

namespace detail {
// One pass's answers for a line of at least 3 characters: the paths tell the places where
// "FILE,", "END" and "GROUP" may start by their first two bytes, which are confirmed here;
// a place whose text would pass the line's length is no match.
struct LineScan {
    const char* data;
    std::size_t length;
    std::size_t file_at = std::string_view::npos;
    bool end = false;
    bool group = false;

    template <std::size_t K>
    static bool first_at(const char* data, std::size_t length, std::size_t from, std::uint32_t bits,
                         const char (&text)[K], std::size_t& at) {
        constexpr std::size_t k = K - 1;
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t p = from + static_cast<std::size_t>(std::countr_zero(bits));
            if (p + k > length)
                return false; // the later places are further still
            if (std::memcmp(data + p, text, k) == 0) {
                at = p;
                return true;
            }
        }
        return false;
    }
    // The candidate places of a block of places starting at from.
    void confirm(std::size_t from, std::uint32_t file, std::uint32_t end_bits,
                 std::uint32_t group_bits) {
        std::size_t at = 0;
        if (file_at == std::string_view::npos && first_at(data, length, from, file, "FILE,", at))
            file_at = at;
        if (!end)
            end = first_at(data, length, from, end_bits, "END", at);
        if (!group)
            group = first_at(data, length, from, group_bits, "GROUP", at);
    }
    bool all_found() const { return file_at != std::string_view::npos && end && group; }

    // The first kHead places are looked at with no branch on the line's length, which
    // varies from line to line and would be mispredicted; most lines have no candidate place
    // at all. Given head, a bit per candidate place among them (past the line's end too),
    // where the block loop starts: at 0 to confirm them, past the head for the places after
    // it, at the line's length when no place is left.
    static constexpr std::size_t kHead = 64;
    static_assert(kHead < ModuleLine::size()); // the head's loads read bytes 0 to kHead
    std::size_t loop_from(std::uint64_t head) const {
        const std::size_t places = length - kEnd.size() + 1; // length >= 3
        const std::uint64_t valid = places >= kHead ? ~0ULL : (std::uint64_t{1} << places) - 1;
        if ((head & valid) != 0)
            return 0;
        return places > kHead ? kHead : length;
    }
};

inline void scan_sse2(LineScan& found) {
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen places a block, from loads at the place and one past it; the last block may
    // start earlier to keep its loads in the line, its places already looked at masked off.
    constexpr std::size_t kLastStart = ModuleLine::size() - 17;
    const __m128i f = _mm_set1_epi8('F'), i = _mm_set1_epi8('I');
    const __m128i e = _mm_set1_epi8('E'), n = _mm_set1_epi8('N');
    const __m128i g = _mm_set1_epi8('G'), r = _mm_set1_epi8('R');
    __m128i file, end, group;
    const auto block = [&](std::size_t start) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(found.data + start));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(found.data + start + 1));
        file = _mm_and_si128(_mm_cmpeq_epi8(a, f), _mm_cmpeq_epi8(b, i));
        end = _mm_and_si128(_mm_cmpeq_epi8(a, e), _mm_cmpeq_epi8(b, n));
        group = _mm_and_si128(_mm_cmpeq_epi8(a, g), _mm_cmpeq_epi8(b, r));
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(file, end), group)));
    };
    std::uint64_t head = 0;
    for (std::size_t at = 0; at < LineScan::kHead; at += 16)
        head |= std::uint64_t{block(at)} << at;
    for (std::size_t from = found.loop_from(head); from + kEnd.size() <= found.length; from += 16) {
        const std::size_t start = from < kLastStart ? from : kLastStart;
        const std::uint32_t unseen = ~0u << (from - start);
        if ((block(start) & unseen) == 0)
            continue;
        found.confirm(start, static_cast<std::uint32_t>(_mm_movemask_epi8(file)) & unseen,
                      static_cast<std::uint32_t>(_mm_movemask_epi8(end)) & unseen,
                      static_cast<std::uint32_t>(_mm_movemask_epi8(group)) & unseen);
        if (found.all_found())
            return;
    }
#else
    const std::string_view line(found.data, found.length);
    found.file_at = line.find(kTableStart);
    found.end = line.find(kEnd) != std::string_view::npos;
    found.group = line.find(kGroup) != std::string_view::npos;
#endif
}

#if defined(__GNUC__) && defined(__x86_64__)
#define COTEJO_LINE_SCAN_AVX2 1
// Thirty-two places a block; only for a processor that has AVX2.
void scan_avx2(LineScan& found);
extern const bool kLineScanAvx2;
#endif
} // namespace detail

inline void LineView::scan() const {
    static_assert(kTableStart == "FILE," && kEnd == "END" && kGroup == "GROUP");
    m_scanned = true;
    if (m_length < kEnd.size())
        return;
    detail::LineScan found{m_data, m_length};
#if defined(COTEJO_LINE_SCAN_AVX2)
    if (detail::kLineScanAvx2)
        detail::scan_avx2(found);
    else
#endif
        detail::scan_sse2(found);
    m_file_at = found.file_at;
    m_end = found.end;
    m_group = found.group;
}

// Sixteen starting places at a time, tested on the text's first and last bytes, then confirmed;
// loads stay inside the 200 bytes of the module line.
inline std::size_t LineView::find(std::string_view text) const {
    const std::size_t k = text.size();
    if (k > m_length) // most lines are shorter than what they are searched for
        return std::string_view::npos;
    std::size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    if (k >= 2) {
        const __m128i first = _mm_set1_epi8(text[0]);
        const __m128i last = _mm_set1_epi8(text[k - 1]);
        for (; i + k <= m_length && i + 15 + k <= ModuleLine::size(); i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_data + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_data + i + k - 1));
            unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
            const std::size_t places = m_length - k - i + 1;
            if (places < 16)
                bits &= (1u << places) - 1u;
            for (; bits != 0; bits &= bits - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
                std::size_t j = 1;
                while (j + 1 < k && m_data[at + j] == text[j])
                    ++j;
                if (j + 1 >= k)
                    return at;
            }
        }
    }
#endif
    if (i + k > m_length)
        return std::string_view::npos;
    const std::size_t at = std::string_view(m_data + i, m_length - i).find(text);
    return at == std::string_view::npos ? at : i + at;
}

// Labels as keys of a hash table: 20 bytes, compared byte for byte (equal labels are the same
// bytes, as both are blank-padded).
struct LabelHash {
    std::size_t operator()(const TableLabel& label) const {
        std::uint64_t a, b;
        std::uint32_t c;
        std::memcpy(&a, label.data(), 8);
        std::memcpy(&b, label.data() + 8, 8);
        std::memcpy(&c, label.data() + 16, 4);
        std::uint64_t h = a * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 29) ^ b) * 0xBF58476D1CE4E5B9ULL;
        h = (h ^ (h >> 31) ^ c) * 0x94D049BB133111EBULL;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

struct LabelEqual {
    bool operator()(const TableLabel& a, const TableLabel& b) const {
        return std::memcmp(a.data(), b.data(), TableLabel::size()) == 0;
    }
};

// Labels to numbers in one flat table with linear probing: a few thousand labels stay within
// the cache, where a node per label would not.
template <class Value> class LabelIndex {
public:
    // The value stored under label, or nullptr.
    const Value* find(const TableLabel& label) const {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = LabelHash{}(label)&m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (LabelEqual{}(slot.label, label))
                return &slot.value;
        }
    }

    // Stores value under label unless the label is there already; gives the stored value.
    const Value& insert(const TableLabel& label, const Value& value) {
        // Three quarters full at most: probes stay short, and a few thousand labels take half
        // the slots a half-full table would.
        if ((m_size + 1) * 4 > m_slots.size() * 3)
            grow();
        for (std::size_t i = LabelHash{}(label)&m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                slot.used = true;
                slot.label = label;
                slot.value = value;
                ++m_size;
                return slot.value;
            }
            if (LabelEqual{}(slot.label, label))
                return slot.value;
        }
    }

    // Room for n labels without growing: a known count spares the rehashes on the way.
    void reserve(std::size_t n) {
        std::size_t slots = m_slots.empty() ? 64 : m_slots.size();
        while (n * 4 > slots * 3)
            slots *= 2;
        if (slots > m_slots.size())
            rehash(slots);
    }

    // Calls visit(label, value) for every stored label, in no particular order.
    template <class Visit> void for_each(Visit&& visit) const {
        for (const Slot& slot : m_slots)
            if (slot.used)
                visit(slot.label, slot.value);
    }

private:
    struct Slot {
        TableLabel label;
        bool used = false;
        Value value{};
    };

    void grow() { rehash(m_slots.empty() ? 64 : m_slots.size() * 2); }

    void rehash(std::size_t slots) {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(slots);
        m_mask = m_slots.size() - 1;
        m_size = 0;
        for (const Slot& slot : old)
            if (slot.used)
                insert(slot.label, slot.value);
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
};

// The listed line: upper-cased, clipped, kept to 150 characters.
inline std::size_t listed_length(const LineView& line) {
    return line.length() <= 150 ? line.length() : LineView::clipped_length(line.data(), 150);
}

// Eight bytes upper-cased at once: a byte is a-z when its low seven bits reach 'a' but not
// past 'z' and its high bit is clear; no sum below carries into the next byte.
inline std::uint64_t upper_word(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t low7 = word & ~kHigh;
    const std::uint64_t from_a = low7 + (0x80 - 'a') * kOnes;
    const std::uint64_t past_z = low7 + (0x80 - 'z' - 1) * kOnes;
    const std::uint64_t lower = from_a & ~past_z & ~word & kHigh;
    return word ^ (lower >> 2);
}

inline void upper_copy(const char* from, std::size_t n, char* to) {
#if defined(__SSE2__) || defined(_M_X64)
    if (n >= 16) { // sixteen bytes at a time, the last block overlapping the one before
        const __m128i before_a = _mm_set1_epi8('a' - 1);
        const __m128i past_z = _mm_set1_epi8('z' + 1);
        const __m128i case_bit = _mm_set1_epi8(0x20);
        const auto block = [&](std::size_t at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
            // Signed compares: the bytes from 0x80 up are negative and never letters.
            const __m128i lower =
                _mm_and_si128(_mm_cmpgt_epi8(x, before_a), _mm_cmplt_epi8(x, past_z));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                             _mm_sub_epi8(x, _mm_and_si128(lower, case_bit)));
        };
        std::size_t at = 0;
        for (; at + 16 <= n; at += 16)
            block(at);
        if (at < n)
            block(n - 16);
        return;
    }
#endif
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, from + i, 8);
        word = upper_word(word);
        std::memcpy(to + i, &word, 8);
    }
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(from[i]);
        to[i] = static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26u) ? 32 : 0));
    }
}

inline std::size_t listed_line(const LineView& line, char* out150) {
    const std::size_t n = listed_length(line);
    upper_copy(line.data(), n, out150);
    return n;
}

} // namespace cotejo
