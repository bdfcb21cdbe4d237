#pragma once

#include "cli/comparer.h"
#include "cli/options.h"

#include <ostream>

namespace cotejo::cli {

// tsv escapes inside a text field: backslash, TAB, LF and CR.
std::string tsv_escape(std::string_view bytes);
// A JSON string literal of bytes decoded as Windows-1252.
std::string json_string(std::string_view bytes);

void write_comparison(std::ostream& out, Format format, const ComparisonResult& result);
void write_summary(std::ostream& out, Format format, const SummaryResult& result);

} // namespace cotejo::cli
