/*
 * Lays out comparison reports in memory and checks where rows, controls and page breaks fall. Most
 * tests open a document, add detail rows and then look either at the computed page layout or at
 * what paint records when a page is drawn through a TextRecorder. Positions are in the report's
 * own units: a drawn x is the band's left edge, 250, plus the control's x, and a drawn y is the
 * top of the band plus the control's y. Other tests cover the time stamps, the choice of fonts and
 * the labels in the report definition.
 */
#include "ui/report/report_document.h"
#include "ui/report/report_output.h"
#include "ui/text/fonts.h"

#include "text_recorder.h"

#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace cotejo::report;

// Fixed stamps, so that no expectation depends on the clock or on the locale of the machine.
const ReportStamps kStamps{QStringLiteral("12/20/26"), QStringLiteral("3:05 PM")};

void open_plain(ReportDocument& doc, const QString& path1 = QStringLiteral("C:\\a\\uno.clw"),
                const QString& path2 = QStringLiteral("C:\\b\\dos.clw")) {
    doc.open(QStringLiteral("CLIENTES"), path1, path2);
    doc.set_stamps(kStamps);
}

// Both columns get the same short text, so no row wraps and each takes the plain height of 233.
// Numbering starts at CAMPO0 in each call, so the 40th row of one call is CAMPO39.
void add_rows(ReportDocument& doc, int n) {
    for (int i = 0; i < n; ++i)
        doc.print_detail(QStringLiteral(" "), QStringLiteral("CAMPO%1 LONG").arg(i),
                         QStringLiteral("CAMPO%1 LONG").arg(i));
}

// Index counts from 0, while the printed page number counts from 1. The painter is ended before
// the recorder is read, so drawing is finished by then.
Drawn paint(const ReportDocument& doc, int index) {
    TextRecorder recorder;
    QPainter painter(&recorder);
    doc.paint_page(painter, index);
    painter.end();
    return recorder.drawn;
}

// The detail area runs from 1192 to 10500. Thirty-nine rows end at 1192 + 39 * 233 = 10279; a
// fortieth would end at 10512, past the bottom, and so opens page two.
TEST(ReportPages, FortyUnwrappedRowsGiveThirtyNineAndOne) {
    ReportDocument doc;
    open_plain(doc);
    add_rows(doc, 40);
    ASSERT_EQ(doc.page_count(), 2);
    EXPECT_EQ(doc.pages()[0].details.size(), 39u);
    EXPECT_EQ(doc.pages()[1].details.size(), 1u);
    // Stacked from the top of the detail area, 233 apart.
    EXPECT_EQ(doc.pages()[0].details[0].y, 1192);
    EXPECT_EQ(doc.pages()[0].details[38].y, 1192 + 38 * 233);
    EXPECT_EQ(doc.pages()[1].details[0].y, 1192);
    EXPECT_EQ(doc.pages()[1].details[0].band.height, 233);

    for (int page = 0; page < 2; ++page) {
        const Drawn r = paint(doc, page);
        for (const char* text : {"Estructura Tabla :", "CLIENTES", "Archivo 1:", "Archivo 2:",
                                 "Dif", "tabla 1", "tabla 2", "Date:", "Time:"})
            EXPECT_TRUE(r.has(QString::fromLatin1(text))) << text << " on page " << page + 1;
        EXPECT_TRUE(r.has(page == 0 ? QStringLiteral("Page   1") : QStringLiteral("Page   2")));
        // The page number control stands at x 250 + 6950 in the footer band at y 10500 + 52.
        const auto at_page = r.texts_at_x(250 + 6950);
        ASSERT_EQ(at_page.size(), 1u);
        EXPECT_GT(at_page[0].at.y(), 10552);
        EXPECT_LT(at_page[0].at.y(), 10552 + 135);
    }
    // The last row must have moved to page two, and the row before it must not be repeated there.
    EXPECT_TRUE(paint(doc, 1).has(QStringLiteral("CAMPO39 LONG")));
    EXPECT_FALSE(paint(doc, 1).has(QStringLiteral("CAMPO38 LONG")));
}

// The other side of the page break: a page that is exactly full must not start an empty second
// one.
TEST(ReportPages, ThirtyNineRowsFitOnePage) {
    ReportDocument doc;
    open_plain(doc);
    add_rows(doc, 39);
    EXPECT_EQ(doc.page_count(), 1);
}

TEST(ReportPages, PageNumberField) {
    // "Page " and then the field: two blanks lead a one-digit number.
    EXPECT_EQ(page_text(1), QStringLiteral("Page   1"));
    EXPECT_EQ(page_text(42), QStringLiteral("Page  42"));
    EXPECT_EQ(page_text(999), QStringLiteral("Page 999"));
    // The number is padded to three places but not cut to them: 1000 widens the text instead of
    // losing a digit.
    EXPECT_EQ(page_text(1000), QStringLiteral("Page 1000"));
}

TEST(ReportPages, DetailControlsStandWhereTheLayoutPutsThem) {
    ReportDocument doc;
    open_plain(doc);
    doc.print_detail(QStringLiteral("*"), QStringLiteral("UNO LONG"), QStringLiteral("DOS SHORT"));
    const Drawn r = paint(doc, 0);
    ASSERT_EQ(r.texts_at_x(250 + 117).size(), 1u);
    EXPECT_EQ(r.texts_at_x(250 + 117)[0].text, QStringLiteral("*"));
    ASSERT_EQ(r.texts_at_x(250 + 392).size(), 2u); // "tabla 1" in the header, then the line
    EXPECT_EQ(r.texts_at_x(250 + 392)[1].text, QStringLiteral("UNO LONG"));
    // As in the first column, index 0 is the heading from the header band and index 1 is the
    // detail line, because the header is drawn first.
    EXPECT_EQ(r.texts_at_x(250 + 4167)[1].text, QStringLiteral("DOS SHORT"));
    const auto line = r.texts_at_x(250 + 4167)[1];
    // The recorded point must fall inside the text box, which starts 42 below the top of the
    // detail and is 158 high. Only this range is checked, as the exact height depends on the font
    // in use.
    EXPECT_GT(line.at.y(), 1192 + 42);
    EXPECT_LT(line.at.y(), 1192 + 42 + 158);
    // The rule across the top of the line, from x 117 to x 7842.
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(r.lines[0].x1(), 250 + 117);
    EXPECT_DOUBLE_EQ(r.lines[0].x2(), 250 + 7842);
    EXPECT_DOUBLE_EQ(r.lines[0].y1(), 1192 + 8);
}

TEST(ReportPages, WrappedLineMakesItsDetailTallerAndPushesTheRestDown) {
    ReportDocument doc;
    open_plain(doc);
    add_rows(doc, 2);
    // 5 + 145 = 150 characters without a blank, so the text can only be broken inside the word.
    const QString wide = QStringLiteral("CAMPO") + QString(145, QLatin1Char('X'));
    doc.print_detail(QStringLiteral("*"), wide, QStringLiteral("CORTO LONG"));
    doc.print_detail(QStringLiteral("*"), QStringLiteral("CORTO LONG"), wide);
    add_rows(doc, 36);

    const auto& details = doc.pages()[0].details;
    const auto& wrapped = details[2];
    const int spacing = doc.line_spacing(doc.definition().detail.controls[2].font);
    ASSERT_GE(wrapped.band.controls[2].lines.size(), 3u); // 150 characters in a 63-column box
    // Joining the pieces with nothing between them must give the text back, which shows that no
    // character is lost or repeated at a break.
    EXPECT_EQ(wrapped.band.controls[2].lines.join(QString()), wide);
    const int needed = static_cast<int>(wrapped.band.controls[2].lines.size()) * spacing;
    // A detail grows by what its text needs beyond the 158 of the box. With three lines at a
    // spacing of 90, for example, the text needs 270 and the detail becomes 233 + 270 - 158 = 345
    // high.
    EXPECT_EQ(wrapped.band.height, 233 + needed - 158);
    EXPECT_EQ(details[3].y, wrapped.y + wrapped.band.height);
    // The second wide row grows its line through the other column's box.
    EXPECT_EQ(details[3].band.height, wrapped.band.height);
    EXPECT_EQ(details[4].y, details[3].y + details[3].band.height);
    // The taller lines take room from the page: fewer than 39 fit.
    EXPECT_LT(details.size(), 39u);
    // The 2 + 2 + 36 = 40 rows still end on the second page; the taller rows only move the break
    // forward.
    EXPECT_EQ(doc.page_count(), 2);

    const Drawn r = paint(doc, 0);
    // In drawing order: the heading, the two plain rows, then the lines of the wrapped row.
    // Indexes 3 and 4 are therefore two neighbouring lines of the same text, one line spacing
    // apart.
    const auto column1 = r.texts_at_x(250 + 392);
    ASSERT_GE(column1.size(), 4u);
    EXPECT_NEAR(column1[4].at.y() - column1[3].at.y(), spacing, 1);
}

TEST(ReportPages, WrappingBreaksAtBlanks) {
    ReportDocument doc;
    const FontSpec font = doc.definition().detail.controls[2].font;
    // The whole text is 75 characters and cannot stand on one line of this box. The break must
    // come at the blank, although some of the B's would still fit behind it, and the blank itself
    // is dropped from the first line. The B's are too long for one line too, hence at least two
    // lines and not exactly two.
    const QString text = QStringLiteral("AAAA ") + QString(70, QLatin1Char('B'));
    const QStringList lines = doc.wrap(text, font, 3725);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("AAAA"));
}

// Each path box that outgrows its 192 pushes down what lies below it: the second path and its
// prompt move by the first growth, the column headings and the detail area by both. The bottom
// stays at 10500, so rows are lost. If each box grew by 200, the area would start at 1592 and its
// 8908 units would hold 38 rows instead of 39.
TEST(ReportPages, LongPathsWrapAndTheHeaderMakesRoom) {
    ReportDocument doc;
    const QString longPath = QStringLiteral("C:\\") + QString(196, QLatin1Char('p'));
    open_plain(doc, longPath, longPath);
    add_rows(doc, 40);
    const BandLayout& header = doc.header();
    const int spacing = doc.line_spacing(doc.definition().header.controls[3].font);
    const auto& box1 = header.controls[3];
    const auto& prompt2 = header.controls[4];
    const auto& box2 = header.controls[5];
    const auto& dif = header.controls[6];
    ASSERT_GE(box1.lines.size(), 2);
    const int growth1 = static_cast<int>(box1.lines.size()) * spacing - 192;
    const int growth2 = static_cast<int>(box2.lines.size()) * spacing - 192;
    EXPECT_EQ(prompt2.box.y, 517 + growth1);
    EXPECT_EQ(box2.box.y, 517 + growth1);
    EXPECT_EQ(dif.box.y, 758 + growth1 + growth2);
    EXPECT_EQ(header.height, 942 + growth1 + growth2);
    EXPECT_EQ(doc.detail_area().y, 1192 + growth1 + growth2);
    EXPECT_EQ(doc.detail_area().bottom(), 10500);
    EXPECT_EQ(doc.pages()[0].details[0].y, doc.detail_area().y);
    EXPECT_LT(doc.pages()[0].details.size(), 39u);
}

TEST(ReportPages, StampsAreTheSameOnEveryPage) {
    ReportDocument doc;
    open_plain(doc);
    add_rows(doc, 100);
    // 39 + 39 + 22 rows.
    ASSERT_EQ(doc.page_count(), 3);
    for (int page = 0; page < 3; ++page) {
        const Drawn r = paint(doc, page);
        const auto date = r.texts_at_x(250 + 490);
        const auto time = r.texts_at_x(250 + 1927);
        ASSERT_EQ(date.size(), 1u);
        ASSERT_EQ(time.size(), 1u);
        EXPECT_EQ(date[0].text, kStamps.date);
        EXPECT_EQ(time[0].text, kStamps.time);
        // The stamp has to replace the placeholder text, not be drawn along with it.
        EXPECT_FALSE(r.has(QStringLiteral("<-- Date Stamp -->")));
    }
}

TEST(ReportPages, StampsFollowTheLocaleShortFormats) {
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 41));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const ReportStamps stamps = stamps_at(moment, us);
    // The date is compared with what Qt gives for the locale, not with a literal, because locale
    // data differs between Qt versions.
    EXPECT_EQ(stamps.date, us.toString(moment.date(), QLocale::ShortFormat));
    // A one-digit hour is led by a blank where the locale asks for no zero.
    EXPECT_EQ(stamps.time, QStringLiteral(" 9:05 AM"));
    const ReportStamps spanish = stamps_at(moment, QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(spanish.time, QStringLiteral(" 9:05"));
    // A short format with seconds keeps hours and minutes only.
    EXPECT_EQ(stamps_at(moment, QLocale::c()).time, QStringLiteral("09:05"));
    EXPECT_EQ(short_time_format(QLocale::c()), QStringLiteral("HH:mm"));
}

TEST(ReportPages, TimeStampIsHoursSeparatorMinutesThenTheDesignator) {
    const QDate day(2026, 3, 7);
    struct Case {
        QLocale locale;
        QTime time;
        QString expected;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Noon and midnight both print as 12 on a twelve-hour clock, so only the designator tells them
    // apart. The Finnish and Canadian French rows show that the separator is taken from the
    // locale, be it a dot or an h with blanks. The Korean designator is asked from Qt, so the test
    // does not depend on its wording.
    const Case cases[] = {
        {us, QTime(21, 5), QStringLiteral(" 9:05 PM")},
        {us, QTime(12, 30), QStringLiteral("12:30 PM")},
        {us, QTime(0, 30), QStringLiteral("12:30 AM")},
        {QLocale(QLocale::Finnish, QLocale::Finland), QTime(9, 5), QStringLiteral(" 9.05")},
        {QLocale(QLocale::French, QLocale::Canada), QTime(9, 5), QStringLiteral("09 h 05")},
        {QLocale(QLocale::German, QLocale::Germany), QTime(21, 5), QStringLiteral("21:05")},
        // The designator follows the minutes even where the locale puts it first.
        {QLocale(QLocale::Korean, QLocale::SouthKorea), QTime(9, 5),
         QStringLiteral(" 9:05 ") + QLocale(QLocale::Korean, QLocale::SouthKorea).amText()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stamps_at(QDateTime(day, c.time), c.locale).time, c.expected)
            << c.locale.name().toStdString() << " " << c.time.toString().toStdString();
}

TEST(ReportPages, FontsAreTheReportsOwn) {
    ReportDocument doc;
    open_plain(doc);
    add_rows(doc, 1);
    const Drawn r = paint(doc, 0);
    const auto title = r.texts_at_x(250 + 83);
    ASSERT_FALSE(title.empty());
    EXPECT_DOUBLE_EQ(title[0].points, 12);
    EXPECT_DOUBLE_EQ(r.texts_at_x(250 + 392)[1].points, 7);
    EXPECT_DOUBLE_EQ(r.texts_at_x(250 + 6950)[0].points, 8);
    // Column text relies on equal character widths, so whatever font stands in for Lucida Console
    // must be fixed pitch as well.
    EXPECT_EQ(QFontInfo(report_font({"Lucida Console", 7})).fixedPitch(), true);
}

// Every font the report names has stand-ins, and each resolves to one of them, on the page as
// in the windows (both read the one table).
TEST(ReportPages, EveryNamedFontResolvesToOneOfItsStandIns) {
    const auto& table = cotejo::ui::font_stand_ins();
    const auto entry_of = [&](const QString& family) {
        return std::find_if(table.begin(), table.end(),
                            [&](const auto& e) { return e.family == family; });
    };
    const ReportDefinition& definition = resumen_report();
    // Rules and frames draw no text and are skipped; the font family of any other control must
    // have an entry in the table, or this fails with its name.
    for (const Band* band :
         {&definition.form, &definition.header, &definition.detail, &definition.footer}) {
        for (const Control& c : band->controls) {
            if (c.kind != ControlKind::Rule && c.kind != ControlKind::Frame) {
                EXPECT_NE(entry_of(QString::fromLatin1(c.font.family)), table.end())
                    << c.font.family;
            }
        }
    }
    for (const auto& entry : table) {
        // The temporary byte array lives until the end of this full expression, so the pointer
        // inside the font description stays valid while report_font and QFontInfo use it.
        const QString on_page =
            QFontInfo(report_font({entry.family.toLatin1().constData(), 8})).family();
        EXPECT_TRUE(entry.stand_ins.contains(on_page)) << entry.family.toStdString();
        // A plain QFont of the same name, as a window would ask for it, must end up at the same
        // family as the report font.
        EXPECT_EQ(QFontInfo(QFont(entry.family)).family(), on_page);
    }
}

TEST(ReportPages, DiscardDropsThePages) {
    ReportDocument doc;
    open_plain(doc);
    add_rows(doc, 50);
    doc.discard();
    EXPECT_EQ(doc.page_count(), 0);
    EXPECT_FALSE(doc.is_open());
    // Printing to a discarded document is ignored: it neither fails nor reopens the document.
    doc.print_detail(QStringLiteral(" "), QStringLiteral("A"), QStringLiteral("A"));
    EXPECT_EQ(doc.page_count(), 0);
}

TEST(ReportPages, TableNameIsCentredInItsBox) {
    ReportDocument doc;
    open_plain(doc);
    add_rows(doc, 1);
    const Drawn r = paint(doc, 0);
    const FontSpec title{"Microsoft Sans Serif", 12};
    // The width is measured with the document's own metrics, since the resolved font varies by
    // machine. A width of 717 would put the text at 250 + 1583 + (3717 - 717) / 2 = 3333.
    const int width = doc.text_width(QStringLiteral("CLIENTES"), title);
    int found = 0;
    for (const auto& t : r.texts) {
        if (t.text == QStringLiteral("CLIENTES")) {
            ++found;
            EXPECT_NEAR(t.at.x(), 250 + 1583 + (3717 - width) / 2, 1);
        }
    }
    // Without this the test would pass even if the name were never drawn, as the loop would have
    // checked nothing.
    EXPECT_GE(found, 1);
}

} // namespace

// Compares whole maps, so a missing control, an extra number or a changed label in these three
// bands fails. Two controls that share a number would leave only the later label. The form band is
// not walked.
TEST(ReportDefinition, ControlsCarryTheirLabels) {
    const ReportDefinition& report = resumen_report();
    std::map<int, std::string> labels;
    for (const Band* band : {&report.header, &report.detail, &report.footer})
        for (const Control& c : band->controls)
            labels[c.number] = c.label;
    const std::map<int, std::string> expected{
        {2, "?REPORTTITLE"},
        {3, "?HEADERTITLE:1"},
        {4, "?HEADERTITLE:3"},
        {5, "?HEADERTITLE:2"},
        {6, "?NOMBREARCHIVO1"},
        {7, "?REPORTTITLE:2"},
        {8, "?REPORTTITLE:3"},
        {9, "?NOMBREARCHIVO2"},
        {10, "?ARCHIVO_RESUMEN"},
        {12, "?LOC:TABLA2"},
        {13, "?LOC:DIFERENTES"},
        {14, "?LOC:TABLA1"},
        {15, "?LINE1"},
        {17, "?REPORTDATEPROMPT:2"},
        {18, "?REPORTDATESTAMP:2"},
        {19, "?REPORTTIMEPROMPT:2"},
        {20, "?REPORTTIMESTAMP:2"},
        {21, "?PAGECOUNT:2"},
    };
    EXPECT_EQ(labels, expected);
}
