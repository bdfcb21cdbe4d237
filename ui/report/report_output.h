#pragma once

#include "engine/summary_table.h"
#include "ui/report/report_document.h"
#include "ui/report/take_record.h"

#include <QPageSize>
#include <QString>

#include <string>
#include <string_view>

class QPagedPaintDevice;

namespace cotejo::report {

// Opens the report with the header values as they stand (module bytes, Windows-1252).
void open_report(ReportDocument& document, std::string_view ARCHIVO_RESUMEN,
                 std::string_view NOMBREARCHIVO1, std::string_view NOMBREARCHIVO2,
                 const ReportStamps& stamps);

// TAKERECORD: the per-row rule, then one detail line. Returns what the line prints.
DetailValues take_record(ReportDocument& document, const SummaryRecord& row);

// The paper the report asks for when nobody chooses: the locale's usual sheet. Both hold the
// 8250 x 10750 thousandths the layout needs.
QPageSize default_page_size();

// Paints the given pages (indexes from 0) onto a paged device already begun by painter.
bool paint_pages(const ReportDocument& document, QPainter& painter, QPagedPaintDevice& device,
                 const std::vector<int>& pages);

// Every page as a PDF at 1200 dpi.
bool render_pdf(const ReportDocument& document, QByteArray& pdf);

// Writes every page to a PDF file: the whole file is made beside the old one and takes its
// name only when complete, so a failure leaves the old file as it was. path is the file
// layer's bytes, never re-encoded. On failure error says why.
bool write_pdf(const ReportDocument& document, const std::string& path, std::string* error);
bool write_pdf(const ReportDocument& document, const QString& file_name, QString* error);

// The whole report of a summary table in row order, as the comparer exports it.
int build_report(ReportDocument& document, SummaryTable& rows, std::string_view ARCHIVO_RESUMEN,
                 std::string_view NOMBREARCHIVO1, std::string_view NOMBREARCHIVO2,
                 const ReportStamps& stamps);

} // namespace cotejo::report
