/*
 * Drives the text viewer through a list box with keys, scroll bar, mouse and menu, and checks
 * which lines the page shows, which is selected and where the thumb stands. Most tests call the
 * fixture's open() with a text and a number of rows, move, and then compare the page with lines of
 * numbered text, whose content tells their line number. Others call set_up() and release() on a
 * list of their own, to check what the viewer borrows from the list and how a failed open is
 * reported. Menus and dialogs hold up the test while they are open, so timers started beforehand
 * operate them.
 */
#include "viewer_fixture.h"

#include "platform/shared_file.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace cotejo::ui;
using help_test::numbered_lines;
using help_test::ViewerTest;

namespace {

// Goto is the one move without a key: the test calls go_to() directly.
enum class Move { Up, Down, PageUp, PageDown, CtrlHome, CtrlEnd, Goto };

struct Step {
    Move move;
    int line = 0; // for Goto
};

// top and selected are the expected line numbers, counted from 1; lines is the length of the file
// and rows the height of the page.
struct MoveCase {
    const char* name;
    int lines;
    int rows;
    std::vector<Step> steps;
    int top;
    int selected;
};

void press(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(view, key, modifiers);
}

} // namespace

class ViewerMoves : public ViewerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ViewerMoves, PageAndSelectionFollowTheKeys) {
    const MoveCase& c = GetParam();
    const std::string text = numbered_lines(c.lines);
    // Must come before list and viewer are used, and each case opens its own text.
    open(text, c.rows);
    QWidget* view = list->view();
    for (const Step& step : c.steps) {
        switch (step.move) {
        case Move::Up:
            press(view, Qt::Key_Up);
            break;
        case Move::Down:
            press(view, Qt::Key_Down);
            break;
        case Move::PageUp:
            press(view, Qt::Key_PageUp);
            break;
        case Move::PageDown:
            press(view, Qt::Key_PageDown);
            break;
        case Move::CtrlHome:
            press(view, Qt::Key_Home, Qt::ControlModifier);
            break;
        case Move::CtrlEnd:
            press(view, Qt::Key_End, Qt::ControlModifier);
            break;
        case Move::Goto:
            viewer->go_to(step.line);
            break;
        }
    }
    EXPECT_EQ(viewer->top_line(), c.top);
    EXPECT_EQ(viewer->selected_line(), c.selected);
    // Rows count from 0 within the page, so the line at the top is row 0.
    EXPECT_EQ(list->selected_row(), c.selected - c.top);
    const int last = std::min(c.lines, c.top + c.rows - 1);
    EXPECT_EQ(shown(), lines(c.top, last));
    EXPECT_EQ(list->thumb(), thumb_for(text, "line " + std::to_string(c.selected) + "\r\n"));
}

using M = Move;
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerMoves,
    ::testing::Values(
        MoveCase{"first_page", 100, 10, {}, 1, 1},
        MoveCase{"down_within_the_page", 100, 10, {{M::Down}, {M::Down}, {M::Down}}, 1, 4},
        MoveCase{"down_on_the_bottom_row_scrolls_one_line", 100, 10,
                 std::vector<Step>(10, {M::Down}), 2, 11},
        MoveCase{"up_above_line_1_does_nothing", 100, 10, {{M::Up}}, 1, 1},
        MoveCase{"up_on_the_top_row_scrolls_one_line", 100, 10, {{M::Goto, 50}, {M::Up}}, 49, 49},
        MoveCase{"page_down_goes_to_the_bottom_row", 100, 10, {{M::PageDown}}, 1, 10},
        MoveCase{"page_down_on_the_bottom_row_scrolls_a_page",
                 100,
                 10,
                 {{M::PageDown}, {M::PageDown}},
                 11,
                 11},
        MoveCase{"page_down_near_the_end_shows_the_last_page",
                 100,
                 10,
                 {{M::Goto, 85}, {M::PageDown}, {M::PageDown}},
                 91,
                 95},
        MoveCase{
            "page_down_on_the_last_line_stays", 100, 10, {{M::CtrlEnd}, {M::PageDown}}, 91, 100},
        MoveCase{"page_up_goes_to_the_top_row",
                 100,
                 10,
                 {{M::Goto, 50}, {M::Down}, {M::Down}, {M::PageUp}},
                 50,
                 50},
        MoveCase{
            "page_up_on_the_top_row_scrolls_a_page", 100, 10, {{M::Goto, 50}, {M::PageUp}}, 40, 40},
        MoveCase{"page_up_stops_at_line_1", 100, 10, {{M::Goto, 5}, {M::PageUp}}, 1, 1},
        MoveCase{"ctrl_end_shows_the_last_page", 100, 10, {{M::CtrlEnd}}, 91, 100},
        MoveCase{"ctrl_end_then_ctrl_home", 100, 10, {{M::CtrlEnd}, {M::CtrlHome}}, 1, 1},
        MoveCase{
            "down_below_the_last_line_does_nothing", 100, 10, {{M::CtrlEnd}, {M::Down}}, 91, 100},
        MoveCase{"goto_selects_the_line", 100, 10, {{M::Goto, 42}}, 42, 42},
        MoveCase{"goto_near_the_end_shows_the_last_page", 100, 10, {{M::Goto, 95}}, 91, 95},
        MoveCase{"goto_99999_shows_the_last_page", 100, 10, {{M::Goto, 99999}}, 91, 91},
        MoveCase{"short_file_page_down_to_the_last_line", 3, 10, {{M::PageDown}}, 1, 3},
        MoveCase{"short_file_page_down_twice_stays", 3, 10, {{M::PageDown}, {M::PageDown}}, 1, 3},
        MoveCase{"short_file_down_stops_at_the_last_line", 3, 10, std::vector<Step>(5, {M::Down}),
                 1, 3},
        MoveCase{"short_file_ctrl_end", 3, 10, {{M::CtrlEnd}}, 1, 3},
        MoveCase{"short_file_goto_99999", 3, 10, {{M::Goto, 99999}}, 1, 1},
        MoveCase{"file_as_long_as_the_list", 10, 10, {{M::PageDown}, {M::PageDown}}, 1, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, IndexesOnlyWhatThePageNeeds) {
    open(numbered_lines(5000), 10);
    EXPECT_EQ(viewer->index()->count(), 10);
    EXPECT_FALSE(viewer->index()->complete());
    viewer->go_to(100);
    EXPECT_EQ(viewer->index()->count(), 109);
    press(list->view(), Qt::Key_Home, Qt::ControlModifier);
    // Going back to the top drops nothing: the index keeps the lines it has found.
    EXPECT_EQ(viewer->index()->count(), 109);
    EXPECT_EQ(viewer->page().size(), 10u); // only the page is held
    press(list->view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer->index()->count(), 5000);
    EXPECT_TRUE(viewer->index()->complete());
}

// Long enough for the index to read it in chunks on several threads.
TEST_F(ViewerTest, CtrlEndAndDragsOnALongFileShowTheLinesTheyShowOnAShortOne) {
    const int count = 1500000;
    const std::string text = numbered_lines(count);
    open(text, 10);
    // A drag is acted out in two steps, the bar's new value and then the release signal, which a
    // user's mouse would send.
    list->vertical_bar()->setValue(50);
    emit list->vertical_bar()->sliderReleased();
    const auto middle = static_cast<long>(text.size() / 2);
    // The LFs before a byte count the lines that ended before it, so one more is the line holding
    // it.
    const int middle_line =
        static_cast<int>(std::count(text.begin(), text.begin() + middle, '\n')) + 1;
    EXPECT_EQ(viewer->selected_line(), middle_line);
    EXPECT_EQ(viewer->index()->count(), middle_line + 9); // the page and no further
    EXPECT_EQ(shown(), lines(middle_line, middle_line + 9));

    press(list->view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer->index()->count(), count);
    EXPECT_TRUE(viewer->index()->complete());
    // The last page of 10 rows begins 9 lines before the last line.
    EXPECT_EQ(viewer->top_line(), count - 9);
    EXPECT_EQ(shown(), lines(count - 9, count));
    // The top line can stand in for the selected last one: they begin 126 bytes apart in almost 20
    // million, far less than one percent.
    EXPECT_EQ(list->thumb(), thumb_for(text, "line " + std::to_string(count - 9) + "\r\n"));
}

TEST_F(ViewerTest, EmptyFileShowsNothingAndNoMovementChangesThat) {
    open("", 10);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(list->thumb(), 0);
    for (auto key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
        press(list->view(), key);
        EXPECT_TRUE(shown().empty());
        // 0 means that no line is selected; the first line would be 1.
        EXPECT_EQ(viewer->selected_line(), 0);
    }
    press(list->view(), Qt::Key_End, Qt::ControlModifier);
    press(list->view(), Qt::Key_Home, Qt::ControlModifier);
    viewer->go_to(99999);
    // The thumb is set and the event handed over directly, so a drag reaches the viewer with no
    // line for it to find.
    list->set_thumb(50);
    viewer->take_event({ListEvent::ScrollDrag});
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(viewer->selected_line(), 0);
    EXPECT_EQ(list->thumb(), 100); // no line selected
}

TEST_F(ViewerTest, LinesAreCutAsTheLineReaderCutsThem) {
    // The first line loses its last 45 characters and they do not spill into a second row. A lone
    // LF ends no line, so "uno" and "dos" share a row, and "fin" counts although no CR LF follows
    // it.
    const std::string text =
        std::string(300, 'L') + "\r\n" + "a\tb\t\tc\r\n" + "uno\ndos\n\r\n" + "fin";
    open(text, 10);
    EXPECT_EQ(shown(), (std::vector<std::string>{std::string(255, 'L'), "a       b               c",
                                                 "uno\ndos\n", "fin"}));
}

TEST_F(ViewerTest, FileWithLfOnlyIsOneLine) {
    open("one\ntwo\nthree\n", 10);
    ASSERT_EQ(viewer->page().size(), 1u);
    // There is no second line to go to, so the selection stays.
    press(list->view(), Qt::Key_Down);
    EXPECT_EQ(viewer->selected_line(), 1);
    // The row shows all of it on one line: no byte may break the row into lines the list
    // cannot show.
    const QString row = list->model()->data(list->model()->index(0, 0), Qt::DisplayRole).toString();
    EXPECT_FALSE(row.contains(QChar('\n')) || row.contains(QChar('\r'))) << row.toStdString();
    EXPECT_TRUE(row.startsWith("one") && row.contains("two") && row.contains("three"))
        << row.toStdString();
}

TEST_F(ViewerTest, BytesShowAsWindows1252) {
    // The bytes 0x80, 0x93 and 0x94 are control codes in Latin-1 but a euro sign and curly quotes
    // in Windows-1252, so they tell the two apart. The literal breaks after \x93 because the "c"
    // of "cita" would be read as a further hex digit.
    open("\x80 a\xf1o \x93"
         "cita\x94\r\n",
         10);
    const QModelIndex first = list->model()->index(0, 0);
    EXPECT_EQ(list->model()->data(first, Qt::DisplayRole).toString(),
              QString::fromUtf8("\u20ac a\u00f1o \u201ccita\u201d"));
}

TEST_F(ViewerTest, ThumbDragGoesToTheLineHoldingThatPercentOfTheBytes) {
    const std::string text = numbered_lines(1000);
    open(text, 10);
    struct Drag {
        int percent;
        int line;
    };
    const std::size_t middle = text.size() / 2;
    const int middle_line =
        static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(middle), '\n')) +
        1;
    // 100 comes last because the checks after the loop look at the page it leaves. That percent is
    // the end of the file, past the last byte, and still selects the last line.
    for (Drag d : {Drag{50, middle_line}, Drag{0, 1}, Drag{100, 1000}}) {
        list->vertical_bar()->setValue(d.percent);
        emit list->vertical_bar()->sliderReleased();
        EXPECT_EQ(viewer->selected_line(), d.line) << d.percent;
    }
    EXPECT_EQ(viewer->top_line(), 991);
    EXPECT_EQ(list->thumb(), thumb_for(text, "line 1000\r\n"));
}

TEST_F(ViewerTest, DragToTheMiddleReadsNoFurtherThanItMust) {
    const std::string text = numbered_lines(200000);
    open(text, 10);
    list->vertical_bar()->setValue(50);
    emit list->vertical_bar()->sliderReleased();
    // Half the file has to be read to number the line in the middle; four buffers are allowed for
    // reading ahead and for fetching pages.
    EXPECT_LE(file.bytes_read(), text.size() / 2 + 4 * cotejo::LineReader::kBufferSize);
    EXPECT_FALSE(viewer->index()->complete());
}

TEST_F(ViewerTest, ScrollBarArrowsAndTrackMoveLikeTheKeys) {
    open(numbered_lines(100), 10);
    QScrollBar* bar = list->vertical_bar();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(viewer->selected_line(), 10);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(viewer->selected_line(), 11);
    EXPECT_EQ(viewer->top_line(), 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(viewer->selected_line(), 2);
    // The thumb shows the selection, not the step the bar would have taken.
    EXPECT_EQ(bar->value(), thumb_for(numbered_lines(100), "line 2\r\n"));
}

TEST_F(ViewerTest, ClickingARowMovesTheThumb) {
    const std::string text = numbered_lines(20);
    open(text, 10);
    m_window->show();
    // The row's rectangle and the click need a window that is really on the screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QTreeView* view = list->view();
    const QRect row = view->visualRect(list->model()->index(7, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, row.center().y()));
    EXPECT_EQ(viewer->selected_line(), 8);
    EXPECT_EQ(list->thumb(), thumb_for(text, "line 8\r\n"));
}

TEST_F(ViewerTest, PageFollowsTheRoomTheListHas) {
    open(numbered_lines(100), 10);
    viewer->go_to(30);
    // Takes away the height of exactly five rows, half of the page.
    list->resize(list->width(), list->height() - 5 * list->row_height());
    viewer->take_event({});
    EXPECT_EQ(viewer->rows(), 5);
    EXPECT_EQ(shown(), lines(30, 34));
    EXPECT_EQ(viewer->selected_line(), 30);
}

TEST_F(ViewerTest, MenuOffersMoveAndGotoButNotFindOrPrint) {
    open(numbered_lines(100), 10);
    QMenu* menu = viewer->menu();
    ASSERT_NE(menu, nullptr);
    const auto items = menu->actions();
    // The two separators are actions too and count among the six.
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0]->text(), "&Find");
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[1]->text(), "&Print");
    EXPECT_FALSE(items[1]->isEnabled());
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), "&Move");
    EXPECT_TRUE(items[3]->isEnabled());
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5]->text(), "&Goto");
    EXPECT_TRUE(items[5]->isEnabled());
    QStringList moves;
    for (QAction* a : items[3]->menu()->actions())
        moves << a->text();
    EXPECT_EQ(moves, (QStringList{"&Top", "Page &Up", "Page &Down", "Bottom"}));

    items[3]->menu()->actions()[3]->trigger();
    EXPECT_EQ(viewer->selected_line(), 100);
    items[3]->menu()->actions()[1]->trigger(); // page up: to the top row
    EXPECT_EQ(viewer->selected_line(), 91);
    items[3]->menu()->actions()[2]->trigger(); // page down: to the bottom row
    EXPECT_EQ(viewer->selected_line(), 100);
    items[3]->menu()->actions()[0]->trigger();
    EXPECT_EQ(viewer->selected_line(), 1);
}

TEST_F(ViewerTest, RightButtonOpensTheMenuWhereFindAndPrintCannotBeChosen) {
    open(numbered_lines(100), 10);
    bool seen = false;
    // The timer must be set before the click: the click does not return until the menu closes, so
    // closing it is left to this callback.
    QTimer::singleShot(50, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        seen = true;
        // "&Find" is disabled: its mnemonic does nothing and the menu stays open.
        QTest::keyClick(popup, Qt::Key_F);
        EXPECT_EQ(QApplication::activePopupWidget(), popup);
        popup->close();
    });
    QTest::mouseClick(list->view()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    // Without this, a menu that never opened could go unnoticed, as the checks on it run only in
    // the callback.
    EXPECT_TRUE(seen);
    EXPECT_EQ(viewer->selected_line(), 1);
}

TEST_F(ViewerTest, GotoFromTheMenu) {
    open(numbered_lines(100), 10);
    // Filled in while the dialog is open and compared after it has gone.
    struct Seen {
        QString title, prompt, go_tip, cancel_tip;
        int minimum = 0, maximum = 0;
    } seen;
    QTimer::singleShot(50, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // The mnemonic of "&Goto" picks the entry, which closes the menu and opens the dialog.
        QTest::keyClick(popup, Qt::Key_G);
    });
    auto drive_dialog = [&] {
        auto* dialog = qobject_cast<GotoDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen.title = dialog->windowTitle();
        seen.prompt = dialog->findChild<QLabel*>()->text();
        seen.minimum = dialog->spin_box()->minimum();
        seen.maximum = dialog->spin_box()->maximum();
        // Buttons are told apart by their text, so the test does not depend on their order.
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "&Go")
                seen.go_tip = button->toolTip();
            if (button->text() == "&Cancel")
                seen.cancel_tip = button->toolTip();
        }
        dialog->spin_box()->setValue(42);
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "&Go")
                button->click();
    };
    // Fires 100 ms after the menu step, as the dialog does not exist until Goto has been picked.
    QTimer::singleShot(150, drive_dialog);
    QTest::mouseClick(list->view()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    // Keeps events running and looks again for up to 2 seconds, so it does not matter whether the
    // move is done when the click returns.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->selected_line(), 42, 2000);
    EXPECT_EQ(viewer->top_line(), 42);
    EXPECT_EQ(seen.title, "Goto");
    EXPECT_EQ(seen.prompt, "&Line No:");
    EXPECT_EQ(seen.minimum, 1);
    EXPECT_EQ(seen.maximum, 99999);
    EXPECT_EQ(seen.go_tip, "Go to selected Line");
    EXPECT_EQ(seen.cancel_tip, "Cancel GoTo operation");
}

TEST_F(ViewerTest, GotoCancelledMovesNothing) {
    open(numbered_lines(100), 10);
    viewer->go_to(30);
    // Set before ask_goto(), which waits for the dialog to close. The value 77 is a line that
    // exists, so the line would change if Cancel let it through.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<GotoDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->spin_box()->setValue(77);
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "&Cancel")
                button->click();
    });
    viewer->ask_goto();
    EXPECT_EQ(viewer->selected_line(), 30);
    EXPECT_EQ(viewer->top_line(), 30);
}

TEST_F(ViewerTest, ReleaseGivesTheListItsOwnSettingsBackAndClosesTheFile) {
    ASSERT_TRUE(m_dir.isValid());
    const std::string path = m_dir.filePath("own.txt").toStdString();
    help_test::write_file(QString::fromStdString(path), numbered_lines(50));
    QWidget window;
    PagedListBox own(&window);
    ListTextModel own_rows;
    own.set_model(&own_rows);
    // The list gets a model, a header and scroll bars of its own before set_up(), so that
    // release() has settings to put back.
    ListColumnLayout defined{true, "Texto", 800, 3, 200};
    own.set_layout(defined);
    own.set_scroll_bars(true, true);
    own.resize(300, 200);

    // Declared after the list and its model, so it is destroyed before them.
    TextViewer v(&window);
    ASSERT_TRUE(v.set_up(file, file.A2_TEXTLINE, path, own, errors, TextViewer::NoOptions));
    // While active, the viewer has its own model in the list, hides the header and takes over the
    // alerts; the checks after release() undo these one by one.
    EXPECT_NE(own.model(), &own_rows);
    EXPECT_TRUE(own.view()->isHeaderHidden());
    EXPECT_TRUE(own.immediate());
    EXPECT_EQ(own.alerts().size(), 3u);
    EXPECT_EQ(own.model()->rowCount(), v.rows());

    v.release();
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(own.model(), &own_rows);
    EXPECT_FALSE(own.view()->isHeaderHidden());
    EXPECT_EQ(own.view()->header()->sectionSize(0), 800);
    EXPECT_EQ(own.model()->headerData(0, Qt::Horizontal).toString(), "Texto");
    EXPECT_FALSE(own.immediate());
    EXPECT_TRUE(own.alerts().empty());
}

TEST_F(ViewerTest, OpensSharedWhileAnotherOpenReadsAndWrites) {
    ASSERT_TRUE(m_dir.isValid());
    const std::string path = m_dir.filePath("held.txt").toStdString();
    help_test::write_file(QString::fromStdString(path), numbered_lines(5));
    // Stays open until the test ends, so the viewer's open happens while another one holds the
    // file.
    cotejo::platform::SharedFile holder;
    ASSERT_EQ(holder.open(path, 0x42), cotejo::platform::OpenStatus::Ok);
    QWidget window;
    PagedListBox box(&window);
    box.resize(300, 200);
    TextViewer v(&window);
    EXPECT_TRUE(v.set_up(file, file.A2_TEXTLINE, path, box, errors, TextViewer::NoOptions));
    EXPECT_EQ(v.page().size(), 5u);
    EXPECT_TRUE(presenter.shown.empty());
}

struct OpenFailure {
    const char* name;
    bool create;
    std::uint8_t holder_mode; // 0: nobody holds the file
    const char* error_text;
};

class ViewerOpenFails : public ViewerTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(ViewerOpenFails, ShowsTheFileLoadErrorAndAnswersFalse) {
    const OpenFailure& c = GetParam();
    ASSERT_TRUE(m_dir.isValid());
    const std::string path = m_dir.filePath("ayuda.txt").toStdString();
    cotejo::platform::SharedFile holder;
    // The file is written before it is held, since a holder may keep others from writing.
    if (c.create)
        help_test::write_file(QString::fromStdString(path), "text\r\n");
    if (c.holder_mode) {
        ASSERT_EQ(holder.open(path, c.holder_mode), cotejo::platform::OpenStatus::Ok);
    }
    QWidget window;
    PagedListBox box(&window);
    ListTextModel own_rows;
    box.set_model(&own_rows);
    TextViewer v(&window);
    EXPECT_FALSE(v.set_up(file, file.A2_TEXTLINE, path, box, errors, TextViewer::NoOptions));
    EXPECT_FALSE(v.active());
    // A failed open must leave the list as it was, because no release() follows to restore it.
    EXPECT_EQ(box.model(), &own_rows);
    // Exactly one message: the failure is reported once and not again on the way out.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].caption, "File Load Error");
    EXPECT_EQ(presenter.shown[0].text, path + " File Load Error.  Error: " + c.error_text + ".");
    EXPECT_EQ(presenter.shown[0].buttons, cotejo::MessageButtons::Ok);
}

// A file held by another open gives the same text as a refused access, whichever of the two modes
// holds it.
INSTANTIATE_TEST_SUITE_P(
    Opens, ViewerOpenFails,
    ::testing::Values(OpenFailure{"missing_file", false, 0, "File Not Found (2)"},
                      OpenFailure{"held_denying_all", true, 0x12, "Access Denied (5)"},
                      OpenFailure{"held_denying_read", true, 0x32, "Access Denied (5)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, LongLinesScrollSidewaysWithTheHorizontalBar) {
    open(std::string(250, 'w') + "\r\ncorta\r\n", 10);
    // The bar's range depends on the laid-out width, so the window has to be on the screen first.
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QScrollBar* bar = list->horizontal_bar();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_GT(bar->maximum(), 0);
    press(list->view(), Qt::Key_Right);
    EXPECT_GT(bar->value(), 0);
    // The list's bar and the view's own are two objects that must agree both ways: the key moves
    // the view and the bar follows, then setting the bar moves the view.
    EXPECT_EQ(list->view()->horizontalScrollBar()->value(), bar->value());
    bar->setValue(0);
    EXPECT_EQ(list->view()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(viewer->selected_line(), 1); // sideways moves leave the selection alone
}
