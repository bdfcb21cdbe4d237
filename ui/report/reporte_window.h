#pragma once

#include "ui/framework/window_procedure.h"
#include "ui/report/report_document.h"
#include "ui/report/report_run.h"
#include "ui/report/take_record.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cotejo::ui {

class PreviewWindow;

// REPORTE: the progress window "Report resumen" drives THISREPORT over RESUMEN on its timer, then
// the pages go to the preview.
class ReporteWindow : public ThisWindow {
    Q_OBJECT
    Q_DISABLE_COPY(ReporteWindow)
public:
    enum Control {
        PROGRESS_THERMOMETER = 1,
        PROGRESS_USERSTRING,
        PROGRESS_PCTTEXT,
        PROGRESS_CANCEL
    };
    static constexpr int kTimerHundredths = 10;
    static constexpr int kSliceMs = 50; // a batch stops once it has taken this long

    explicit ReporteWindow(Application& app);
    ~ReporteWindow() override;

    [[nodiscard]] HookAnswer INIT() override;
    [[nodiscard]] HookAnswer KILL() override;
    [[nodiscard]] HookAnswer TAKEACCEPTED(int control) override;
    [[nodiscard]] HookAnswer TAKEWINDOWEVENT(Event event) override;
    // THISREPORT's record hook, returning LOC:DIFERENTES, LOC:TABLA1 and LOC:TABLA2 as printed;
    // and the window's report-open hook.
    report::DetailValues TAKERECORD();
    void OPENREPORT();

    const report::ReportDocument& document() const { return m_report; }
    const report::ReportRun& run_state() const { return *m_run; }
    std::uint8_t PROGRESS_THERMOMETER_value() const { return m_thermometer; }
    QString PROGRESS_PCTTEXT_text() const { return m_pcttext; }

    // Tests watch the preview: called once it is up, before it runs.
    using PreviewObserver = std::function<void(PreviewWindow&)>;
    static void set_preview_observer(PreviewObserver observer);

protected:
    void create_controls() override;

private:
    void show_progress(int percent);

    report::ReportDocument m_report;
    std::unique_ptr<report::ReportRun> m_run;
    std::uint8_t m_thermometer = 0;
    QString m_userstring;
    QString m_pcttext;
    bool m_started = false;
    bool m_no_records = false;
    bool m_generated = false;
};

} // namespace cotejo::ui
