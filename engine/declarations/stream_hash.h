#pragma once

#include "engine/keyed_hash.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cotejo::decl {

// Two polynomial hashes modulo 2^61 - 1 of a stream of bytes taken 7 at a time, their bases
// drawn at random once a run: two different streams of L pieces hash alike with a chance of
// about (L / 2^61)^2, whoever wrote them, so equal hashes stand for equal texts.
class StreamHash {
public:
    struct Value {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        bool operator==(const Value&) const = default;
    };

    void add(std::string_view text) {
        const char* p = text.data();
        std::size_t n = text.size();
        if (n == 0)
            return; // an empty view may have no bytes to point at
        m_length += n;
        if (m_fill > 0) {
            const std::size_t take = n < 7 - m_fill ? n : 7 - m_fill;
            std::memcpy(m_pending + m_fill, p, take);
            m_fill += take;
            p += take;
            n -= take;
            if (m_fill < 7)
                return;
            fold(load(m_pending));
            m_fill = 0;
        }
        if constexpr (std::endian::native == std::endian::little) {
            for (; n >= 8; p += 7, n -= 7) { // 8 bytes readable: one load, the 8th masked off
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                fold(w & kLow56);
            }
        }
        for (; n >= 7; p += 7, n -= 7)
            fold(load(p));
        std::memcpy(m_pending, p, n);
        m_fill = n;
    }
    void add(char c) { add(std::string_view(&c, 1)); }

    // The hash of everything added, the length included.
    Value value() const {
        StreamHash end = *this;
        char last[8] = {};
        std::memcpy(last, m_pending, m_fill);
        end.fold(load(last));
        end.fold(m_length & kLow56);
        end.fold(m_length >> 56);
        return {end.m_a, end.m_b};
    }

private:
    static constexpr std::uint64_t kLow56 = (std::uint64_t{1} << 56) - 1;

    struct Bases {
        std::uint64_t a, b;
    };
    static const Bases& bases();

    static std::uint64_t load(const char* p) {
        std::uint64_t w = 0;
        for (int k = 6; k >= 0; --k)
            w = (w << 8) | static_cast<unsigned char>(p[k]);
        return w;
    }

    void fold(std::uint64_t piece) {
        m_a = cotejo::detail::mod61::add(cotejo::detail::mod61::mul(m_a, m_bases.a), piece);
        m_b = cotejo::detail::mod61::add(cotejo::detail::mod61::mul(m_b, m_bases.b), piece);
    }

    Bases m_bases = bases();

    std::uint64_t m_a = 0;
    std::uint64_t m_b = 0;
    std::uint64_t m_length = 0;
    char m_pending[8] = {};
    std::size_t m_fill = 0;
};

} // namespace cotejo::decl
