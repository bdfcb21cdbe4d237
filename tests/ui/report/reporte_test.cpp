/*
 * Runs the report window and its page preview through real Qt events. Running the report blocks
 * until the report and its preview are over, so a test sets its hooks beforehand: one observer
 * sees the report window open, another sees the preview, and a printer factory puts a PDF file in
 * the printer's place. The later fixture skips the report window and builds a preview directly
 * over a document of five pages. Page counts throughout rest on 39 detail rows to a page.
 */
#include "app/application.h"
#include "ui/procedures.h"
#include "ui/report/preview_window.h"
#include "ui/report/report_output.h"
#include "ui/report/reporte_window.h"

#include "pdf_tools.h"
#include "test_application.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace cotejo;
using namespace cotejo::ui;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// contains check in the caller. Latin-1 turns each byte into one character, which leaves line ends
// as they are on disk.
QString read_all(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The test application, whose folder holds RESUMEN and the settings file.
class ReporteTest : public ::testing::Test, public cotejo::ui::testing::TestApplication {
protected:
    void SetUp() override {
        app->globals.ARCHIVO_RESUMEN = "CLIENTES";
        app->globals.NOMBREARCHIVO1 = "C:\\viejo\\globales.clw";
        app->globals.NOMBREARCHIVO2 = "C:\\nuevo\\globales.clw";
    }
    // The hooks are static, and the tests' lambdas hold references to their own locals. A hook
    // left in place would be called by the next test with those locals gone.
    void TearDown() override {
        ThisWindow::set_open_observer({});
        ReporteWindow::set_preview_observer({});
        PreviewWindow::set_printer_factory({});
    }
    // Leaves the table closed and holding just the given number of rows, so that the procedure
    // under test has to open it itself. The two sides differ in the row at index 3 alone, by its
    // DIM(2); the remark after the exclamation mark on the first side is cut before the sides are
    // compared. With three rows or fewer no row differs.
    void fill(int rows) {
        SummaryFileObject& resumen = app->DICTIONARY().ACCESS_RESUMEN();
        // A failed ASSERT returns from fill, not from the test that called it.
        ASSERT_EQ(resumen.open(), 0);
        resumen.empty();
        for (int i = 0; i < rows; ++i) {
            const std::string line = "   CAMPO" + std::to_string(i) + "   LONG";
            resumen.record().TABLA1 = line + " ! nota";
            resumen.record().TABLA2 = (i == 3) ? line + ",DIM(2)" : line;
            resumen.append();
        }
        resumen.close();
    }
    void print_to_pdf(const QString& file) {
        // The name is captured by value, since the factory runs later, when something is printed.
        PreviewWindow::set_printer_factory([file] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            return printer;
        });
    }
    // Reads the file anew at each call, so the result is what had been written by then.
    QString settings() const { return read_all(dir.filePath(QStringLiteral("cotejotabs.INI"))); }
};

TEST_F(ReporteTest, GeneratesThePagesThenPreviewsThem) {
    // 100 rows at 39 to a page make pages of 39, 39 and 22 rows, which is the 3 expected below.
    fill(100);
    QString procedure;
    QSize size;
    QSize expected;
    QString title;
    QString tooltip;
    // Taken while the window is open: once run has returned, the procedure name is blank again.
    ThisWindow::set_open_observer([&](ThisWindow& w) {
        procedure = QString::fromStdString(app->GLOBALERRORS().procedure_name());
        size = w.window()->size();
        expected = w.units().to_pixels(142, 59);
        title = w.window()->windowTitle();
        tooltip = w.control(ReporteWindow::PROGRESS_CANCEL)->toolTip();
    });
    int pages = -1;
    bool progress_hidden = false;
    ReporteWindow::set_preview_observer([&](PreviewWindow& preview) {
        pages = preview.page_count();
        progress_hidden = !active_procedure_window()->isVisible();
        // The zero timer makes leave run from the event loop, after the observer has returned, and
        // not in the middle of the preview's opening.
        QTimer::singleShot(0, &preview, [&preview] { preview.leave(); });
    });
    ReporteWindow window(*app);
    EXPECT_EQ(window.run(), kRequestCompleted);

    EXPECT_EQ(app->codes.GLOBALRESPONSE, kRequestCompleted);
    EXPECT_EQ(procedure, QStringLiteral("reporte"));
    EXPECT_EQ(app->GLOBALERRORS().procedure_name(), "");
    EXPECT_EQ(title, QStringLiteral("Report resumen"));
    EXPECT_EQ(size, expected);
    EXPECT_EQ(tooltip, QStringLiteral("Cancel Report"));
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(progress_hidden);
    // The progress values belong to the window object, which outlives run, so they can still be
    // read here.
    EXPECT_EQ(window.PROGRESS_THERMOMETER_value(), 100);
    EXPECT_EQ(window.PROGRESS_PCTTEXT_text(), QStringLiteral("100% Complete"));
    EXPECT_EQ(window.run_state().rows_done(), 100);
    EXPECT_EQ(window.document().page_count(), 0); // discarded when the preview closed
    // A count of 0 means that each open of the table was matched by a close.
    EXPECT_EQ(app->DICTIONARY().ACCESS_RESUMEN().open_count(), 0);
    EXPECT_TRUE(presenter.shown.empty());
    const QString ini = settings();
    EXPECT_TRUE(ini.contains(QStringLiteral("[reporte]"))) << ini.toStdString();
    // The bytes are read without translation, so either line ending has to be accepted.
    EXPECT_TRUE(ini.contains(QStringLiteral("[_PreviewWindow_]\r\nMaximize=Yes")) ||
                ini.contains(QStringLiteral("[_PreviewWindow_]\nMaximize=Yes")))
        << ini.toStdString();
}

TEST_F(ReporteTest, PrintingFromThePreviewSendsEveryPage) {
    fill(100);
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    print_to_pdf(out);
    ReporteWindow::set_preview_observer([](PreviewWindow& preview) {
        // Nothing calls leave here. A print that succeeds ends the preview, and that is what lets
        // REPORTE return.
        QTimer::singleShot(0, &preview, [&preview] { preview.print_all(); });
    });
    REPORTE(*app);
    EXPECT_EQ(app->codes.GLOBALRESPONSE, kRequestCompleted);
    EXPECT_EQ(pdf_pages(out), 3);
}

TEST_F(ReporteTest, NoRecordsShowsTheMessageAndClosesAtTheNextTimerEvent) {
    fill(0);
    bool previewed = false;
    ReporteWindow::set_preview_observer([&](PreviewWindow& p) {
        previewed = true;
        p.leave();
    });
    ReporteWindow window(*app);
    EXPECT_EQ(window.run(), kRequestCancelled);
    EXPECT_EQ(app->codes.GLOBALRESPONSE, kRequestCancelled);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].caption, "No Records");
    EXPECT_EQ(presenter.shown[0].text, "There are no records available to process.");
    EXPECT_EQ(presenter.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(presenter.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(previewed);
    // The procedure name has to be taken off on this early way out as well, or later errors would
    // be reported under it.
    EXPECT_EQ(app->GLOBALERRORS().procedure_name(), "");
    EXPECT_TRUE(settings().contains(QStringLiteral("[reporte]")));
}

TEST_F(ReporteTest, NoRecordsWindowStaysOpenUntilTheMessageIsAnswered) {
    fill(0);
    bool open_after_reading = false;
    presenter.while_shown = [&] {
        // Several timer periods pass while the message is up.
        QEventLoop reading;
        // The presenter calls while_shown from within show. For 400 ms this nested loop delivers
        // the timer events of the window underneath, while the report's code still waits for show
        // to return.
        QTimer::singleShot(400, &reading, &QEventLoop::quit);
        reading.exec();
        QWidget* progress = active_procedure_window();
        // The pointer is tested first because there may be no procedure window left if it closed
        // too early.
        open_after_reading = progress && progress->isVisible();
    };
    ReporteWindow window(*app);
    EXPECT_EQ(window.run(), kRequestCancelled);
    EXPECT_TRUE(open_after_reading);
    // A timer event handled during the wait must not bring up the message a second time.
    EXPECT_EQ(presenter.shown.size(), 1u);
}

TEST_F(ReporteTest, CancelDiscardsThePagesAndPreviewsNothing) {
    // Enough rows for many batches, so that Cancel can fall between two of them. With a few rows
    // the run could be over before the 5 ms poll first looks.
    fill(30000);
    bool previewed = false;
    std::int64_t done_at_cancel = -1;
    ReporteWindow::set_preview_observer([&](PreviewWindow& p) {
        previewed = true;
        p.leave();
    });
    // The observer is set before the window exists, so it reaches the window through this pointer,
    // which is filled in just before run.
    ReporteWindow* running = nullptr;
    ThisWindow::set_open_observer([&](ThisWindow& w) {
        // Between two batches, as the user would: once the first batch is done.
        auto* poll = new QTimer(w.window());
        QObject::connect(poll, &QTimer::timeout, w.window(), [&w, &done_at_cancel, &running, poll] {
            if (running->run_state().rows_done() == 0)
                return;
            // Stopped before the press, so that a later timeout cannot press Cancel again.
            poll->stop();
            // Noted before the press, so that the count after run shows whether another batch
            // slipped in.
            done_at_cancel = running->run_state().rows_done();
            w.press(ReporteWindow::PROGRESS_CANCEL);
        });
        poll->start(5);
    });
    ReporteWindow window(*app);
    running = &window;
    EXPECT_EQ(window.run(), kRequestCancelled);
    EXPECT_EQ(app->codes.GLOBALRESPONSE, kRequestCancelled);
    EXPECT_FALSE(previewed);
    EXPECT_GT(done_at_cancel, 0);
    EXPECT_LT(done_at_cancel, 30000);
    EXPECT_EQ(window.run_state().rows_done(), done_at_cancel); // no batch after Cancel
    EXPECT_EQ(window.document().page_count(), 0);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(ReporteTest, ProgressTextFollowsThePercentage) {
    fill(200);
    std::vector<QString> seen;
    ReporteWindow* running = nullptr;
    ThisWindow::set_open_observer(
        [&](ThisWindow&) { seen.push_back(running->PROGRESS_PCTTEXT_text()); });
    ReporteWindow::set_preview_observer(
        [](PreviewWindow& p) { QTimer::singleShot(0, &p, [&p] { p.leave(); }); });
    ReporteWindow window(*app);
    running = &window;
    window.run();
    // One entry, because the preview is a dialog of its own and does not pass through this
    // observer.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], QString()); // blank until the first row is done
    EXPECT_EQ(window.PROGRESS_PCTTEXT_text(), QStringLiteral("100% Complete"));
}

// The preview on its own, over a report of 5 pages.
class PreviewTest : public ReporteTest {
protected:
    void SetUp() override {
        // Google Test calls just the most derived SetUp, so the base one has to be called by hand.
        ReporteTest::SetUp();
        report::open_report(document, "CLIENTES", "a.clw", "b.clw",
                            {QStringLiteral("d"), QStringLiteral("t")});
        // 39 * 4 + 1 is 157 rows: four full pages and a single row on the fifth.
        for (int i = 0; i < 39 * 4 + 1; ++i)
            document.print_detail(QStringLiteral(" "), QStringLiteral("A"), QStringLiteral("A"));
        ASSERT_EQ(document.page_count(), 5);
        preview = std::make_unique<PreviewWindow>(*app, document, nullptr);
        preview->resize(1000, 800);
        preview->show();
        // Delivers the pending show and resize events, so that the viewport has its real size when
        // a test measures it.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The preview goes before the application and the document it was built on.
        preview.reset();
        ReporteTest::TearDown();
    }
    // The first page inside the viewport's width, short of it by no more than the gaps.
    void expect_page_fills_the_width() const {
        const int viewport = preview->findChild<QScrollArea*>()->viewport()->width();
        EXPECT_LE(preview->grid()->page_rect(0).right(), viewport);
        EXPECT_GT(preview->grid()->page_rect(0).width(), viewport - 3 * PageGrid::kGap);
    }
    // Declared before the preview, so that it is destroyed after it.
    report::ReportDocument document;
    std::unique_ptr<PreviewWindow> preview;
};

TEST_F(PreviewTest, FirstShowFitsThePageToTheWidth) {
    // Shown at its final size, with no later resize: the first view already fits.
    EXPECT_EQ(preview->zoom_mode(), PreviewWindow::ZoomMode::PageWidth);
    expect_page_fills_the_width();
}

TEST_F(PreviewTest, PagesForwardBackAndByNumber) {
    EXPECT_EQ(preview->current_page(), 1);
    preview->next_page();
    EXPECT_EQ(preview->current_page(), 2);
    preview->go_to_page(5);
    EXPECT_EQ(preview->current_page(), 5);
    // On the last page next_page changes nothing, and below a number past the end, 99, lands on
    // the last page.
    preview->next_page();
    EXPECT_EQ(preview->current_page(), 5);
    preview->previous_page();
    EXPECT_EQ(preview->current_page(), 4);
    preview->go_to_page(99);
    EXPECT_EQ(preview->current_page(), 5);
    // Typing a page number into the toolbar moves there.
    auto* page = preview->findChild<QSpinBox*>(QStringLiteral("page"));
    ASSERT_NE(page, nullptr);
    // setValue raises the same valueChanged signal as typing a number does.
    page->setValue(2);
    EXPECT_EQ(preview->current_page(), 2);
}

TEST_F(PreviewTest, SeveralPagesAcrossAndDown) {
    preview->set_pages_shown(2, 2);
    preview->zoom_tile();
    QApplication::processEvents();
    EXPECT_EQ(preview->pages_across(), 2);
    EXPECT_EQ(preview->pages_down(), 2);
    // page_rect counts pages from 0, while current_page counts from 1. Pages fill a row first:
    // page 2 lies to the right of page 1, and page 3 starts the second row.
    const QRect second = preview->grid()->page_rect(1);
    const QRect third = preview->grid()->page_rect(2);
    EXPECT_GT(second.left(), preview->grid()->page_rect(0).right());
    EXPECT_GT(third.top(), preview->grid()->page_rect(0).bottom());
    preview->next_page();
    EXPECT_EQ(preview->current_page(), 5); // moves by the four pages on show
    preview->previous_page();
    EXPECT_EQ(preview->current_page(), 1);
}

TEST_F(PreviewTest, PreviousAndNextAreDisabledAtTheEnds) {
    // What matters is which pages are on show, not just the current one. With 2 by 2 from page 2,
    // pages 2 to 5 are visible, so next is off although the current page is not the last, and
    // previous is on because page 1 is out of sight.
    struct Case {
        int across, down, page;
        bool previous, next;
    };
    // 5 pages: moving by one page, then by four pages on show.
    for (const Case c :
         {Case{1, 1, 1, false, true}, Case{1, 1, 3, true, true}, Case{1, 1, 5, true, false},
          Case{2, 2, 1, false, true}, Case{2, 2, 2, true, false}, Case{2, 2, 5, true, false}}) {
        preview->set_pages_shown(c.across, c.down);
        preview->go_to_page(c.page);
        SCOPED_TRACE(::testing::Message() << c.across << "x" << c.down << " page " << c.page);
        EXPECT_EQ(preview->previous_action()->isEnabled(), c.previous);
        EXPECT_EQ(preview->next_action()->isEnabled(), c.next);
    }
}

TEST_F(PreviewTest, OnePageReportCanGoNeitherWay) {
    report::ReportDocument one;
    report::open_report(one, "CLIENTES", "a.clw", "b.clw",
                        {QStringLiteral("d"), QStringLiteral("t")});
    one.print_detail(QStringLiteral(" "), QStringLiteral("A"), QStringLiteral("A"));
    ASSERT_EQ(one.page_count(), 1);
    // This window is never shown, so the two actions have to be right as soon as it is
    // constructed.
    PreviewWindow single(*app, one, nullptr);
    EXPECT_FALSE(single.previous_action()->isEnabled());
    EXPECT_FALSE(single.next_action()->isEnabled());
}

TEST_F(PreviewTest, ZoomModes) {
    preview->zoom_percent(100);
    // 100% draws one inch of paper as one logical inch of the screen.
    EXPECT_EQ(preview->zoom_dpi(), preview->logicalDpiX());
    preview->zoom_percent(200);
    EXPECT_EQ(preview->zoom_dpi(), 2 * preview->logicalDpiX());
    auto* zoom = preview->findChild<QComboBox*>(QStringLiteral("zoom"));
    ASSERT_NE(zoom, nullptr);
    QStringList items;
    for (int i = 0; i < zoom->count(); ++i)
        items << zoom->itemText(i);
    EXPECT_EQ(items, (QStringList{"Tile", "Page Width", "50%", "75%", "100%", "200%", "300%"}));
    zoom->setEditText(QStringLiteral("150"));
    // setEditText does not raise returnPressed, so the signal is sent by hand to stand for the
    // Return key.
    emit zoom->lineEdit()->returnPressed();
    EXPECT_EQ(preview->zoom_mode(), PreviewWindow::ZoomMode::Percent);
    // Whole-number arithmetic: at 96 dpi this is 150 * 96 / 100 = 144.
    EXPECT_EQ(preview->zoom_dpi(), 150 * preview->logicalDpiX() / 100);
    preview->zoom_page_width();
    expect_page_fills_the_width();
    preview->zoom_tile();
    // Tile has to fit the whole grid, so here the height is checked, where page width looked at
    // the width.
    EXPECT_LE(preview->grid()->sizeHint().height(),
              preview->findChild<QScrollArea*>()->viewport()->height());
}

TEST_F(PreviewTest, PaintsOnlyThePagesOnShow) {
    preview->zoom_percent(100);
    // Showing the window in SetUp may have painted pages already, so the test counts from here.
    const int before = preview->grid()->pages_painted();
    // repaint draws at once and not through the event queue, so the counter can be read on the
    // next line.
    preview->grid()->repaint();
    EXPECT_EQ(preview->grid()->pages_painted() - before, 1); // page 1 of 5
    preview->grid()->repaint();
    EXPECT_EQ(preview->grid()->pages_painted() - before, 1); // kept, not painted again
    preview->go_to_page(4);
    preview->grid()->repaint();
    EXPECT_EQ(preview->grid()->pages_painted() - before, 2);
}

TEST_F(PreviewTest, SaveIsShownDisabledAndThereIsNoMail) {
    ASSERT_NE(preview->save_action(), nullptr);
    EXPECT_FALSE(preview->save_action()->isEnabled());
    for (QAction* action : preview->toolbar()->actions())
        EXPECT_FALSE(action->text().contains(QStringLiteral("mail"), Qt::CaseInsensitive));
}

TEST_F(PreviewTest, PrintsTheCurrentPageAlone) {
    const QString out = dir.filePath(QStringLiteral("current.pdf"));
    print_to_pdf(out);
    preview->go_to_page(3);
    EXPECT_TRUE(preview->print_current_page());
    EXPECT_EQ(pdf_pages(out), 1);
    EXPECT_TRUE(preview->printed());
    EXPECT_FALSE(preview->isVisible()); // printing ends the preview
}

TEST_F(PreviewTest, PrintsTheChosenPagesAndKeepsTheDialogsPlacement) {
    const QString out = dir.filePath(QStringLiteral("chosen.pdf"));
    print_to_pdf(out);
    // print_chosen_pages blocks in its dialog. The answer is therefore queued first and is given
    // from the dialog's own event loop.
    QTimer::singleShot(50, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->findChild<QLineEdit*>(QStringLiteral("pages"))->setText(QStringLiteral("1,3-4"));
        static_cast<QDialog*>(modal)->accept();
    });
    EXPECT_TRUE(preview->print_chosen_pages());
    // "1,3-4" stands for pages 1, 3 and 4.
    EXPECT_EQ(pdf_pages(out), 3);
    EXPECT_TRUE(settings().contains(QStringLiteral("[_PreviewAskPagesWindow_]")));
}

TEST_F(PreviewTest, CancelledPageChoicePrintsNothing) {
    const QString out = dir.filePath(QStringLiteral("none.pdf"));
    print_to_pdf(out);
    QTimer::singleShot(50,
                       [] { static_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    EXPECT_FALSE(preview->print_chosen_pages());
    // A PDF printer creates its file when printing begins, so no file means that printing never
    // began.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(PreviewTest, PrinterFailureIsShownAndThePreviewStays) {
    // The folders do not exist, so the printer cannot create its file and fails to start.
    print_to_pdf(dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
    EXPECT_FALSE(preview->print_all());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].caption, "Print Error");
    // The message has to name the file that could not be written.
    EXPECT_NE(presenter.shown[0].text.find("out.pdf"), std::string::npos);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->printed());
}

TEST_F(PreviewTest, NoPrinterIsShown) {
    // What Qt gives when the system has no print service: a PDF printer without a file.
    PreviewWindow::set_printer_factory([] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        return printer;
    });
    EXPECT_FALSE(preview->print_current_page());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].caption, "Print Error");
    EXPECT_EQ(presenter.shown[0].text, "There is no printer to print the report on.");
    EXPECT_TRUE(preview->isVisible());
}

TEST(PageList, ParsesRangesAndRefusesWhatIsNotAPage) {
    EXPECT_EQ(parse_page_list(QStringLiteral("1,3-4"), 5), (std::vector<int>{1, 3, 4}));
    // Blanks around numbers are ignored, and page 2, named twice, comes out once.
    EXPECT_EQ(parse_page_list(QStringLiteral(" 2 , 2-3 "), 5), (std::vector<int>{2, 3}));
    // Pages run from 1 to the given last page, here 5. Numbers outside that, a range running
    // backwards, letters and an empty text refuse the whole list.
    EXPECT_FALSE(parse_page_list(QStringLiteral("0"), 5));
    EXPECT_FALSE(parse_page_list(QStringLiteral("6"), 5));
    EXPECT_FALSE(parse_page_list(QStringLiteral("4-2"), 5));
    EXPECT_FALSE(parse_page_list(QStringLiteral("a"), 5));
    EXPECT_FALSE(parse_page_list(QString(), 5));
}

} // namespace
