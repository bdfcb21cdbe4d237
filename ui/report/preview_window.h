#pragma once

#include "ui/report/report_document.h"

#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace cotejo {
class Application;
}

namespace cotejo::ui {

// Page numbers from 1 as the user types them ("1,3,5-7"), in that order, without repeats;
// nothing when the text is not such a list or names a page outside 1..count.
std::optional<std::vector<int>> parse_page_list(const QString& text, int count);

// Pages of the report side by side, each painted when it comes into view and kept until the
// zoom changes.
class PageGrid : public QWidget {
    Q_OBJECT
public:
    PageGrid(const report::ReportDocument& document, QSizeF page_size, QWidget* parent);
    void set_view(int first, int across, int down, int dpi);
    QSize sizeHint() const override;
    int pages_painted() const { return m_pages_painted; }
    QRect page_rect(int slot) const;
    static constexpr int kGap = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize page_pixels() const; // one page at the current zoom
    const QImage& image_of(int index);
    const report::ReportDocument& m_document;
    QSizeF m_page_size; // thousandths
    int m_first = 0;
    int m_across = 1;
    int m_down = 1;
    int m_dpi = 96;
    std::map<int, QImage> m_images;
    int m_pages_painted = 0;
};

// The page-selection dialog of the preview; keeps its placement in "_PreviewAskPagesWindow_".
class AskPagesDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(AskPagesDialog)
public:
    AskPagesDialog(Application& app, int page_count, QWidget* parent);
    // The pages chosen, or nothing when the user cancelled.
    std::optional<std::vector<int>> ask();

private:
    Application& m_app;
    int m_count;
    QLineEdit* m_pages;
};

// PREVIEWER: the print preview of the generated pages.
class PreviewWindow : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(PreviewWindow)
public:
    enum class ZoomMode { Tile, PageWidth, Percent };
    static constexpr const char* kSection = "_PreviewWindow_";
    static constexpr const char* kAskPagesSection = "_PreviewAskPagesWindow_";

    PreviewWindow(Application& app, const report::ReportDocument& document, QWidget* parent);
    ~PreviewWindow() override;

    // Restores the placement, maximises, runs until the user prints or leaves, saves the
    // placement. True when something was printed.
    bool run();

    void next_page();
    void previous_page();
    void go_to_page(int number);
    void set_pages_shown(int across, int down);
    void zoom_tile();
    void zoom_page_width();
    void zoom_percent(int percent);

    // Printing ends the preview. Failures are shown and the preview stays.
    bool print_all();
    bool print_chosen_pages(); // asks which
    bool print_current_page();
    bool print_pages(const std::vector<int>& numbers);
    void leave();

    int current_page() const { return m_first + 1; }
    int page_count() const { return m_document.page_count(); }
    int pages_across() const { return m_across; }
    int pages_down() const { return m_down; }
    ZoomMode zoom_mode() const { return m_zoom_mode; }
    int zoom_dpi() const { return m_dpi; }
    bool printed() const { return m_printed; }
    PageGrid* grid() const { return m_grid; }
    QAction* save_action() const { return m_save; }
    QAction* previous_action() const { return m_previous; }
    QAction* next_action() const { return m_next; }
    QToolBar* toolbar() const { return m_toolbar; }

    // Where the pages go: the default printer unless a test says otherwise.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    static void set_printer_factory(PrinterFactory factory);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void update_view();
    void zoom_from_text(const QString& text);
    std::unique_ptr<QPrinter> make_printer() const;

    Application& m_app;
    const report::ReportDocument& m_document;
    QSizeF m_page_size;
    QToolBar* m_toolbar = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageGrid* m_grid = nullptr;
    QSpinBox* m_page_box = nullptr;
    QLabel* m_page_of = nullptr;
    QSpinBox* m_across_box = nullptr;
    QSpinBox* m_down_box = nullptr;
    QComboBox* m_zoom_box = nullptr;
    QAction* m_save = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    int m_first = 0;
    int m_across = 1;
    int m_down = 1;
    ZoomMode m_zoom_mode = ZoomMode::PageWidth;
    int m_percent = 100;
    int m_dpi = 96;
    bool m_printed = false;
    bool m_updating = false;
};

} // namespace cotejo::ui
