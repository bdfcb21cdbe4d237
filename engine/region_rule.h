#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cotejo {

// Where a module's file declarations are read. Older templates write no region: their FILE
// structures stand in the global data, before the first CODE statement.
enum class RegionRule : std::uint8_t {
    // From the line after one containing "!region File Declaration" up to a line beginning
    // with "!endregion".
    Marked,
    // The data section: from the first line up to the line before the first CODE statement.
    // Region lines inside it are passed over, as if they were not there.
    DataSection,
};

// Whether the reading begins inside the region, at the module's first line.
inline bool region_opens_at_first_line(RegionRule rule) {
    return rule == RegionRule::DataSection;
}

// A line that holds only the word CODE, in any case, after at least one blank or tab, and
// perhaps a comment after it. CODIGO, XCODE or CODE in column 1 (a label) are no such line.
inline bool code_statement(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t at = 0;
    while (at < line.size() && blank(line[at]))
        ++at;
    if (at == 0 || line.size() - at < 4)
        return false;
    for (const char c : std::string_view("CODE")) {
        const char got = line[at++];
        if (got != c && got != c + ('a' - 'A'))
            return false;
    }
    while (at < line.size() && blank(line[at]))
        ++at;
    return at == line.size() || line[at] == '!';
}

// A line the data section passes over: it contains "!region" or begins with "!endregion".
inline bool region_marker(std::string_view line) {
    return line.find("!region") != std::string_view::npos || line.starts_with("!endregion");
}

} // namespace cotejo
