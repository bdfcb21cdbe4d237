// The comparer's --pdf: the summary report of one table, through the same engine as REPORTE.
#include "cli/cli.h"
#include "cli/report_target.h"
#include "cli/write_failure.h"
#include "platform/storage_error.h"
#include "platform/whole_file.h"
#include "ui/report/report_output.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

namespace cotejo::cli {

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Qt's own notices (fonts, runtime folders) are no business of the comparer's output.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs((message.toLocal8Bit() + '\n').constData(), stderr);
}

bool export_pdf(const SummaryExport& data, std::string* error) {
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    static int argc = 1;
    static char name[] = "cotejotabs-cli";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QTemporaryDir> runtime;
    std::unique_ptr<QGuiApplication> gui;
    if (!QCoreApplication::instance()) {
        // Without a session's runtime folder Qt would leave one of its own in the temporary
        // folder; lend it one for the run, so that FILE is all that stays behind.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtime = std::make_unique<QTemporaryDir>();
            if (runtime->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        }
        // Fonts and the PDF writer need a GUI application, but no screen. On Windows the
        // windows platform, which opens no window unasked: there only its fonts are the
        // system's (offscreen and minimal draw every letter as a box).
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
#ifdef Q_OS_WIN
            qputenv("QT_QPA_PLATFORM", "windows");
#else
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        }
        gui = std::make_unique<QGuiApplication>(argc, argv);
    }

    MemorySummaryTable rows = data.summary.RESUMEN;
    report::ReportDocument document;
    // As the globals hold them: 200 characters.
    const FixedText<200> path1(data.NOMBREARCHIVO1);
    const FixedText<200> path2(data.NOMBREARCHIVO2);
    report::build_report(document, rows, data.summary.label, path1.view(), path2.view(),
                         report::stamps_at(QDateTime::currentDateTime()));
    bool written = false;
    QByteArray pdf;
    if (document.page_count() == 0) {
        *error = "the summary has no rows to print";
    } else if (const auto refusal =
                   report_would_overwrite(data.path, {data.NOMBREARCHIVO1, data.NOMBREARCHIVO2})) {
        *error = *refusal;
    } else if (!report::render_pdf(document, pdf)) {
        throw std::bad_alloc(); // ends the run as every allocation failure does
    } else if (data.path == "-") {
        std::cout.write(pdf.constData(), static_cast<std::streamsize>(pdf.size()));
        written = static_cast<bool>(std::cout.flush());
        if (!written)
            *error = std::string("cannot write standard output: ") + std::strerror(errno);
    } else {
        // The name goes to the file layer as the bytes it came in; the file is made whole
        // beside it and takes its name only when complete.
        written = platform::write_whole_file(
            data.path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
            [&] {
                std::fprintf(stderr,
                             "cotejotabs-cli: waiting for a program to read the FIFO '%s', "
                             "where the report goes\n",
                             terminal_text(data.path).c_str());
            });
        if (!written)
            *error = write_failure("report", data.path, platform::last_error().number);
    }
    gui.reset();
    if (runtime) {
        qunsetenv("XDG_RUNTIME_DIR");
        runtime.reset();
    }
    qInstallMessageHandler(previous);
    return written;
}

} // namespace

Hooks installed_hooks() {
    Hooks hooks;
    hooks.pdf = export_pdf;
    return hooks;
}

} // namespace cotejo::cli
