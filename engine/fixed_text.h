#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cotejo {

// Text rules of the whole system: fixed-length fields padded with blanks, equality that
// ignores trailing blanks but not case, upper-casing of a-z only.
std::string_view clip(std::string_view text);
bool same_text(std::string_view a, std::string_view b);
bool is_blank(std::string_view text);
inline char upper_char(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
void upper_in_place(char* text, std::size_t size);
std::string upper(std::string_view text);

template <std::size_t N> class FixedText {
public:
    FixedText() { m_bytes.fill(' '); }
    FixedText(std::string_view text) { assign(text); } // NOLINT: a text stores like a field
    FixedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    // Keeps the leftmost characters and pads with blanks.
    void assign(std::string_view text) {
        const std::size_t n = text.size() < N ? text.size() : N;
        for (std::size_t i = 0; i < n; ++i)
            m_bytes[i] = text[i];
        for (std::size_t i = n; i < N; ++i)
            m_bytes[i] = ' ';
    }
    void clear() { m_bytes.fill(' '); }
    void upper() { upper_in_place(m_bytes.data(), N); }

    std::string_view view() const { return {m_bytes.data(), N}; }
    std::string_view clipped() const { return clip(view()); }
    std::string str() const { return std::string(clipped()); }
    bool blank() const { return is_blank(view()); }
    bool equals(std::string_view other) const { return same_text(view(), other); }

    char* data() { return m_bytes.data(); }
    const char* data() const { return m_bytes.data(); }
    static constexpr std::size_t size() { return N; }

    template <std::size_t M> bool operator==(const FixedText<M>& other) const {
        return same_text(view(), other.view());
    }

private:
    std::array<char, N> m_bytes;
};

} // namespace cotejo
