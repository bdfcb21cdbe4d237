#pragma once

#include "ui/report/report_definition.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace cotejo::report {

// The date and time stamps of the footer, set once when the report opens.
struct ReportStamps {
    QString date;
    QString time;
};
ReportStamps stamps_at(const QDateTime& moment, const QLocale& locale = QLocale::system());
// The locale's short time format, hours and minutes.
QString short_time_format(const QLocale& locale);

// "Page " and the number right-aligned in a 3-character field; wider numbers show in full.
QString page_text(int number);

// Report fonts by their Windows names, with the metric-compatible stand-ins installed.
QFont report_font(const FontSpec& spec);

struct PlacedControl {
    const Control* control = nullptr;
    Box box;           // after growth and shifts, relative to the band
    QStringList lines; // the text as it prints, one entry per printed line
    bool cut = false;  // wider than its box: printed clipped at the box's edge
};

struct BandLayout {
    int height = 0;
    std::vector<PlacedControl> controls;
};

// The pages of one report: the header laid out once, each detail line measured and placed when
// it is printed, so that the page list is complete before anything is painted. paint_page()
// draws one page onto any device whose painter has not been transformed.
class ReportDocument {
public:
    struct PlacedDetail {
        int y = 0; // top of the line on the page
        BandLayout band;
    };
    struct Page {
        std::vector<PlacedDetail> details;
    };

    explicit ReportDocument(const ReportDefinition& definition = resumen_report());
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // Opens the report: the header values are read now, as they stand.
    void open(const QString& ARCHIVO_RESUMEN, const QString& NOMBREARCHIVO1,
              const QString& NOMBREARCHIVO2);
    bool is_open() const { return m_open; }
    // The text of a fixed text control (the stamps 18 and 20), the same on every page.
    void set_text(int control, const QString& text);
    QString text(int control) const;
    void set_stamps(const ReportStamps& stamps);

    // One detail line; it goes to a new page when it does not fit in what remains of the area.
    void print_detail(const QString& DIFERENTES, const QString& TABLA1, const QString& TABLA2);
    void discard(); // drops the pages and closes the report

    int page_count() const { return static_cast<int>(m_pages.size()); }
    const std::vector<Page>& pages() const { return m_pages; }
    const BandLayout& header() const { return m_header; }
    Box detail_area() const; // below the header, which may have grown
    BandLayout footer(int page_number) const;
    const ReportDefinition& definition() const { return m_definition; }

    // Page index from 0.
    void paint_page(QPainter& painter, int index) const;

    // Measuring, in thousandths, with the fonts at the report's own resolution.
    int line_spacing(const FontSpec& font) const;
    int ascent(const FontSpec& font) const;
    QStringList wrap(const QString& text, const FontSpec& font, int width) const;
    int text_width(const QString& text, const FontSpec& font) const;

private:
    struct Measure;
    BandLayout lay_out(const Band& band, const std::map<int, QString>& values) const;
    void paint_band(QPainter& painter, const BandLayout& band, int x, int y) const;

    const ReportDefinition& m_definition;
    std::unique_ptr<Measure> m_measure;
    bool m_open = false;
    std::map<int, QString> m_texts;
    BandLayout m_header;
    std::vector<Page> m_pages;
    int m_cursor = 0; // where the next detail line starts on the last page
};

} // namespace cotejo::report
