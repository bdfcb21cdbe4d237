/*
 * Gives help viewer tests a working viewer over known bytes. open() writes the bytes to a
 * temporary file, builds window, list box and viewer, routes list events to the viewer, and
 * attaches Qt's model checker once the first page is up. Tests then compare what shown() returns
 * with what lines() and thumb_for() predict.
 */
#pragma once

#include "app/error_service.h"
#include "app/message_presenter.h"
#include "engine/fixed_text.h"
#include "numbered_lines.h"
#include "ui/help/paged_list_box.h"
#include "ui/help/text_viewer.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace help_test {

// Thrown by the callback given to the error service, so a fatal error unwinds to the test and can
// be caught there.
struct FatalEnd : std::runtime_error {
    FatalEnd() : std::runtime_error("fatal") {}
};

// Returns void because ASSERT_TRUE leaves the function with a plain return. Without the Text flag,
// line endings reach the disk unchanged.
inline void write_file(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A viewer on a list box with room for a given number of rows, over a file in a temporary
// folder.
class ViewerTest : public ::testing::Test {
protected:
    void open(const std::string& bytes, int rows = 10) {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("ayuda.txt")).toStdString();
        write_file(QString::fromStdString(m_path), bytes);
        m_size = static_cast<std::int64_t>(bytes.size());
        m_window = std::make_unique<QWidget>();
        list = new cotejo::ui::PagedListBox(m_window.get());
        list->set_scroll_bars(true, true);
        const int bar = list->horizontal_bar()->sizeHint().height();
        // Frame and horizontal bar are added on top of the rows: with 16-pixel rows, a 1-pixel
        // frame and a 15-pixel bar, 10 rows need 2 + 15 + 160 = 177.
        list->resize(400, 2 * list->frameWidth() + bar + rows * list->row_height());
        viewer = std::make_unique<cotejo::ui::TextViewer>(m_window.get());
        QObject::connect(list, &cotejo::ui::PagedListBox::list_event, list,
                         [this](cotejo::ui::ListBoxEvent e) { viewer->take_event(e); });
        ASSERT_TRUE(viewer->set_up(file, file.A2_TEXTLINE, m_path, *list, errors,
                                   cotejo::ui::TextViewer::NoOptions));
        ASSERT_EQ(viewer->rows(), rows);
        // Every page the test moves to goes through Qt's checks of the list's model.
        m_model_tester = std::make_unique<QAbstractItemModelTester>(
            list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& line : viewer->page())
            out.emplace_back(cotejo::clip(line));
        return out;
    }

    std::vector<std::string> lines(int first, int last) const {
        std::vector<std::string> out;
        for (int i = first; i <= last; ++i)
            out.push_back("line " + std::to_string(i));
        return out;
    }

    // Percentage of the file before the line, rounded down: offset 250 of 999 bytes gives 25. The
    // line must occur in bytes, which can't be empty.
    int thumb_for(const std::string& bytes, const std::string& line) const {
        return static_cast<int>(static_cast<std::int64_t>(bytes.find(line)) * 100 /
                                static_cast<std::int64_t>(bytes.size()));
    }

    QTemporaryDir m_dir;
    std::string m_path;
    std::int64_t m_size = 0;
    cotejo::RecordingPresenter presenter;
    cotejo::ErrorService errors{presenter, [](int) { throw FatalEnd(); }};
    cotejo::ui::AsciiFile file;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, its Qt parent.
    cotejo::ui::PagedListBox* list = nullptr;
    std::unique_ptr<cotejo::ui::TextViewer> viewer;
    std::unique_ptr<QAbstractItemModelTester> m_model_tester; // goes before the viewer
};

} // namespace help_test
