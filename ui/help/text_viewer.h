#pragma once

#include "ui/help/ascii_file.h"
#include "ui/help/line_index.h"
#include "ui/help/paged_list_box.h"

#include <QDialog>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QAction;
class QSpinBox;

namespace cotejo {
class ErrorService;
}

namespace cotejo::ui {

// "Goto": asks for a line number.
class GotoDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(GotoDialog)
public:
    static constexpr int kMaxLine = 99999;
    explicit GotoDialog(int line, QWidget* parent = nullptr);
    int line() const;
    QSpinBox* spin_box() const { return m_line; }

private:
    QSpinBox* m_line;
};

// VIEWER2: shows a text file in a list box a page at a time. Lines are found on demand and
// only the page on display is held.
class TextViewer : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(TextViewer)
public:
    enum Option : unsigned { NoOptions = 0, Search = 1, Print = 2 };
    static constexpr std::uint16_t kFileLoadError = 23;

    explicit TextViewer(QWidget* owner);
    ~TextViewer() override;

    // Opens the file read-only and shared and shows its first page; false when it cannot be
    // opened (the error service has said so).
    bool set_up(AsciiFile& file, AsciiFile::TextLine& line, const std::string& name,
                PagedListBox& list, ErrorService& errors, unsigned options);
    // true when the event needs nothing more from the window.
    bool take_event(const ListBoxEvent& event);
    // Gives the list box its own settings back and closes the file.
    void release();
    bool active() const { return m_file != nullptr; }

    void top();
    void bottom();
    void page_up();
    void page_down();
    void scroll_up();
    void scroll_down();
    void drag_to(int percent);
    void go_to(std::int64_t line);
    void ask_goto();
    void popup(const QPoint& at);

    std::int64_t top_line() const { return m_top; }
    std::int64_t selected_line() const; // 0 when no line is selected
    int rows() const { return m_rows; }
    const std::vector<std::string>& page() const { return m_page; }
    std::int64_t file_size() const { return m_size; }
    QMenu* menu() const { return m_menu.get(); }
    const LineIndex* index() const { return m_index.get(); }

private:
    void show_page(std::int64_t n);
    void select_line(std::int64_t line);
    void set_thumb();
    void build_menu(unsigned options);

    QWidget* m_owner;
    AsciiFile* m_file = nullptr;
    AsciiFile::TextLine* m_line = nullptr;
    PagedListBox* m_list = nullptr;
    PagedListBox::Settings m_saved;
    ListTextModel m_model;
    std::unique_ptr<LineIndex> m_index;
    std::unique_ptr<QMenu> m_menu;
    std::vector<std::string> m_page;
    std::int64_t m_top = 0;
    int m_rows = 0;
    std::int64_t m_size = 0;
};

} // namespace cotejo::ui
