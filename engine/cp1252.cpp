/*
 * Converts Windows-1252 bytes to UTF-8 and back, with one table of 32 code points behind both
 * directions. Bytes go out through cp1252_code_point and append_cp1252_char. On the way back each
 * UTF-8 sequence is validated first, then matched against the encodings of the high bytes, so both
 * directions follow the same table.
 */
#include "engine/cp1252.h"

namespace cotejo {

namespace {
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t cp1252_code_point(unsigned char byte) {
    // Outside 0x80..0x9F the byte value is the code point: 0xE9 is U+00E9, while 0x80 reads
    // kHigh[0], U+20AC.
    return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : char16_t(byte);
}

void append_cp1252_char(std::string& out, unsigned char byte) {
    const char16_t code = cp1252_code_point(byte);
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes are enough for a char16_t: U+20AC gives E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        append_cp1252_char(out, static_cast<unsigned char>(c));
    return out;
}

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    // Leads C0 and C1 could only begin overlong two-byte forms, so they are refused here and the
    // overlong test below needs lengths 3 and 4 only.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a truncated sequence.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

bool utf8_to_cp1252(std::string_view utf8, std::string& out) {
    out.clear();
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = utf8_sequence_length(utf8, at);
        if (length == 0)
            return false;
        std::string one(utf8.substr(at, length));
        at += length;
        if (length == 1) {
            out += one;
            continue;
        }
        bool found = false;
        // ASCII was copied above, so only the 128 high bytes are tried, by encoding each one and
        // comparing.
        for (unsigned b = 0x80; b <= 0xFF && !found; ++b) {
            std::string encoded;
            append_cp1252_char(encoded, static_cast<unsigned char>(b));
            if (encoded == one) {
                out += static_cast<char>(b);
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

} // namespace cotejo
