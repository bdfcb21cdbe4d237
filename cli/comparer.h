#pragma once

#include "engine/line_reader.h"
#include "engine/region_rule.h"
#include "engine/summary_table.h"
#include "engine/table_list.h"

#include <string>
#include <vector>

namespace cotejo::cli {

struct Counts {
    std::int64_t campos1, grupos1, indices1, campos2, grupos2, indices2;
    bool differ() const { return campos1 != campos2 || grupos1 != grupos2 || indices1 != indices2; }
};

struct ComparisonRow {
    std::string tabla; // label, trailing blanks removed, leading blanks kept
    std::int64_t campos1, grupos1, indices1, campos2, grupos2, indices2;
    bool diferentes;
    // Module 1's table of this row against module 2's table of the same whole label (the
    // columns, where the window may give module 2's counts of another table); false when
    // module 2 has no such table, which the tables only in module 1 name.
    bool counts_differ;
    Counts counts() const { return {campos1, grupos1, indices1, campos2, grupos2, indices2}; }
};

// A table both modules declare that the list leaves out, because module 2 counts no field
// for it: compared all the same, so that it cannot hide a change.
struct UnlistedTable {
    std::string tabla; // whole label
    Counts counts;     // of this table in each module
    bool diferentes;   // as the mark would be: a row of its summary differs
    // Left out because the window takes it for an earlier table with the same first 20
    // characters, rather than for the want of fields in module 2.
    bool taken_for_earlier = false;
};

struct SummaryRow {
    std::int64_t fila;  // from 1
    bool resaltada;     // the browser paints it: the two columns differ
    bool dif;           // the report marks it: they differ once comments are cut
    std::string tabla1; // trailing blanks removed
    std::string tabla2;
};

// The result of one run, with the engine's own objects for whoever needs more (a report).
struct ComparisonResult {
    std::vector<ComparisonRow> rows; // exactly what the analysis window lists
    // Tables are told apart by whole label (upper-cased, trailing blanks removed), and a label
    // declared more than once by its place among the tables of that label.
    std::vector<std::string> only_in_module1; // whole labels, one per table, declaration order
    std::vector<std::string> only_in_module2;
    std::vector<UnlistedTable> unlisted;
    // Whole labels that share their first 20 characters, which the window takes for one
    // table: each set in declaration order (module 1's, then module 2's own).
    std::vector<std::vector<std::string>> taken_for_one;
    bool any_different() const; // a mark, counts that differ, or a table not in both
};

struct SummaryResult {
    std::string label;          // ARCHIVO_RESUMEN, clipped
    MemorySummaryTable RESUMEN; // as RESUMIR left it
    std::vector<SummaryRow> rows;
    std::int64_t listed1 = 0; // lines RESUMIR listed from module 1 (REGISTROS)
    std::int64_t listed2 = 0; // and from module 2 (PUNTERO - 1)
    bool any_highlighted() const;
};

// What went wrong with a run; the one-line error names the file or the label.
enum class Trouble {
    None,
    Unreadable,   // a module cannot be opened or read
    LfLineEnds,   // a module's lines end in LF alone (read without --lf)
    NoRegion,     // a module has no "!region File Declaration" line
    UnknownTable, // --table names a table neither module declares
};

struct RunSettings {
    LineEnds ends = LineEnds::crlf;
    RegionRule region = RegionRule::Marked; // DataSection: --whole-module
    bool one_thread = false;                // the caller runs comparisons side by side already
};

// LABEL as the scanner forms labels: a-z upper-cased, first 20 characters, trailing blanks
// ignored, leading blanks kept.
std::string normalise_label(const std::string& label);

// The line the report prints for one column: cut at the first "!", trailing blanks removed.
std::string_view report_text(std::string_view column);

bool rows_highlighted(const SummaryRecord& row);
bool rows_marked_in_report(const SummaryRecord& row);

// Text safe for a terminal: control bytes, C1 controls and bytes that are not UTF-8 as \xNN.
std::string terminal_text(std::string_view bytes);

class ModuleFile;

// Opens a module read-only with the runs' own checks: readable, CR LF line ends (unless
// settings allow LF), a file-declaration region unless the data section stands for it
// ("/dev/null" passes as a module of no table).
Trouble open_module(ModuleFile& file, const std::string& path, const RunSettings& settings,
                    std::string* error);
// After reading it: a read error would have read as the end of the module.
Trouble module_read_whole(const ModuleFile& file, const std::string& path, std::string* error);

// Reads both modules and runs the engine. On trouble: the kind and a one-line *error.
Trouble run_comparison(const std::string& module1, const std::string& module2,
                       const RunSettings& settings, ComparisonResult& result, std::string* error);
// A module by its bytes, as git gives a revision's blob; the name is for the messages.
struct HeldModule {
    std::string name;
    std::string bytes;
};
Trouble run_comparison(const HeldModule& one, const HeldModule& two, const RunSettings& settings,
                       ComparisonResult& result, std::string* error);
// What RESUMIR tells beside its rows.
struct Listing {
    std::string label;        // ARCHIVO_RESUMEN, clipped
    std::int64_t listed1 = 0; // lines listed from module 1 (REGISTROS)
    std::int64_t listed2 = 0; // and from module 2 (PUNTERO - 1)
};
// RESUMIR's rows into RESUMEN, whichever table holds them.
Trouble run_listing(const std::string& module1, const std::string& module2,
                    const std::string& label, const RunSettings& settings, SummaryTable& RESUMEN,
                    Listing& listing, std::string* error);
Trouble run_summary(const std::string& module1, const std::string& module2,
                    const std::string& label, const RunSettings& settings, SummaryResult& result,
                    std::string* error);

} // namespace cotejo::cli
