/*
 * Turns a report definition and its values into placed pages, then draws them. open() lays out the
 * header, which fixes where the detail area starts; print_detail() measures each line, picks its
 * page and advances m_cursor; paint_page() draws what was placed and adds the form and a footer
 * laid out for that page number. Sizes are measured on an in-memory 1200 dpi image, kept in
 * thousandths of an inch and scaled to the target's resolution at painting. print_detail() does
 * nothing until open() has run.
 */
#include "ui/report/report_document.h"

#include "ui/text/fonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace cotejo::report {

namespace {
// Layout is measured at the resolution of the PDF and the printers, so every device shows the
// same line breaks and the same page breaks.
constexpr double kMeasureDpi = 1200.0;
// 1.2 pixels per thousandth: a box 3725 wide allows 4470 pixels of text.
constexpr double kPxPerThousandth = kMeasureDpi / 1000.0;
constexpr int kRuleWidth = 7; // a thin rule, about half a point
} // namespace

// The pattern takes the separator in front of the seconds along with them, so "HH:mm:ss" becomes
// "HH:mm". Blanks are excluded from it, which keeps the one before a designator: "h:mm:ss AP"
// becomes "h:mm AP".
QString short_time_format(const QLocale& locale) {
    // Hours and minutes only: some locales put seconds in their short format.
    static const QRegularExpression seconds(QStringLiteral("[^hHmaApPt' ]*s+(\\.z+)?"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format.trimmed();
}

namespace {
// What the short time format asks for: a zero before a one-digit hour, the text between hours
// and minutes, and the 12-hour clock with its designator.
struct TimeLayout {
    bool zero = true;
    QString separator = QStringLiteral(":");
    QString designator; // the format's own designator token, empty on the 24-hour clock
};

// Scans the format once, run by run. "h:mm AP" gives no zero, ":" and "AP"; "HH'h'mm" gives a zero
// and the separator "h", because quoted letters are text and not tokens.
TimeLayout time_layout(const QString& format) {
    TimeLayout layout;
    QString between;
    bool hour_seen = false;
    bool minutes_seen = false;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        // True only between the first hour run and the minutes; what is read in that stretch
        // becomes the separator.
        const bool collecting = hour_seen && !minutes_seen;
        if (c == u'\'') {
            // Two quotes in a row stand for one literal quote and leave the quoted state alone.
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                if (collecting)
                    between += c;
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted) {
            if (collecting)
                between += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (c == u'a' || c == u'A') {
            if (end < format.size() && (format[end] == u'p' || format[end] == u'P'))
                ++end;
            // The token keeps its own case, since Qt prints "AP" in capitals and "ap" in small
            // letters.
            layout.designator = format.mid(i, end - i);
        } else {
            while (end < format.size() && format[end] == c)
                ++end;
            if ((c == u'h' || c == u'H') && !hour_seen) {
                hour_seen = true;
                // "hh" asks for the zero, a single "h" does not.
                layout.zero = end - i >= 2;
            } else if (c == u'm' && collecting) {
                minutes_seen = true;
                layout.separator = between;
            } else if (collecting) {
                between += format.mid(i, end - i);
            }
        }
        i = end;
    }
    if (!minutes_seen)
        layout.separator = QStringLiteral(":");
    return layout;
}
} // namespace

// Builds the time from the parsed layout so that a one-digit hour keeps two places, with a blank
// where the locale wants no zero. On a 12-hour clock 15:07 gives " 3:07 PM" and 00:05 gives "12:05
// AM"; the designator goes last wherever the format had it.
ReportStamps stamps_at(const QDateTime& moment, const QLocale& locale) {
    const TimeLayout layout = time_layout(short_time_format(locale));
    const QTime time = moment.time();
    int hour = time.hour();
    if (!layout.designator.isEmpty()) {
        // Noon and midnight both leave 0 here and have to show as 12.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString text = hour < 10 ? QString(layout.zero ? u'0' : u' ') : QString();
    text += QString::number(hour) + layout.separator +
            QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (!layout.designator.isEmpty())
        text += u' ' + locale.toString(time, layout.designator);
    return {locale.toString(moment.date(), QLocale::ShortFormat), text};
}

QString page_text(int number) {
    return QStringLiteral("Page ") + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char(' '));
}

// Used for measuring and for painting alike, so both work with the same face and weight.
QFont report_font(const FontSpec& spec) {
    // Has to come before the font is made, so that the family name can resolve to its substitute.
    ui::install_font_substitutes();
    QFont font(QString::fromLatin1(spec.family));
    font.setPointSizeF(spec.points);
    font.setWeight(QFont::Normal);
    // Hinting would fit glyph widths to the device's pixels, and the painted text would no longer
    // match the measured widths.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The measuring device and a cache of the fonts used so far. The const methods of ReportDocument
// still add entries here, because a unique_ptr does not pass constness on to what it points to.
struct ReportDocument::Measure {
    struct Entry {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
    };
    Measure() : device(8, 8, QImage::Format_ARGB32) {
        // Images store dots per metre: 1200 / 0.0254 rounds to 47244. The 8 x 8 pixels are never
        // drawn on; only the resolution counts.
        const int dpm = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
        device.setDotsPerMeterX(dpm);
        device.setDotsPerMeterY(dpm);
    }
    // The reference holds until the next call with a new font, which may move the vector's
    // storage. Callers finish with it before they ask for another.
    const Entry& of(const FontSpec& spec) {
        for (const Entry& e : entries)
            if (e.spec == spec)
                return e;
        // Binding the font to the device turns points into pixels at its resolution: 9 points
        // would be 150 pixels at 1200 dpi.
        QFont font(report_font(spec), &device);
        entries.push_back(Entry{spec, font, QFontMetricsF(font, &device)});
        return entries.back();
    }
    QImage device;
    std::vector<Entry> entries;
};

ReportDocument::ReportDocument(const ReportDefinition& definition)
    : m_definition(definition), m_measure(std::make_unique<Measure>()) {}

// Defined here because unique_ptr needs the complete Measure type to delete it.
ReportDocument::~ReportDocument() = default;

// Rounded up, so that stacked lines never get less room than the font asks for.
int ReportDocument::line_spacing(const FontSpec& font) const {
    return static_cast<int>(
        std::ceil(m_measure->of(font).metrics.lineSpacing() / kPxPerThousandth));
}

int ReportDocument::ascent(const FontSpec& font) const {
    return static_cast<int>(std::lround(m_measure->of(font).metrics.ascent() / kPxPerThousandth));
}

// Rounded up as well: a text even a fraction wider than its box counts as too wide in lay_out().
int ReportDocument::text_width(const QString& text, const FontSpec& font) const {
    return static_cast<int>(
        std::ceil(m_measure->of(font).metrics.horizontalAdvance(text) / kPxPerThousandth));
}

// Returns no line for an empty text, so an empty box neither grows nor prints. A text that fits
// comes back whole, with its trailing blanks.
QStringList ReportDocument::wrap(const QString& text, const FontSpec& font, int width) const {
    if (text.isEmpty())
        return {};
    const auto& entry = m_measure->of(font);
    const double limit = width * kPxPerThousandth;
    if (entry.metrics.horizontalAdvance(text) <= limit)
        return {text};
    // At blanks where it can, anywhere inside a word wider than the box.
    QTextLayout layout(text, entry.font, &m_measure->device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's start and length are read, since it decides
        // how much text the line takes.
        line.setLineWidth(limit);
        QString part = text.mid(line.textStart(), line.textLength());
        // Blanks at the end of a broken line are dropped. A line of nothing but blanks becomes
        // empty yet still counts towards the height.
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        lines.push_back(part);
    }
    layout.endLayout();
    return lines;
}

// Works in two passes: the first finds each control's lines and growth, the second moves controls
// by the growth above them. If control 6 of the header grows by 198 and control 9 by 100, controls
// 8 and 9 move down 198, the headings at 758 move 298 and the band becomes 942 + 298 = 1240 high.
BandLayout ReportDocument::lay_out(const Band& band, const std::map<int, QString>& values) const {
    BandLayout result;
    std::vector<int> growth;
    for (const Control& c : band.controls) {
        PlacedControl placed{&c, c.box, {}, false};
        int grown = 0;
        const auto value = [&] {
            // A number without a value prints as an empty text.
            const auto it = values.find(c.number);
            return it == values.end() ? QString() : it->second;
        };
        switch (c.kind) {
        case ControlKind::Text:
            placed.lines = {text(c.number)};
            break;
        case ControlKind::Variable:
        case ControlKind::PageNumber:
            placed.lines = {value()};
            break;
        case ControlKind::WrapBox: {
            placed.lines = wrap(value(), c.font, c.box.width);
            const int needed = static_cast<int>(placed.lines.size()) * line_spacing(c.font);
            // Growth is never negative: a short text leaves the box at its defined height.
            grown = std::max(0, needed - c.box.height);
            placed.box.height += grown;
            break;
        }
        case ControlKind::Rule:
        case ControlKind::Frame:
            break;
        }
        // Wrapped lines were already broken to the box's width, so only the other kinds can be
        // cut.
        if (c.kind != ControlKind::WrapBox)
            for (const QString& line : placed.lines)
                placed.cut = placed.cut || text_width(line, c.font) > c.box.width;
        // Pushed for every control, even when 0, so that growth, result.controls and band.controls
        // share their indexes.
        growth.push_back(grown);
        result.controls.push_back(std::move(placed));
    }
    // A box that grows pushes down everything that starts below its defined bottom edge.
    int band_growth = 0;
    // Compares the defined boxes, not the moved ones, so the order of controls in the band does
    // not matter. Boxes side by side do not push each other: growths of 60 and 100 in one row make
    // the band 100 higher.
    for (std::size_t i = 0; i < band.controls.size(); ++i) {
        int shift = 0;
        for (std::size_t j = 0; j < band.controls.size(); ++j)
            if (j != i && growth[j] > 0 && band.controls[j].box.bottom() <= band.controls[i].box.y)
                shift += growth[j];
        result.controls[i].box.y += shift;
        band_growth = std::max(band_growth, shift + growth[i]);
    }
    result.height = band.area.height + band_growth;
    return result;
}

// Starts afresh with no pages, but texts given through set_text() survive.
void ReportDocument::open(const QString& ARCHIVO_RESUMEN, const QString& NOMBREARCHIVO1,
                          const QString& NOMBREARCHIVO2) {
    m_pages.clear();
    // The header must be laid out before the cursor is set, because detail_area() reads its
    // height.
    m_header = lay_out(m_definition.header, {{control::kArchivoResumen, ARCHIVO_RESUMEN},
                                             {control::kNombreArchivo1, NOMBREARCHIVO1},
                                             {control::kNombreArchivo2, NOMBREARCHIVO2}});
    m_open = true;
    m_cursor = detail_area().y;
}

// Overrides the text in the definition. Footer texts are looked up whenever a footer is laid out,
// so a change reaches pages already placed; header texts are fixed at open().
void ReportDocument::set_text(int number, const QString& value) {
    m_texts[number] = value;
}

// An override wins even when it is empty. The detail band is not searched, so a fixed text placed
// there would come out empty.
QString ReportDocument::text(int number) const {
    const auto it = m_texts.find(number);
    if (it != m_texts.end())
        return it->second;
    for (const Band* band : {&m_definition.header, &m_definition.footer, &m_definition.form})
        for (const Control& c : band->controls)
            if (c.number == number)
                return QString::fromLatin1(c.text);
    return {};
}

void ReportDocument::set_stamps(const ReportStamps& stamps) {
    set_text(control::kDateStamp, stamps.date);
    set_text(control::kTimeStamp, stamps.time);
}

// When the header grows, the top moves down and the bottom stays: 298 more turns y 1192 into 1490
// and height 9308 into 9010, still ending at 10500.
Box ReportDocument::detail_area() const {
    Box area = m_definition.detail_area;
    const int header_bottom = m_definition.header.area.y + m_header.height;
    if (header_bottom > area.y) {
        area.height -= header_bottom - area.y;
        area.y = header_bottom;
    }
    return area;
}

// The first page is made by the first line, so a report without lines has no pages.
void ReportDocument::print_detail(const QString& DIFERENTES, const QString& TABLA1,
                                  const QString& TABLA2) {
    if (!m_open)
        return;
    PlacedDetail detail;
    detail.band = lay_out(m_definition.detail, {{control::kDiferentes, DIFERENTES},
                                                {control::kTabla1, TABLA1},
                                                {control::kTabla2, TABLA2}});
    const Box area = detail_area();
    // A line taller than a whole area still prints, alone, on a page of its own.
    if (m_pages.empty() ||
        (m_cursor + detail.band.height > area.bottom() && !m_pages.back().details.empty())) {
        m_pages.emplace_back();
        m_cursor = area.y;
    }
    detail.y = m_cursor;
    // The height is read before the band is moved into the page.
    m_cursor += detail.band.height;
    m_pages.back().details.push_back(std::move(detail));
}

// Texts set by set_text() stay. With the header emptied, detail_area() returns the defined area
// again.
void ReportDocument::discard() {
    m_pages.clear();
    m_header = {};
    m_open = false;
}

BandLayout ReportDocument::footer(int page_number) const {
    return lay_out(m_definition.footer, {{control::kPageCount, page_text(page_number)}});
}

// x and y are the band's corner on the page, in thousandths; sx and sy turn them into device
// pixels, 0.6 per thousandth on a 600 dpi printer.
void ReportDocument::paint_band(QPainter& painter, const BandLayout& band, int x, int y) const {
    const QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 1000.0;
    const double sy = device->logicalDpiY() / 1000.0;
    for (const PlacedControl& placed : band.controls) {
        const Control& c = *placed.control;
        const double left = (x + placed.box.x) * sx;
        const double top = (y + placed.box.y) * sy;
        if (c.kind == ControlKind::Rule) {
            QPen pen(Qt::black);
            // At least one pixel, so the rule stays visible on coarse devices: at 96 dpi 7
            // thousandths would be only 0.67.
            pen.setWidthF(std::max(1.0, kRuleWidth * sy));
            painter.setPen(pen);
            painter.drawLine(QPointF(left, top), QPointF(left + placed.box.width * sx, top));
            continue;
        }
        if (placed.lines.isEmpty() || c.kind == ControlKind::Frame)
            continue;
        painter.setPen(Qt::black);
        painter.setFont(QFont(report_font(c.font), device));
        const int spacing = line_spacing(c.font);
        const int base = ascent(c.font);
        if (placed.cut) {
            painter.save();
            // Cuts at the sides only: the clip reaches one line above the box and two below it, so
            // tall glyphs stay whole.
            painter.setClipRect(QRectF(left, top - spacing * sy, placed.box.width * sx,
                                       (placed.box.height + 3 * spacing) * sy));
        }
        for (qsizetype i = 0; i < placed.lines.size(); ++i) {
            const QString& line = placed.lines[i];
            int offset = 0;
            if (c.align & (Qt::AlignHCenter | Qt::AlignRight)) {
                // Negative when the text is wider than the box. A centred text 300 too wide starts
                // 150 left of the box and loses both ends to the clip.
                const int free = placed.box.width - text_width(line, c.font);
                offset = (c.align & Qt::AlignRight) ? free : free / 2;
            }
            // drawText() takes the baseline, hence the ascent added to the top of the line.
            painter.drawText(
                QPointF(left + offset * sx, top + (static_cast<int>(i) * spacing + base) * sy),
                line);
        }
        if (placed.cut)
            painter.restore();
    }
}

// An index outside the pages draws nothing. The painter's pen, font and clip are restored for the
// caller.
void ReportDocument::paint_page(QPainter& painter, int index) const {
    if (index < 0 || index >= page_count())
        return;
    painter.save();
    paint_band(painter, lay_out(m_definition.form, {}), m_definition.form.area.x,
               m_definition.form.area.y);
    paint_band(painter, m_header, m_definition.header.area.x, m_definition.header.area.y);
    // Header growth changes only the area's top, so the defined x holds for each line.
    const int x = m_definition.detail_area.x;
    for (const PlacedDetail& detail : m_pages[static_cast<std::size_t>(index)].details)
        paint_band(painter, detail.band, x, detail.y);
    paint_band(painter, footer(index + 1), m_definition.footer.area.x, m_definition.footer.area.y);
    painter.restore();
}

} // namespace cotejo::report
