#pragma once

#include "engine/summary_table.h"
#include "engine/table_list.h"

#include <string>

namespace cotejo::cli {

struct ComparisonRow {
    std::string tabla; // label, trailing blanks removed, leading blanks kept
    std::int64_t campos1, grupos1, indices1, campos2, grupos2, indices2;
    bool diferentes;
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
    std::vector<ComparisonRow> rows;
    bool any_different() const;
};

struct SummaryResult {
    std::string label;            // ARCHIVO_RESUMEN, clipped
    MemorySummaryTable RESUMEN;   // as RESUMIR left it
    std::vector<SummaryRow> rows;
    std::int64_t listed1 = 0; // lines RESUMIR listed from module 1 (REGISTROS)
    std::int64_t listed2 = 0; // and from module 2 (PUNTERO - 1)
    bool any_highlighted() const;
};

// LABEL as the scanner forms labels: a-z upper-cased, first 20 characters, trailing blanks
// ignored, leading blanks kept.
std::string normalise_label(const std::string& label);

// The line the report prints for one column: cut at the first "!", trailing blanks removed.
std::string_view report_text(std::string_view column);

bool rows_highlighted(const SummaryRecord& row);
bool rows_marked_in_report(const SummaryRecord& row);

// Reads both modules and runs the engine. A module that cannot be opened or read gives false
// and a one-line *error that names the file.
bool run_comparison(const std::string& module1, const std::string& module2,
                    ComparisonResult& result, std::string* error);
bool run_summary(const std::string& module1, const std::string& module2, const std::string& label,
                 SummaryResult& result, std::string* error);

} // namespace cotejo::cli
