#pragma once

#include "cli/comparer.h"
#include "cli/options.h"
#include "cli/output.h"

#include <memory>
#include <ostream>
#include <string_view>

namespace cotejo::cli {

enum class RowKind { Same, Changed, Only1, Only2 };

struct AlignedRow {
    std::int64_t fila; // from 1
    RowKind kind;
    std::int64_t line1; // position in module 1's listing, from 1; 0 for a blank counterpart
    std::int64_t line2;
    std::string_view tabla1; // the listed lines, trailing blanks removed, in the result's arena
    std::string_view tabla2;
};

struct AlignedResult {
    std::string label;
    std::vector<AlignedRow> rows;
    std::unique_ptr<decl::TextArena> texts = std::make_unique<decl::TextArena>();
    // The rows as a summary table, for the report and the json document: a blank column faces
    // an inserted line.
    SummaryResult summary() const;
    bool any_different() const;
};

// Lines up the two listings of a summary (the browser's lines, module 1's first listed lines
// in column 1 and module 2's in column 2) with a line diff.
AlignedResult align_summary(const SummaryResult& summary);
// The same from a listing of RESUMIR's held as texts alone.
AlignedResult align_listing(const CompactSummaryTable& RESUMEN, const Listing& listing);

const char* row_kind_token(RowKind kind); // same, changed, only1, only2

// head: the modules and the exit status, for the json document's common keys.
void write_aligned(std::ostream& out, Format format, const AlignedResult& result,
                   const Report& head);

} // namespace cotejo::cli
