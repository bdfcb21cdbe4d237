/*
 * Opens the help window through the test harness and checks it twice: from inside, in a callback
 * that runs while the window is up, and again once AYUDA has returned. The callback ends the
 * window by pressing control 2 or the default button, and the checks after run() then look at the
 * files, the messages and the open count left behind. Application, folder and message presenter
 * live in one harness per test. The last test needs no window and reads the help text file byte by
 * byte.
 */
#include "app/application.h"
#include "app/message_presenter.h"
#include "platform/storage_error.h"
#include "ui/framework/window_procedure.h"
#include "ui/help/ayuda.h"
#include "ui/help/paged_list_box.h"
#include "ui/procedures.h"
#include "window_harness.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace cotejo;
using namespace cotejo::ui;

namespace {

// A file that cannot be opened reads as empty, so a contains() check on it simply fails; a test
// that needs the text has to rule out empty first.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs AYUDA in an empty current folder; `look` sees the window once it is open and must
// close it.
class AyudaTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a valid
    // folder.
    void SetUp() override { ASSERT_TRUE(h.dir.isValid()); }

    // The callback is registered under the window's name before AYUDA starts, since AYUDA returns
    // only when the window is done. m_looks goes up before look runs, so a test can tell a window
    // that passed its checks from one that never opened.
    void run(std::function<void(ThisWindow&)> look, AsciiFile::Opener opener = {}) {
        h.on_open["Ayuda"] = [this, look](ThisWindow& window) {
            ++m_looks;
            look(window);
        };
        AYUDA(*h.app, std::move(opener));
    }

    // Control 1 is the list; control 2, which the tests press to end the window, is the Salir
    // button.
    static PagedListBox* list_of(ThisWindow& window) { return window.control_as<PagedListBox>(1); }

    static QString row_text(PagedListBox* list, int row) {
        return list->model()->data(list->model()->index(row, 0), Qt::DisplayRole).toString();
    }

    QString path(const char* name) const { return h.dir.filePath(QString::fromLatin1(name)); }

    cotejo::ui::testing::Harness h;
    int m_looks = 0;
};

} // namespace

TEST_F(AyudaTest, MissingHelpFileIsCreatedEmptyAndLeftBehind) {
    ASSERT_FALSE(QFile::exists(path("ayuda.txt")));
    run([&](ThisWindow& window) {
        EXPECT_EQ(window.window()->windowTitle(), "Ayuda");
        EXPECT_EQ(list_of(window)->model()->rowCount(), 0);
        // Has to be read while the window is up: after AYUDA returns the name is blank again.
        EXPECT_EQ(h.app->GLOBALERRORS().procedure_name(), "Ayuda");
        window.press(2);
    });
    EXPECT_EQ(m_looks, 1);
    ASSERT_TRUE(QFile::exists(path("ayuda.txt")));
    EXPECT_EQ(QFileInfo(path("ayuda.txt")).size(), 0);
    EXPECT_TRUE(h.presenter.shown.empty());
    // Zero means that the opens were matched by closes.
    EXPECT_EQ(h.app->DICTIONARY().ACCESS_AYUDA().open_count(), 0);
    EXPECT_TRUE(h.app->GLOBALERRORS().procedure_name().find_first_not_of(' ') == std::string::npos);
    EXPECT_TRUE(read_all(path("cotejotabs.INI")).contains("[Ayuda]"));
}

TEST_F(AyudaTest, ShowsTheHelpTextWhileTheGlobalFileHoldsIt) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(COTEJO_HELP_TEXT), path("ayuda.txt")));
    // Splitting at LF leaves the CR in place, which is why the first line is trimmed before it is
    // compared.
    const QList<QByteArray> file_lines = read_all(path("ayuda.txt")).split('\n');
    run([&](ThisWindow& window) {
        PagedListBox* list = list_of(window);
        ASSERT_NE(list, nullptr);
        // Expected sizes are converted with the window's own units, so the test states layout
        // figures and not fixed pixels.
        EXPECT_EQ(window.window()->size(), window.units().to_pixels(386, 224));
        EXPECT_EQ(list->geometry(), window.units().to_pixels(14, 8, 359, 180));
        EXPECT_EQ(window.focused_control(), 1);
        EXPECT_EQ(h.app->DICTIONARY().ACCESS_AYUDA().open_count(), 1);
        auto* salir = window.control_as<QPushButton>(2);
        ASSERT_NE(salir, nullptr);
        EXPECT_EQ(salir->text(), "Salir");
        EXPECT_TRUE(salir->isDefault());
        EXPECT_EQ(salir->geometry(), window.units().to_pixels(254, 201, 65, 14));

        EXPECT_GT(list->model()->rowCount(), 10);
        EXPECT_EQ(row_text(list, 0), QString::fromLatin1(file_lines[0]).trimmed());
        // The move comes before the row count is taken, because the model holds a page of the file
        // and the move may change it.
        QTest::keyClick(list->view(), Qt::Key_End, Qt::ControlModifier);
        const int rows = list->model()->rowCount();
        EXPECT_EQ(list->selected_row(), rows - 1);
        EXPECT_EQ(list->thumb(), 99);
        QTest::keyClick(list->view(), Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(list->selected_row(), 0);
        EXPECT_EQ(list->thumb(), 0);
        // The key goes to the list, which does not keep it, and this is what ends the window here:
        // the test makes no press(2) call.
        QTest::keyClick(list->view(), Qt::Key_Return); // the default button
    });
    EXPECT_EQ(m_looks, 1);
    EXPECT_TRUE(h.presenter.shown.empty());
    EXPECT_EQ(h.app->DICTIONARY().ACCESS_AYUDA().open_count(), 0);
}

TEST_F(AyudaTest, EscapeDoesNotCloseTheWindow) {
    bool still_open = false;
    run([&](ThisWindow& window) {
        QTest::keyClick(list_of(window)->view(), Qt::Key_Escape);
        // Lets a close that the key might have queued take effect before visibility is read.
        QApplication::processEvents();
        still_open = window.window()->isVisible();
        window.press(2);
    });
    EXPECT_TRUE(still_open);
}

TEST_F(AyudaTest, ViewerOpenFailingShowsEntry23AndClosesAtOnce) {
    // Sets the last error as well as the status, because the message shown must name the error and
    // its number.
    auto refuse = [](platform::SharedFile&, const std::string&, std::uint8_t) {
        platform::set_last_error(platform::error_no::AccessDenied);
        return platform::OpenStatus::AccessDenied;
    };
    // The callback still closes the window, so the test would end even if the window did open.
    run([&](ThisWindow& window) { window.press(2); }, refuse);
    EXPECT_EQ(m_looks, 0); // no event was handled
    ASSERT_EQ(h.presenter.shown.size(), 1u);
    EXPECT_EQ(h.presenter.shown[0].caption, "File Load Error");
    EXPECT_EQ(h.presenter.shown[0].text, "ayuda.txt File Load Error.  Error: Access Denied (5).");
    EXPECT_EQ(h.app->DICTIONARY().ACCESS_AYUDA().open_count(), 0);
    EXPECT_TRUE(h.app->GLOBALERRORS().procedure_name().find_first_not_of(' ') == std::string::npos);
    // The refusing opener creates nothing, so the file must come from a step other than the
    // viewer's open.
    EXPECT_TRUE(QFile::exists(path("ayuda.txt")));
    EXPECT_TRUE(read_all(path("cotejotabs.INI")).contains("[Ayuda]"));
}

TEST_F(AyudaTest, PlacementComesFromTheSectionAyuda) {
    {
        // The inner block ends this object's life, which flushes and closes the file before AYUDA
        // reads it.
        QFile ini(path("cotejotabs.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Ayuda]\r\nMaximize=No\r\nMinimize=No\r\nXPos=40\r\nYPos=30\r\n");
    }
    QPoint position;
    QPoint expected;
    run([&](ThisWindow& window) {
        position = window.window()->pos();
        expected = QPoint(window.units().to_pixels_x(40), window.units().to_pixels_y(30));
        // A second position, different from the one in the file, shows that the place is written
        // back: 60 and 50 units must survive the trip to pixels and back exactly.
        window.window()->move(window.units().to_pixels_x(60), window.units().to_pixels_y(50));
        window.press(2);
    });
    EXPECT_EQ(position, expected);
    const QByteArray ini = read_all(path("cotejotabs.INI"));
    EXPECT_TRUE(ini.contains("XPos=60\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("YPos=50\r\n")) << ini.constData();
    EXPECT_FALSE(ini.contains("Width="));
}

// The help text as the window shows it: CR LF lines under 100 characters, Windows-1252, and
// no columns laid out with runs of blanks, which the window's proportional font cannot keep.
TEST(HelpText, PlainLinesTheWindowShowsAsWritten) {
    const QByteArray text = read_all(QStringLiteral(COTEJO_HELP_TEXT));
    ASSERT_FALSE(text.isEmpty());
    ASSERT_TRUE(text.endsWith("\r\n"));
    // Without its final CR LF the text splits into no empty last element. "a\r\nb\r\n" gives "a\r"
    // and "b", so the last line alone may lack a CR, and it must not be blank.
    const QList<QByteArray> lines = text.chopped(2).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        SCOPED_TRACE(::testing::Message() << "line " << i + 1 << ": " << line.constData());
        ASSERT_TRUE(line.endsWith('\r') || (i == lines.size() - 1 && !line.isEmpty()));
        if (line.endsWith('\r'))
            line.chop(1);
        EXPECT_LT(line.size(), 100);
        for (const char c : line) {
            // char may be signed: 0xF1 would be negative and fail the comparison with 0x20.
            const auto b = static_cast<unsigned char>(c);
            // Refuses control codes, tabs among them, and the five byte values that Windows-1252
            // leaves undefined.
            EXPECT_TRUE(b >= 0x20 && b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F &&
                        b != 0x90 && b != 0x9D)
                << int(b);
        }
        // Trimming first lets a line be indented; two blanks in a row fail only inside the text.
        const QByteArray body = line.trimmed();
        EXPECT_FALSE(body.contains("  ")) << "blanks used to line up columns";
    }
}
