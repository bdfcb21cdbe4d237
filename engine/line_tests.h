#pragma once

#include "engine/table_list.h"
#include "engine/text_source.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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
    explicit LineView(const ModuleLine& line) : m_data(line.data()), m_length(clipped_length(line.data(), line.size())) {}

    bool contains(std::string_view text) const { return find(text) != std::string_view::npos; }
    std::size_t find(std::string_view text) const { return std::string_view(m_data, m_length).find(text); }
    bool starts_with(std::string_view text) const { return std::memcmp(m_data, text.data(), text.size()) == 0; }

    bool region_start() const { return contains(kRegionStart); }
    bool region_end() const { return starts_with(kRegionEnd); }
    std::size_t table_start() const { return find(kTableStart); } // npos when the line starts no table
    bool record_start() const { return starts_with(kRecordLabel) && contains(kRecord); }
    bool key() const { return contains(kKey); }
    bool end() const { return contains(kEnd); }
    bool group_start() const { return contains(kGroup); }

    // Columns 1 to p - 1, upper-cased, stored in 20 characters.
    TableLabel label(std::size_t file_at) const
    {
        TableLabel label(std::string_view(m_data, file_at));
        label.upper();
        return label;
    }

    const char* data() const { return m_data; }
    std::size_t length() const { return m_length; }

    static std::size_t clipped_length(const char* text, std::size_t size)
    {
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
    const char* m_data;
    std::size_t m_length;
};

// The listed line: upper-cased, clipped, kept to 150 characters.
inline std::size_t listed_length(const LineView& line)
{
    return line.length() <= 150 ? line.length() : LineView::clipped_length(line.data(), 150);
}

inline void upper_copy(const char* from, std::size_t n, char* to)
{
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(from[i]);
        to[i] = static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26u) ? 32 : 0));
    }
}

inline std::size_t listed_line(const LineView& line, char* out150)
{
    const std::size_t n = listed_length(line);
    upper_copy(line.data(), n, out150);
    return n;
}

} // namespace cotejo
