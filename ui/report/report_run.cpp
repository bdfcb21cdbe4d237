/*
 * Walks the summary table with one row fetched ahead: start() reads the first, and take_batch()
 * handles the held row and fetches the next until the slice or the rows run out. Without start()
 * no row is held and take_batch() reports exhaustion at once.
 */
#include "ui/report/report_run.h"

#include "ui/report/report_output.h"

#include <QElapsedTimer>

#include <algorithm>

namespace cotejo::report {

ReportRun::ReportRun(ReportDocument& document, SummaryTable& rows)
    : m_document(document), m_rows(rows) {}

bool ReportRun::start() {
    m_count = m_rows.count();
    m_done = 0;
    m_percent = 0;
    m_rows.start();
    m_has_row = m_rows.read_next();
    return m_has_row;
}

void ReportRun::open_report(std::string_view ARCHIVO_RESUMEN, std::string_view NOMBREARCHIVO1,
                            std::string_view NOMBREARCHIVO2) {
    // Empty stamps replace the placeholder texts until the caller sets real ones.
    report::open_report(m_document, ARCHIVO_RESUMEN, NOMBREARCHIVO1, NOMBREARCHIVO2, {});
}

bool ReportRun::take_batch(int slice_ms) {
    QElapsedTimer clock;
    clock.start();
    while (m_has_row) {
        if (TAKERECORD)
            TAKERECORD(m_rows.record());
        else
            take_record(m_document, m_rows.record());
        m_has_row = m_rows.read_next();
        ++m_done;
        // Three rows give 33, 66 and 100; the cap covers more rows than were counted.
        const int percent =
            m_count > 0 ? static_cast<int>(std::min<std::int64_t>(100, m_done * 100 / m_count))
                        : 100;
        if (percent != m_percent) {
            m_percent = percent;
            if (on_progress)
                on_progress(m_percent);
        }
        // Checked after the row, so even a slice of 0 handles one.
        if (clock.elapsed() >= slice_ms)
            break;
    }
    return !m_has_row;
}

} // namespace cotejo::report
