#pragma once

#include <string>
#include <string_view>

namespace cotejo::report {

// What one detail line prints: LOC:TABLA1, LOC:DIFERENTES and LOC:TABLA2.
struct DetailValues {
    std::string TABLA1;
    std::string TABLA2;
    char DIFERENTES = ' ';
};

// A line without its comment: clipped, cut before the first "!" wherever it stands (inside a
// quoted literal too), clipped again.
std::string without_comment(std::string_view line);

// The per-row rule of the report: both lines without comments, "*" when they differ (case
// counts, trailing blanks do not).
DetailValues take_record(std::string_view RES_TABLA1, std::string_view RES_TABLA2);

} // namespace cotejo::report
