/*
 * Runs the report behind a progress window and then hands its pages to a preview. INIT builds the
 * run, the OpenWindow event starts it and opens the report, and each Timer event takes one batch
 * until the run reports that it is finished. KILL shows the preview only after a finished run with
 * a completed response, and then discards the pages. The flags m_started, m_no_records and
 * m_generated carry the state from one event to the next.
 */
#include "ui/report/reporte_window.h"

#include "app/application.h"
#include "ui/procedures.h"
#include "ui/report/preview_window.h"
#include "ui/report/report_output.h"

#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace cotejo::ui {

namespace {
constexpr std::uint16_t kNoRecords = 28;

// The static is built on first use, so an observer can be set without depending on the order of
// static initialisation.
ReporteWindow::PreviewObserver& preview_observer() {
    static ReporteWindow::PreviewObserver observer;
    return observer;
}
} // namespace

void ReporteWindow::set_preview_observer(PreviewObserver observer) {
    preview_observer() = std::move(observer);
}

ReporteWindow::ReporteWindow(Application& app)
    : ThisWindow(app, "reporte",
                 WindowDefinition{QStringLiteral("Report resumen"), 142, 59,
                                  QStringLiteral("MS Sans Serif"), 8, false, true}) {
    use_file(app.DICTIONARY().RELATE_RESUMEN());
}

ReporteWindow::~ReporteWindow() = default;

void ReporteWindow::create_controls() {
    auto* bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    add_widget(PROGRESS_THERMOMETER, bar, 15, 15, 111, 12,
               [this, bar] { bar->setValue(m_thermometer); });
    add_string(
        PROGRESS_USERSTRING, [this] { return m_userstring; }, 0, 3, 141, 10, Qt::AlignHCenter);
    add_string(
        PROGRESS_PCTTEXT, [this] { return m_pcttext; }, 0, 30, 141, 10, Qt::AlignHCenter);
    add_button(PROGRESS_CANCEL, QStringLiteral("Cancel"), 46, 42, 49, 15);
    auto* cancel = control_as<QPushButton>(PROGRESS_CANCEL);
    cancel->setIcon(cancel->style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel->setToolTip(QStringLiteral("Cancel Report"));
    cancel->setStatusTip(QStringLiteral("Cancel Report"));
}

HookAnswer ReporteWindow::INIT() {
    if (const HookAnswer answer = ThisWindow::INIT(); answer != HookAnswer::GoOn)
        return answer;
    // THISREPORT over RESUMEN in row order, progress in ?PROGRESS:PCTTEXT and the thermometer.
    m_thermometer = 0;
    m_run = std::make_unique<report::ReportRun>(m_report, app().DICTIONARY().ACCESS_RESUMEN());
    // The hook ignores the record it is handed. TAKERECORD reads the access object's own record
    // instead, so that one must hold the current row when the hook is called.
    m_run->TAKERECORD = [this](const SummaryRecord&) { return TAKERECORD(); };
    m_run->on_progress = [this](int percent) { show_progress(percent); };
    m_userstring.clear();
    display(PROGRESS_USERSTRING);
    display(PROGRESS_THERMOMETER);
    set_timer(kTimerHundredths);
    return HookAnswer::GoOn;
}

HookAnswer ReporteWindow::TAKEWINDOWEVENT(Event event) {
    const HookAnswer answer = ThisWindow::TAKEWINDOWEVENT(event);
    if (answer != HookAnswer::GoOn)
        return answer;
    if (event == Event::OpenWindow) {
        if (!m_run->start()) {
            // The cancelled response keeps KILL from opening the preview; the window itself closes
            // on the first Timer event after m_no_records is set.
            set_response(kRequestCancelled);
            app().GLOBALERRORS().raise(kNoRecords);
            // Only now: the timer keeps ticking while the message is up.
            m_no_records = true;
            return HookAnswer::GoOn;
        }
        const Globals& g = app().globals;
        m_run->open_report(g.ARCHIVO_RESUMEN.view(), g.NOMBREARCHIVO1.view(),
                           g.NOMBREARCHIVO2.view());
        OPENREPORT();
        m_started = true;
    } else if (event == Event::Timer) {
        if (m_no_records)
            return HookAnswer::CloseNow;
        // The timer is set in INIT, so a tick can come before the run has started or while the
        // no-records message is up. No batch may be taken then.
        if (!m_started)
            return HookAnswer::GoOn;
        if (m_run->take_batch(kSliceMs)) {
            // The timer stops first so that no later tick asks a finished run for another batch.
            // KILL tests both m_generated and the response.
            set_timer(0);
            m_generated = true;
            set_response(kRequestCompleted);
            return HookAnswer::CloseNow;
        }
    }
    return HookAnswer::GoOn;
}

void ReporteWindow::OPENREPORT() {
    m_report.set_stamps(report::stamps_at(QDateTime::currentDateTime()));
}

report::DetailValues ReporteWindow::TAKERECORD() {
    return report::take_record(m_report, app().DICTIONARY().ACCESS_RESUMEN().record());
}

void ReporteWindow::show_progress(int percent) {
    // The value is expected to lie in the bar's range of 0 to 100, which fits in 8 bits; 260 would
    // wrap to 4.
    m_thermometer = static_cast<std::uint8_t>(percent);
    m_pcttext = QStringLiteral("%1% Complete").arg(percent);
    display(PROGRESS_THERMOMETER);
    display(PROGRESS_PCTTEXT);
}

HookAnswer ReporteWindow::TAKEACCEPTED(int control) {
    if (control == PROGRESS_CANCEL) {
        set_timer(0);
        m_report.discard();
        m_generated = false;
        set_response(kRequestCancelled);
        return HookAnswer::CloseNow;
    }
    return HookAnswer::GoOn;
}

HookAnswer ReporteWindow::KILL() {
    // The preview works on m_report, so it has to run before the discard below. Its parent is this
    // window's parent, not the window being hidden.
    if (m_generated && response() == kRequestCompleted) {
        window()->hide();
        PreviewWindow preview(app(), m_report, window()->parentWidget());
        if (preview_observer())
            preview_observer()(preview);
        preview.run();
    }
    m_report.discard();
    return ThisWindow::KILL();
}

void REPORTE(Application& app) {
    ReporteWindow window(app);
    window.run();
}

} // namespace cotejo::ui
