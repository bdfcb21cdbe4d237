#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace cotejo::detail {

// Arithmetic modulo the prime 2^61 - 1, and a hash of lines with keys drawn at random for each
// run: nobody can write a pair of modules whose different listings hash alike, and two
// different listings collide with a chance of about their length in 2^61.
namespace mod61 {

inline constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Uint128;
#endif

struct Wide { // a 128-bit sum
    std::uint64_t low = 0;
    std::uint64_t high = 0;
};

inline void add_product(Wide& sum, std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const Uint128 p = static_cast<Uint128>(a) * b;
    const std::uint64_t low = static_cast<std::uint64_t>(p);
    const std::uint64_t high = static_cast<std::uint64_t>(p >> 64);
#else
    std::uint64_t high;
    const std::uint64_t low = _umul128(a, b, &high);
#endif
    sum.low += low;
    sum.high += high + (sum.low < low ? 1 : 0);
}

// Any sum below 2^125.
inline std::uint64_t reduce(const Wide& x) {
    std::uint64_t r = (x.low & kPrime) + ((x.low >> 61) | (x.high << 3));
    r = (r & kPrime) + (r >> 61);
    return r >= kPrime ? r - kPrime : r;
}

inline std::uint64_t mul(std::uint64_t a, std::uint64_t b) {
    Wide p;
    add_product(p, a, b);
    return reduce(p);
}

inline std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t r = a + b;
    return r >= kPrime ? r - kPrime : r;
}

inline std::uint64_t sub(std::uint64_t a, std::uint64_t b) {
    return a >= b ? a - b : a + kPrime - b;
}

inline std::uint64_t power(std::uint64_t base, std::uint64_t exponent) {
    std::uint64_t result = 1;
    for (; exponent > 0; exponent >>= 1) {
        if (exponent & 1)
            result = mul(result, base);
        base = mul(base, base);
    }
    return result;
}

} // namespace mod61

// Multilinear hash of a line of up to kMaxLength bytes in 7-byte pieces, its length included:
// for two different lines the chance of equal hashes is 1 in 2^61 over the keys. The empty
// line hashes to 0, so blank rows add nothing to a listing's hash.
class LineHash {
public:
    static constexpr std::size_t kMaxLength = 150;
    static constexpr std::size_t kPieces = (kMaxLength + 6) / 7;

    template <class Random> explicit LineHash(Random& random) {
        for (std::uint64_t& key : m_keys)
            key = draw(random);
    }

    // The hash of an n-byte line whose bytes from i on, as a little-endian number with the
    // bytes past n zero, word_at(i) gives (only the low 7 bytes are used).
    template <class WordAt> std::uint64_t operator()(std::size_t n, WordAt&& word_at) const {
        if (n == 0)
            return 0;
        // A piece below 2^56 times a key below 2^61, 22 of them: the sum stays below 2^125.
        mod61::Wide sum;
        mod61::add_product(sum, m_keys[0], n);
        for (std::size_t i = 0, k = 1; i < n; i += 7, ++k)
            mod61::add_product(sum, m_keys[k], word_at(i) & kLow56);
        return mod61::reduce(sum);
    }

    // The 8 bytes at p as a little-endian number.
    static std::uint64_t load_le(const char* p) {
        std::uint64_t word = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&word, p, 8);
        } else {
            for (int k = 7; k >= 0; --k)
                word = (word << 8) | static_cast<unsigned char>(p[k]);
        }
        return word;
    }

    // A random number in [2, 2^61 - 2].
    template <class Random> static std::uint64_t draw(Random& random) {
        for (;;) {
            const std::uint64_t v =
                ((static_cast<std::uint64_t>(random()) << 32) ^ random()) & mod61::kPrime;
            if (v >= 2 && v < mod61::kPrime - 1)
                return v;
        }
    }

private:
    static constexpr std::uint64_t kLow56 = (std::uint64_t{1} << 56) - 1;
    std::uint64_t m_keys[kPieces + 1];
};

} // namespace cotejo::detail
