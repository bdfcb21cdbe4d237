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

// The per-row rule of the report: both lines without comments, "*" when they differ.
DetailValues take_record(std::string_view RES_TABLA1, std::string_view RES_TABLA2);

} // namespace cotejo::report
