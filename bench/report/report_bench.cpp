// Generates the report of a large summary the way REPORTE does (one time-boxed batch per timer
// event), writes it as a PDF and shows it in the preview, and prints the figures.
#include "app/application.h"
#include "ui/report/preview_window.h"
#include "ui/report/report_output.h"
#include "ui/report/report_run.h"
#include "ui/report/reporte_window.h"

#include "summary_rows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The longest a timer event may take, in either run; beyond it the bench fails.
constexpr qint64 kLongestEventMs = 100;
// The division drops the fraction before the comparison, so 100.9 ms still passes and 101 ms is
// the first value that fails.
bool too_long(qint64 event_ns) {
    return event_ns / 1000000 > kLongestEventMs;
}

// The rows the report is run over; every tenth line is a long one that wraps.
SummaryRows bench_rows(int n) {
    SummaryRows rows;
    for (int i = 0; i < n; ++i) {
        const std::string name = "CAMPO" + std::to_string(i);
        // Pads the name to 20 characters so that the types line up: CAMPO7 has 6 and gets 14
        // blanks. The subtraction is unsigned and needs a name of at most 20; CAMPO with the ten
        // digits of the largest int is 15.
        std::string line = "   " + name + std::string(20 - name.size(), ' ') + "STRING(40)";
        if (i % 10 == 0)
            line += ",NAME('" + std::string(100, 'N') + "') ! note";
        // Every seventh row differs between its two sides, starting with row 0: 1429 of the
        // default 10,000. Rows 0, 70, 140 and so on are both long and different.
        rows.add(line, (i % 7 == 0) ? line + "X" : line);
    }
    return rows;
}

// REPORTE itself, timing each timer event of its progress window.
class TimedReporte : public cotejo::ui::ReporteWindow {
public:
    using ReporteWindow::ReporteWindow;
    // Passes each event on and returns the base class's answer unchanged, so the run behaves as it
    // does without the timing. Events other than the timer's are measured as well, but their times
    // are dropped.
    [[nodiscard]] cotejo::ui::HookAnswer TAKEWINDOWEVENT(cotejo::ui::Event event) override {
        QElapsedTimer clock;
        clock.start();
        const cotejo::ui::HookAnswer answer = ReporteWindow::TAKEWINDOWEVENT(event);
        if (event == cotejo::ui::Event::Timer)
            events.push_back(clock.nsecsElapsed());
        return answer;
    }
    std::vector<qint64> events;
};

// Fills RESUMEN with the bench rows, runs the report window over it and closes the preview by
// itself once a page has been painted. It works in a temporary folder made the current directory;
// dir is declared before app, so the folder outlives the application that has files in it. Returns
// 1 if a timer event took too long.
int bench_reporte(int rows_wanted) {
    using namespace cotejo;
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    RecordingPresenter presenter;
    Application app(presenter);
    app.start_up();
    app.globals.ARCHIVO_RESUMEN = "CLIENTES";
    SummaryFileObject& resumen = app.DICTIONARY().ACCESS_RESUMEN();
    resumen.open();
    resumen.empty();
    SummaryRows source = bench_rows(rows_wanted);
    source.start();
    // Rows travel through the record buffers: read_next fills the source's, the assignment copies
    // it, and append stores what RESUMEN's buffer holds at that moment.
    while (source.read_next()) {
        resumen.record() = source.record();
        resumen.append();
    }
    resumen.close();

    // Both stay at -1, and are printed so, if the preview does not get as far as painting a page.
    qint64 first_page_ms = -1;
    int painted = -1;
    QElapsedTimer preview_clock;
    ui::ReporteWindow::set_preview_observer([&](ui::PreviewWindow& preview) {
        preview_clock.start();
        // The timer is a child of the preview and is destroyed with it, so it cannot fire on a
        // window that is gone.
        auto* poll = new QTimer(&preview);
        QObject::connect(poll, &QTimer::timeout, &preview, [&, poll] {
            if (preview.isVisible() && preview.grid()->pages_painted() > 0) {
                // The time is taken before the pending events run, so further painting does not
                // lengthen it; the page count is read after them and may therefore be more than
                // one.
                first_page_ms = preview_clock.elapsed();
                QApplication::processEvents();
                painted = preview.grid()->pages_painted();
                poll->stop();
                preview.leave();
            }
        });
        poll->start(1);
    });
    QElapsedTimer total;
    total.start();
    TimedReporte window(app);
    window.run();
    const qint64 run_ms = total.elapsed();
    // max_element returns the end iterator for an empty list, which must not be dereferenced, so a
    // run without timer events counts as 0.
    const qint64 worst =
        window.events.empty() ? 0 : *std::max_element(window.events.begin(), window.events.end());
    std::printf("REPORTE over RESUMEN of %d rows: %zu timer events, longest %.1f ms; "
                "whole run with preview %lld ms\n",
                rows_wanted, window.events.size(), worst / 1e6, static_cast<long long>(run_ms));
    std::printf("preview: first page shown %lld ms after it opened, pages painted %d\n",
                static_cast<long long>(first_page_ms), painted);
    app.shut_down();
    QDir::setCurrent(old);
    return too_long(worst) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rows_wanted = argc > 1 ? std::atoi(argv[1]) : 10000;
    // The same slice the window uses, so that the batches timed here are comparable with its timer
    // events.
    const int slice_ms = cotejo::ui::ReporteWindow::kSliceMs;

    SummaryRows rows = bench_rows(rows_wanted);
    cotejo::report::ReportDocument document;
    cotejo::report::ReportRun run(document, rows);
    QElapsedTimer total;
    total.start();
    run.start();
    run.open_report("CLIENTES", "C:\\datos\\viejo\\globales.clw", "C:\\datos\\nuevo\\globales.clw");
    document.set_stamps(cotejo::report::stamps_at(QDateTime::currentDateTime()));
    std::vector<qint64> events;
    bool done = false;
    // Each pass stands for one timer event, without the event loop's own cost. The body runs at
    // least once, so events has an entry when max_element is dereferenced below.
    while (!done) {
        QElapsedTimer event;
        event.start();
        done = run.take_batch(slice_ms);
        events.push_back(event.nsecsElapsed());
    }
    const qint64 generate_ms = total.elapsed();
    const qint64 worst = *std::max_element(events.begin(), events.end());
    std::printf("rows %d, pages %d, timer events %zu, generation %lld ms, longest event %.1f ms\n",
                rows_wanted, document.page_count(), events.size(),
                static_cast<long long>(generate_ms), worst / 1e6);

    QTemporaryDir dir;
    QElapsedTimer pdf;
    pdf.start();
    QString error;
    // A path given as second argument keeps the PDF after the run; otherwise it goes with the
    // temporary folder.
    const QString out =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.pdf"));
    cotejo::report::write_pdf(document, out, &error);
    std::printf("PDF of %d pages: %lld ms\n", document.page_count(),
                static_cast<long long>(pdf.elapsed()));
    // Runs before the verdict is formed, so its figures are printed even when the first run was
    // already too slow. Either one makes the exit status 1.
    const int reporte = bench_reporte(rows_wanted);
    return (too_long(worst) || reporte) ? 1 : 0;
}
