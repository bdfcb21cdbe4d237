/*
 * Compares and upper-cases blank-padded text: clip() finds where the padding starts, and
 * same_text() and is_blank() build on it, so a field of blanks equals an empty text.
 */
#include "engine/fixed_text.h"

#include <cstring>

namespace cotejo {

std::string_view clip(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.substr(0, n);
}

bool same_text(std::string_view a, std::string_view b) {
    const std::string_view ca = clip(a);
    const std::string_view cb = clip(b);
    // Sizes are compared first because memcmp reads the same count from both.
    return ca.size() == cb.size() &&
           (ca.empty() || std::memcmp(ca.data(), cb.data(), ca.size()) == 0);
}

bool is_blank(std::string_view text) {
    return clip(text).empty();
}

void upper_in_place(char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        text[i] = upper_char(text[i]);
}

std::string upper(std::string_view text) {
    std::string result(text);
    upper_in_place(result.data(), result.size());
    return result;
}

} // namespace cotejo
