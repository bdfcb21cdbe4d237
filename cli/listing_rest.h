#pragma once

#include "engine/line_reader.h"
#include "engine/region_rule.h"

#include <cstdint>
#include <string>

namespace cotejo::cli {

// The lines of a table's declarations that its side-by-side listing leaves out: the listing
// of a table ends at the END of its record's first GROUP, and the fields and comments after
// it are not listed (the ENDs that close the record and the FILE are not counted). label is
// as the listing matches it (upper-cased, 20 characters, trailing blanks removed); 0 when
// nothing is left out or the module cannot be read again. rule: where the region lies.
std::int64_t lines_after_listing(const std::string& module, const std::string& label, LineEnds ends,
                                 RegionRule rule = RegionRule::Marked);

} // namespace cotejo::cli
