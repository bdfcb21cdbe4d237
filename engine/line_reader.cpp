/*
 * Cuts a byte source into lines of fixed width, tabs expanded and the rest blank, and lists
 * line-end offsets in plain memory. start_at seeks and resets the state, fill loads a buffer, and
 * mark_stops turns it into one bit per byte that needs attention. read_next first tries
 * read_plain, which copies a whole simple line at once, and otherwise builds the line run by run,
 * across loads if need be; skip_rest drops what exceeds the width. lf_offsets and crlf_line_ends
 * work on the caller's bytes in blocks of 64. The AVX2, SSE2 and plain paths must give the same
 * results.
 */
#include "engine/line_reader.h"

#include "engine/cpu.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define COTEJO_LINE_SSE2 1
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// This says only that AVX2 functions can be compiled, by their target attributes; whether the
// processor may run them is decided by kHasAvx2 at run time.
#define COTEJO_LINE_AVX2 1
#endif

namespace cotejo {

namespace {
constexpr unsigned char kTab = 9;
constexpr unsigned char kLf = 10;
constexpr unsigned char kCr = 13;
// Ends the line it stands in, or the whole file where a line would begin.
constexpr unsigned char kCtrlZ = 26;

// Without a guaranteed popcnt instruction std::popcount may become a library call.
inline std::size_t bit_count(std::uint64_t x) {
    // Counts are summed in fields of 2, 4, then 8 bits, and the multiplication adds the eight
    // bytes into the top one. For 0xFF the low byte goes 0xAA, 0x44, 0x08: eight bits.
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<std::size_t>((x * 0x0101010101010101ULL) >> 56);
}

#if defined(COTEJO_LINE_AVX2)
const bool kHasAvx2 = avx2_usable();
// Where the first of the four stop bytes lies in [p, p + n), or n; 32 bytes a load.
__attribute__((target("avx2,bmi"))) std::size_t stop_avx2(const char* p, std::size_t n,
                                                          const unsigned char* stops) {
    const __m256i a = _mm256_set1_epi8(static_cast<char>(stops[0]));
    const __m256i b = _mm256_set1_epi8(static_cast<char>(stops[1]));
    const __m256i c = _mm256_set1_epi8(static_cast<char>(stops[2]));
    const __m256i d = _mm256_set1_epi8(static_cast<char>(stops[3]));
    // The last load may reach up to 31 bytes past p + n, so those must be readable; the mask drops
    // their hits. It is made only with 1 to 31 bytes left, which keeps the shift below the width
    // of the type.
    for (std::size_t i = 0; i < n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i hits =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(v, c), _mm256_cmpeq_epi8(v, d)));
        unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(hits));
        if (n - i < 32)
            bits &= (1u << (n - i)) - 1u;
        if (bits != 0)
            return i + _tzcnt_u32(bits);
    }
    return n;
}
#endif

#if defined(COTEJO_LINE_AVX2)
// The stop bits of 32 bytes.
__attribute__((target("avx2"))) inline std::uint64_t stop_half(const char* p, __m256i a, __m256i b,
                                                               __m256i c, __m256i d) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hits =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b)),
                        _mm256_or_si256(_mm256_cmpeq_epi8(v, c), _mm256_cmpeq_epi8(v, d)));
    // Through 32 unsigned bits first: movemask gives an int, and a hit in byte 31 would otherwise
    // extend its sign over the upper half.
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
}

// The stop bits of `words` blocks of 64 bytes.
__attribute__((target("avx2"))) void stop_words_avx2(const char* data, std::size_t words,
                                                     const unsigned char* stops,
                                                     std::uint64_t* out) {
    const __m256i a = _mm256_set1_epi8(static_cast<char>(stops[0]));
    const __m256i b = _mm256_set1_epi8(static_cast<char>(stops[1]));
    const __m256i c = _mm256_set1_epi8(static_cast<char>(stops[2]));
    const __m256i d = _mm256_set1_epi8(static_cast<char>(stops[3]));
    for (std::size_t w = 0; w < words; ++w)
        out[w] = stop_half(data + 64 * w, a, b, c, d) | stop_half(data + 64 * w + 32, a, b, c, d)
                                                            << 32;
}
#endif

// Bit k of out[w] tells whether byte 64 * w + k is one of the four stops. Blocks are read whole,
// so 64 * words bytes must be readable.
void stop_words(const char* data, std::size_t words, const unsigned char* stops,
                std::uint64_t* out) {
#if defined(COTEJO_LINE_AVX2)
    if (kHasAvx2) {
        stop_words_avx2(data, words, stops, out);
        return;
    }
#endif
#if defined(COTEJO_LINE_SSE2)
    const __m128i a = _mm_set1_epi8(static_cast<char>(stops[0]));
    const __m128i b = _mm_set1_epi8(static_cast<char>(stops[1]));
    const __m128i c = _mm_set1_epi8(static_cast<char>(stops[2]));
    const __m128i d = _mm_set1_epi8(static_cast<char>(stops[3]));
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 64 * w + 16 * k));
            const __m128i hits =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, c), _mm_cmpeq_epi8(v, d)));
            bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)))
                    << (16 * k);
        }
        out[w] = bits;
    }
#else
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits = 0;
        for (int k = 0; k < 64; ++k) {
            const auto x = static_cast<unsigned char>(data[64 * w + k]);
            bits |= static_cast<std::uint64_t>(x == stops[0] || x == stops[1] || x == stops[2] ||
                                               x == stops[3])
                    << k;
        }
        out[w] = bits;
    }
#endif
}

} // namespace

// Gives 0 at the end, which LineReader::fill takes as the end of the file. memcpy is left out for
// 0 bytes, as an empty view may have a null pointer.
std::int64_t ByteView::read(char* buffer, std::size_t n) {
    const std::size_t left = m_bytes.size() - m_position;
    const std::size_t take = std::min(n, left);
    if (take > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, take);
    m_position += take;
    return static_cast<std::int64_t>(take);
}

// The offset just past the last byte is allowed, and the next read gives 0. A refused seek leaves
// the position as it was.
bool ByteView::seek(std::uint64_t offset) {
    if (offset > m_bytes.size())
        return false;
    m_position = static_cast<std::size_t>(offset);
    return true;
}

LineReader::LineReader(ByteSource& source, std::size_t width, LineEnds ends)
    : m_source(source), m_width(width), m_lf(ends == LineEnds::crlf_or_lf),
      m_buffer(kBufferSize + kSlack), m_stops(kStopWords + 1) {}

void LineReader::start() {
    start_at(0);
}

// After a failed seek the reader behaves as at the end of the file, with m_failed telling the two
// apart. m_last_line and m_written stay, since they describe the caller's line buffer and not the
// source.
void LineReader::start_at(std::uint64_t offset) {
    m_begin = 0;
    m_end = 0;
    m_marked = false;
    m_buffer_offset = offset;
    m_carried = 0;
    m_eof = false;
    m_failed = false;
    if (!m_source.seek(offset)) {
        m_eof = true;
        m_failed = true;
    }
}

// To be called only when the loaded bytes are used up, as the new load overwrites them. The last
// byte and the offset are carried over before m_end is reset. Once the end or an error is met,
// m_eof keeps the source from being read again.
bool LineReader::fill() {
    if (m_eof)
        return false;
    if (m_end > 0)
        m_carried = m_buffer[m_end - 1];
    m_buffer_offset += m_end;
    m_begin = 0;
    m_end = 0;
    m_marked = false;
    const std::int64_t got = m_source.read(m_buffer.data(), kBufferSize);
    if (got <= 0) {
        m_eof = true;
        m_failed = got < 0;
        return false;
    }
    m_end = std::min(static_cast<std::size_t>(got), kBufferSize);
    return true;
}

// To be asked only where a line would begin. The Ctrl-Z is not consumed, so asking again gives the
// same answer.
bool LineReader::at_end() {
    if (m_begin == m_end && !fill())
        return true;
    return static_cast<unsigned char>(m_buffer[m_begin]) == kCtrlZ;
}

std::size_t LineReader::stop_in(const char* p, std::size_t n) const {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    // Four stops for the compares, CR twice; LF only where it ends lines, else CR again.
    const unsigned char stops[4] = {kCr, kCtrlZ, kCr, m_lf ? kLf : kCr};
#if defined(COTEJO_LINE_AVX2)
    if (kHasAvx2)
        return stop_avx2(p, n, stops);
#endif
    std::size_t i = 0;
#if defined(COTEJO_LINE_SSE2)
    {
        // Whole 16-byte loads, the last one into the slack past the buffer's bytes, with the
        // bytes past n masked off.
        const __m128i cr = _mm_set1_epi8(static_cast<char>(stops[0]));
        const __m128i z = _mm_set1_epi8(static_cast<char>(stops[1]));
        // Despite the name this holds CR again: text being skipped needs no tab expansion, so tabs
        // are no stops here.
        const __m128i tab = _mm_set1_epi8(static_cast<char>(stops[2]));
        const __m128i lf = _mm_set1_epi8(static_cast<char>(stops[3]));
        for (; i < n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i hits =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, z)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)));
            unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hits));
            if (n - i < 16)
                bits &= (1u << (n - i)) - 1u;
            if (bits != 0)
                return i + static_cast<std::size_t>(std::countr_zero(bits));
        }
        return n;
    }
#endif
    // Counting trailing zeros finds the first byte in memory only when that is the lowest byte of
    // the word; other machines go straight to the byte loop.
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t cr = kOnes * stops[0], z = kOnes * stops[1], tab = kOnes * stops[2],
                            lf = kOnes * stops[3];
        // (x - 1) & ~x & 0x80 per byte flags the zero bytes exactly up to the first one, which
        // is all that is looked at.
        const auto zeros = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            // The xor turns a matching byte into zero. False flags lie only above a true one, so
            // the lowest flag of all four is exact: a CR in byte 2 sets bit 23, and 23 / 8 = 2.
            const std::uint64_t hits =
                zeros(word ^ cr) | zeros(word ^ z) | zeros(word ^ tab) | zeros(word ^ lf);
            if (hits != 0)
                return i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
        }
    }
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == stops[0] || c == stops[1] || c == stops[2] || c == stops[3])
            return i;
    }
    return n;
}

namespace {

// The offsets of the set bits of bits, plus base, into found; their count. Four are written
// whatever the count, so that short lines cost no mispredicted exit.
inline std::size_t put_offsets(std::uint64_t bits, std::size_t base, std::uint32_t* found) {
    // With base 128 and bits 1, 4 and 6 set, this writes 129, 132, 134 and a meaningless 192, and
    // gives 3. The next block overwrites the surplus, so found needs room for four entries beyond
    // those counted. Offsets must fit 32 bits.
    const std::size_t count = bit_count(bits);
    for (int k = 0; k < 4; ++k) {
        found[k] =
            static_cast<std::uint32_t>(base + static_cast<std::size_t>(std::countr_zero(bits)));
        bits &= bits - 1;
    }
    for (std::size_t k = 4; k < count; ++k) {
        found[k] =
            static_cast<std::uint32_t>(base + static_cast<std::size_t>(std::countr_zero(bits)));
        bits &= bits - 1;
    }
    return count;
}

#if defined(COTEJO_LINE_AVX2)
__attribute__((target("avx2,popcnt,bmi"))) std::size_t
lf_offsets_avx2(const char* data, std::size_t from, std::size_t to, std::uint32_t* found) {
    // The same steps as put_offsets, with the processor's own bit instructions. Blocks start at
    // from, whatever its alignment, and the last one may read up to 63 bytes past to.
    const __m256i lf = _mm256_set1_epi8(static_cast<char>(kLf));
    std::size_t n = 0;
    for (std::size_t base = from; base < to; base += 64) {
        const char* p = data + base;
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        std::uint64_t bits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lf))) |
            static_cast<std::uint64_t>(
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lf))))
                << 32;
        if (to - base < 64)
            bits &= (std::uint64_t{1} << (to - base)) - 1;
        const std::size_t count = static_cast<std::size_t>(_mm_popcnt_u64(bits));
        for (int k = 0; k < 4; ++k) {
            found[n + static_cast<std::size_t>(k)] =
                static_cast<std::uint32_t>(base + _tzcnt_u64(bits));
            bits = _blsr_u64(bits);
        }
        for (std::size_t k = 4; k < count; ++k) {
            found[n + k] = static_cast<std::uint32_t>(base + _tzcnt_u64(bits));
            bits = _blsr_u64(bits);
        }
        n += count;
    }
    return n;
}

#endif

// The ends of the lines in one block of 64 bytes, `valid` of them in the data, from the bits
// of its line ends (LFs after a CR, Ctrl-Zs) and of its Ctrl-Zs.
inline std::size_t block_ends(std::uint64_t ends, std::uint64_t z, std::size_t valid,
                              std::size_t base, std::uint64_t& carry_start, std::uint32_t* found,
                              bool& stop) {
    // valid is 1 to 64; a shift by 64 would be undefined, so a full block skips the mask.
    if (valid < 64) {
        const std::uint64_t keep = (std::uint64_t{1} << valid) - 1;
        ends &= keep;
        z &= keep;
    }
    if (z != 0) {
        // A Ctrl-Z begins a line if the byte before it ended one, which for bit 0 is known from
        // carry_start. In "ab", CR, LF, Ctrl-Z the ends are bits 3 and 4 and the stop is bit 4;
        // the cut leaves bit 3, reported as base + 4. A Ctrl-Z after other text stays an ordinary
        // line end.
        const std::uint64_t stops = z & ((ends << 1) | carry_start);
        if (stops != 0) {
            ends &= (stops & (~stops + 1)) - 1; // only the ends before the first such Ctrl-Z
            stop = true;
        }
    }
    // Whether the last byte of this block ended a line, for a Ctrl-Z that opens the next block.
    carry_start = (ends >> (valid - 1)) & 1;
    // The base + 1 makes each offset point just past the LF or Ctrl-Z, where the next line begins.
    return put_offsets(ends, base + 1, found);
}

#if defined(COTEJO_LINE_AVX2)
// The line ends and the Ctrl-Zs among 32 bytes: a line ends at an LF whose byte before, loaded
// one byte back, is a CR, and at a Ctrl-Z.
struct Bits32 {
    std::uint32_t ends;
    std::uint32_t z;
};
__attribute__((target("avx2"))) inline Bits32 bits32(const char* p, __m256i lf, __m256i cr,
                                                     __m256i z) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    // This reads the byte before p, in the first block the one before data + from. It must be
    // readable and be the byte that really precedes, or an LF at from is judged wrongly.
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
    const __m256i zs = _mm256_cmpeq_epi8(v, z);
    const __m256i ends = _mm256_or_si256(
        _mm256_and_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(before, cr)), zs);
    return {static_cast<std::uint32_t>(_mm256_movemask_epi8(ends)),
            static_cast<std::uint32_t>(_mm256_movemask_epi8(zs))};
}

__attribute__((target("avx2,popcnt,bmi"))) std::size_t
crlf_ends_avx2(const char* data, std::size_t from, std::size_t to, CrlfCarry& carry,
               std::uint32_t* found, bool& file_end) {
    const __m256i lf = _mm256_set1_epi8(static_cast<char>(kLf));
    const __m256i cr = _mm256_set1_epi8(static_cast<char>(kCr));
    const __m256i z = _mm256_set1_epi8(static_cast<char>(kCtrlZ));
    std::size_t n = 0;
    // The carry and the stop in registers: found may alias them as far as the compiler knows.
    std::uint64_t carry_start = carry.line_start;
    bool stop = false;
    // Blocks after the file's end are not looked at, so their bytes give no offsets.
    for (std::size_t base = from; base < to && !stop; base += 64) {
        const Bits32 lo = bits32(data + base, lf, cr, z);
        const Bits32 hi = bits32(data + base + 32, lf, cr, z);
        n += block_ends(lo.ends | std::uint64_t{hi.ends} << 32, lo.z | std::uint64_t{hi.z} << 32,
                        std::min<std::size_t>(64, to - base), base, carry_start, found + n, stop);
    }
    carry.line_start = carry_start != 0;
    file_end = stop;
    return n;
}
#endif

} // namespace

// Gives the offsets of the LFs themselves, not of the bytes after them as crlf_line_ends does, and
// pays no heed to CR or Ctrl-Z. The last block is read whole and then masked, so up to 63 bytes
// past to must be readable.
std::size_t LineReader::lf_offsets(const char* data, std::size_t from, std::size_t to,
                                   std::uint32_t* found) {
#if defined(COTEJO_LINE_AVX2)
    if (kHasAvx2)
        return lf_offsets_avx2(data, from, to, found);
#endif
    std::size_t n = 0;
    for (std::size_t base = from; base < to; base += 64) {
        const char* p = data + base;
        std::uint64_t bits = 0;
#if defined(COTEJO_LINE_SSE2)
        const __m128i lf = _mm_set1_epi8(static_cast<char>(kLf));
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            bits |= static_cast<std::uint64_t>(
                        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))))
                    << (16 * k);
        }
#else
        for (int k = 0; k < 64; ++k)
            bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k]) == kLf) << k;
#endif
        if (to - base < 64)
            bits &= (std::uint64_t{1} << (to - base)) - 1;
        n += put_offsets(bits, base, found + n);
    }
    return n;
}

void LineReader::mark_stops() {
    // Tabs are stops here, unlike in stop_in, because read_next has to expand them.
    const unsigned char stops[4] = {kCr, kCtrlZ, kTab, m_lf ? kLf : kCr};
    const std::size_t words = (m_end + 63) / 64; // the last load runs into the slack
    stop_words(m_buffer.data(), words, stops, m_stops.data());
    // With m_end = 130 there are three words, and the last keeps its low 2 bits. Without this, old
    // bytes in the slack could pass for stops.
    if (m_end % 64 != 0)
        m_stops[words - 1] &= (std::uint64_t{1} << (m_end % 64)) - 1;
    m_marked = true;
}

// Takes a line only if it is shorter than the width, has no tab, Ctrl-Z or lone CR, and lies with
// its end inside this load. On false neither the position nor the line has changed, so read_next
// can start over from the same byte.
bool LineReader::read_plain(char* line) {
    if (!m_marked)
        mark_stops();
    const std::size_t stop = next_stop(m_begin);
    const std::size_t n = stop - m_begin;
    // The byte after the stop must be loaded too, to tell CR LF from a lone CR.
    if (n >= m_width || stop + 1 >= m_end)
        return false;
    const char* data = m_buffer.data();
    std::size_t taken = 0; // the line end's bytes
    if (static_cast<unsigned char>(data[stop]) == kCr)
        taken = static_cast<unsigned char>(data[stop + 1]) == kLf ? 2 : 0;
    else if (static_cast<unsigned char>(data[stop]) == kLf) // a stop only when it ends lines
        taken = 1;
    if (taken == 0)
        return false;
    const char* text = data + m_begin;
    const std::size_t dirty = line == m_last_line ? m_written : m_width;
#if defined(COTEJO_LINE_SSE2)
    // The four fixed blocks write 64 columns, hence the least width. Blocks may load text up to
    // the full width, past the line's own end, so that span must lie within the buffer.
    if (m_width >= 64 && m_begin + m_width <= m_buffer.size()) {
        // Sixteen bytes at a time, each byte the text's or a blank by its column; the first
        // four blocks always, so that the usual line costs no mispredicted loop exit, and the
        // last block moved back to end at the width: blocks may overlap but agree.
        alignas(16) static constexpr char kKeep[32] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                       -1, -1, -1, -1, -1, -1, -1, -1};
        const __m128i blanks = _mm_set1_epi8(' ');
        const auto block = [&](std::size_t at) {
            // The load starts so that the first left bytes of the mask are ones. With n = 70 the
            // block at column 64 has left = 6: six bytes of text, then ten blanks.
            const std::size_t left = n > at ? std::min<std::size_t>(n - at, 16) : 0;
            const __m128i keep =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - left));
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + at),
                             _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, blanks)));
        };
        block(0);
        block(16);
        block(32);
        block(48);
        // Columns past both the new and the previous text are blank already. With width 100 and
        // everything dirty, the blocks go to 64, 80 and 84.
        const std::size_t upto = std::max(n, dirty);
        for (std::size_t k = 64; k < upto; k += 16)
            block(std::min(k, m_width - 16));
    } else
#endif
    {
        std::memcpy(line, text, n);
        if (dirty > n)
            std::memset(line + n, ' ', dirty - n);
    }
    m_begin = stop + taken;
    m_filled = n;
    m_last_line = line;
    m_written = n;
    return true;
}

// At the end of the file the line comes out all blank with m_filled 0. The general path below
// takes over whenever read_plain declines.
void LineReader::read_next(char* line) {
    if (m_begin < m_end && read_plain(line))
        return;
    std::size_t column = 0;
    // A Ctrl-Z where a line would begin is the end of the file: nothing is taken.
    if (!at_end()) {
        for (;;) {
            // A line that fills the width exactly also comes here, and skip_rest then takes its
            // line end.
            if (column >= m_width) {
                skip_rest();
                break;
            }
            if (m_begin == m_end && !fill())
                break; // the last line needs no CR LF
            const char* run = m_buffer.data() + m_begin;
            const std::size_t room = std::min(m_end - m_begin, m_width - column);
            if (!m_marked)
                mark_stops();
            // If no stop comes before room is used up, either the load is exhausted or the width
            // is reached, and the next round deals with both. Past the test below, column is
            // therefore less than m_width.
            const std::size_t n = std::min(next_stop(m_begin) - m_begin, room);
            std::memcpy(line + column, run, n);
            column += n;
            m_begin += n;
            if (n == room)
                continue;
            const unsigned char c = static_cast<unsigned char>(m_buffer[m_begin]);
            ++m_begin;
            if (c == kCtrlZ || c == kLf) // an LF stops the run only when it ends lines
                break;
            // A CR ends the line only with an LF after it. If fill finds no more bytes, m_begin
            // equals m_end and the CR is kept as text.
            if (c == kCr) {
                // The LF may lie in the next buffer load.
                if (m_begin == m_end)
                    fill();
                if (m_begin < m_end && static_cast<unsigned char>(m_buffer[m_begin]) == kLf) {
                    ++m_begin;
                    break;
                }
                line[column++] = static_cast<char>(c);
            } else { // a tab
                // The next multiple of 8, cut at the width: column 3 goes to 8, column 8 to 16,
                // and column 79 of 80 to 80.
                const std::size_t stop = std::min(column + 8 - column % 8, m_width);
                std::memset(line + column, ' ', stop - column);
                column = stop;
            }
        }
    }
    m_filled = column;
    // In the buffer filled last time only the first m_written columns can be other than blank, so
    // no more is cleared. This holds only if the caller leaves that buffer alone between calls; a
    // different pointer gets cleared to the full width.
    const std::size_t dirty = line == m_last_line ? m_written : m_width;
    if (dirty > column)
        std::memset(line + column, ' ', dirty - column);
    m_last_line = line;
    m_written = column;
}

// Through the line's CR LF (or its Ctrl-Z, or its LF when that ends lines): the rest of a full
// line, or a whole line that nobody reads.
void LineReader::skip_rest() {
    for (;;) {
        if (m_begin == m_end && !fill())
            return;
        // The search covers the rest of the load. A lone CR ends nothing, so the loop goes on
        // after it.
        const std::size_t n = stop_in(m_buffer.data() + m_begin, m_end - m_begin);
        m_begin += n;
        if (m_begin == m_end)
            continue;
        const unsigned char c = static_cast<unsigned char>(m_buffer[m_begin]);
        ++m_begin;
        if (c == kCtrlZ || c == kLf)
            return;
        if (m_begin == m_end)
            fill();
        if (m_begin < m_end && static_cast<unsigned char>(m_buffer[m_begin]) == kLf) {
            ++m_begin;
            return;
        }
    }
}

// Scans [from, to) for ends of CR LF lines and can go on piece by piece through carry.
// carry.line_start must say whether from begins a line, since a Ctrl-Z there then ends the file.
// The byte before from and up to 63 bytes past to are read, and found needs the spare entries of
// put_offsets. file_end is true once a Ctrl-Z stood at a line start, and offsets from there on are
// left out.
std::size_t crlf_line_ends(const char* data, std::size_t from, std::size_t to, CrlfCarry& carry,
                           std::uint32_t* found, bool& file_end) {
    file_end = false;
#if defined(COTEJO_LINE_AVX2)
    if (kHasAvx2)
        return crlf_ends_avx2(data, from, to, carry, found, file_end);
#endif
    std::size_t n = 0;
    std::uint64_t carry_start = carry.line_start;
    bool stop = false;
    for (std::size_t base = from; base < to && !stop; base += 64) {
        const char* p = data + base;
        std::uint64_t ends = 0, z = 0;
#if defined(COTEJO_LINE_SSE2)
        const __m128i lfs = _mm_set1_epi8(static_cast<char>(kLf));
        const __m128i crs = _mm_set1_epi8(static_cast<char>(kCr));
        const __m128i zs = _mm_set1_epi8(static_cast<char>(kCtrlZ));
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            // One byte back, so that each LF is compared in place with the byte before it, also
            // across the 16-byte borders.
            const __m128i before =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k - 1));
            const __m128i zk = _mm_cmpeq_epi8(v, zs);
            const __m128i ek = _mm_or_si128(
                _mm_and_si128(_mm_cmpeq_epi8(v, lfs), _mm_cmpeq_epi8(before, crs)), zk);
            ends |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ek)))
                    << (16 * k);
            z |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(zk)))
                 << (16 * k);
        }
#else
        for (int k = 0; k < 64; ++k) {
            const auto c = static_cast<unsigned char>(p[k]);
            const bool ctrl_z = c == kCtrlZ;
            ends |= static_cast<std::uint64_t>(
                        ctrl_z || (c == kLf && static_cast<unsigned char>(p[k - 1]) == kCr))
                    << k;
            z |= static_cast<std::uint64_t>(ctrl_z) << k;
        }
#endif
        // Both masks may still hold bits of bytes past to; block_ends removes them.
        n += block_ends(ends, z, std::min<std::size_t>(64, to - base), base, carry_start, found + n,
                        stop);
    }
    carry.line_start = carry_start != 0;
    file_end = stop;
    return n;
}

} // namespace cotejo
