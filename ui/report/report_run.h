#pragma once

#include "engine/summary_table.h"
#include "ui/report/report_document.h"
#include "ui/report/take_record.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace cotejo::report {

// THISREPORT: walks the summary table in row order, one time-boxed batch per timer event, and
// keeps the progress (rows done x 100 / row count, capped at 100).
class ReportRun {
public:
    ReportRun(ReportDocument& document, SummaryTable& rows);

    // Counts the rows and fetches the first; false when there is none.
    bool start();
    // Opens the report; the caller sets the stamps right after (OPENREPORT).
    void open_report(std::string_view ARCHIVO_RESUMEN, std::string_view NOMBREARCHIVO1,
                     std::string_view NOMBREARCHIVO2);
    // Handles rows until the slice is used up or the rows are exhausted; true when exhausted.
    bool take_batch(int slice_ms);

    std::int64_t row_count() const { return m_count; }
    std::int64_t rows_done() const { return m_done; }
    int percent() const { return m_percent; }
    bool exhausted() const { return !m_has_row; }

    // The record hook, run for every row; by default the per-row rule and one detail line.
    std::function<DetailValues(const SummaryRecord&)> TAKERECORD;
    // Runs after each change of the percentage.
    std::function<void(int)> on_progress;

private:
    ReportDocument& m_document;
    SummaryTable& m_rows;
    std::int64_t m_count = 0;
    std::int64_t m_done = 0;
    int m_percent = 0;
    bool m_has_row = false;
};

} // namespace cotejo::report
