/*
 * Turns summary rows into report pages and finished pages into a PDF file. build_report() opens
 * the document and then feeds it row by row through take_record(), so the page list is complete
 * before painting starts. For output, write_pdf() has render_pdf() paint the pages into memory
 * through paint_pages(), then passes the bytes to the file layer in one piece.
 */
#include "ui/report/report_output.h"

#include "engine/fixed_text.h"
#include "ui/text/ansi.h"

#include "platform/address_space.h"
#include "platform/storage_error.h"
#include "platform/whole_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <new>

namespace cotejo::report {

namespace {
// Qt's text layout and PDF pages do not check their allocations: near a ceiling of memory the
// report stops while there is room left for them.
constexpr std::uint64_t kQtHeadroom = 24u << 20;
} // namespace

void open_report(ReportDocument& document, std::string_view ARCHIVO_RESUMEN,
                 std::string_view NOMBREARCHIVO1, std::string_view NOMBREARCHIVO2,
                 const ReportStamps& stamps) {
    document.open(ui::from_ansi(clip(ARCHIVO_RESUMEN)), ui::from_ansi(clip(NOMBREARCHIVO1)),
                  ui::from_ansi(clip(NOMBREARCHIVO2)));
    // The stamps follow open(), the same order ReportRun::open_report() asks of its caller.
    document.set_stamps(stamps);
}

DetailValues take_record(ReportDocument& document, const SummaryRecord& row) {
    // Two string views select the per-row rule declared in take_record.h, not this function again.
    DetailValues values = take_record(row.TABLA1.view(), row.TABLA2.view());
    document.print_detail(QString(QLatin1Char(values.DIFERENTES)), ui::from_ansi(values.TABLA1),
                          ui::from_ansi(values.TABLA2));
    return values;
}

QPageSize default_page_size() {
    // Only the US imperial system gets Letter; UK imperial and metric locales both get A4.
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

bool paint_pages(const ReportDocument& document, QPainter& painter, QPagedPaintDevice& device,
                 const std::vector<int>& pages) {
    // The painter's begin() has already opened the first sheet, so newPage() runs only between
    // pages: three indexes make two calls. An empty list paints nothing and succeeds.
    bool first = true;
    for (int index : pages) {
        if (platform::address_space_short(kQtHeadroom))
            return false;
        if (!first && !device.newPage())
            return false;
        first = false;
        document.paint_page(painter, index);
    }
    return true;
}

bool render_pdf(const ReportDocument& document, QByteArray& pdf) {
    pdf.clear();
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setTitle(QString::fromLatin1(document.definition().title));
    writer.setCreator(QStringLiteral("cotejotabs"));
    // Zero margins make the paintable area the whole sheet. Resolution and layout are set before
    // begin(), so they hold from the first page on.
    writer.setPageLayout(
        QPageLayout(default_page_size(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    std::vector<int> pages(static_cast<std::size_t>(document.page_count()));
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i] = static_cast<int>(i);
    const bool painted = paint_pages(document, painter, writer, pages);
    // end() stands first so that it runs even when painting failed; with the operands swapped, a
    // failure would skip it. On false, pdf may hold an incomplete document.
    return painter.end() && painted;
}

bool write_pdf(const ReportDocument& document, const std::string& path, std::string* error) {
    const auto fail = [&](std::string_view why) {
        if (error)
            *error = "cannot write " + path + ": " + std::string(why);
        return false;
    };
    // Rendering to memory first leaves path untouched until every page has been painted.
    QByteArray pdf;
    if (!render_pdf(document, pdf))
        return fail(platform::describe(platform::error_no::NotEnoughMemory));
    if (platform::write_whole_file(
            path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size()))))
        return true;
    // Read straight after the failed write, before another storage call can replace the error.
    const platform::StorageError& why = platform::last_error();
    return fail(why.description + " (" + std::to_string(why.number) + ")");
}

bool write_pdf(const ReportDocument& document, const QString& file_name, QString* error) {
#ifdef _WIN32
    const std::string path = file_name.toStdString();
#else
    const std::string path = QFile::encodeName(file_name).toStdString();
#endif
    std::string why;
    const bool written = write_pdf(document, path, &why);
    if (!written && error)
        *error = QString::fromLocal8Bit(why.c_str());
    return written;
}

int build_report(ReportDocument& document, SummaryTable& rows, std::string_view ARCHIVO_RESUMEN,
                 std::string_view NOMBREARCHIVO1, std::string_view NOMBREARCHIVO2,
                 const ReportStamps& stamps) {
    open_report(document, ARCHIVO_RESUMEN, NOMBREARCHIVO1, NOMBREARCHIVO2, stamps);
    rows.start();
    for (std::uint64_t n = 0; rows.read_next(); ++n) {
        // Tested at rows 0, 256, 512 and so on, to spare the cost on the rows between. The return
        // value is a page count, so a shortage leaves as an exception, with the rows placed so far
        // still in document.
        if (n % 256 == 0 && platform::address_space_short(kQtHeadroom))
            throw std::bad_alloc();
        take_record(document, rows.record());
    }
    return document.page_count();
}

} // namespace cotejo::report
