/*
 * Shows a report's pages on screen as a zoomable grid and sends all or some of them to a printer.
 * PreviewWindow holds the first page, the layout and the zoom mode; its navigation and zoom
 * methods change those fields and then call update_view, which works out a resolution, hands it to
 * PageGrid and sets the toolbar to match. PageGrid turns pages into images as they are painted and
 * caches them by page index. The printing methods gather page numbers and meet in print_pages,
 * which closes the window when it succeeds. Page numbers count from 1 at the user's side and from
 * 0 inside, and the document is held by reference, so it must outlive the window.
 */
#include "ui/report/preview_window.h"

#include "app/application.h"
#include "ui/framework/dialog_units.h"
#include "ui/framework/window_procedure.h"
#include "ui/report/report_output.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace cotejo::ui {

namespace {

// Bounds for the layout spin boxes, the setters and the zoom, so at most 64 pages are on show at
// once.
constexpr int kMaxPagesAcross = 8;
constexpr int kMaxPagesDown = 8;
constexpr int kMinPercent = 10;
constexpr int kMaxPercent = 999;

// One factory shared by all preview windows, created on first use. While it is empty, make_printer
// uses the default printer.
PreviewWindow::PrinterFactory& printer_factory() {
    static PreviewWindow::PrinterFactory factory;
    return factory;
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

// Each comma-separated part must be a number or a range, and one bad part rejects the whole text.
// With count 10, "3,1-4" gives 3, 1, 2, 4: the second 3 is dropped and the typed order stays.
// Empty text or a trailing comma leaves an empty part, which fails the pattern.
std::optional<std::vector<int>> parse_page_list(const QString& text, int count) {
    static const QRegularExpression range(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+)\\s*)?$"));
    std::vector<int> pages;
    std::set<int> seen;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const auto match = range.match(part);
        if (!match.hasMatch())
            return std::nullopt;
        const int from = match.captured(1).toInt();
        const int to = match.captured(2).isEmpty() ? from : match.captured(2).toInt();
        // A number too large for int converts to 0, so it is refused here too: as a start by from
        // < 1, as an end by from > to.
        if (from < 1 || to > count || from > to)
            return std::nullopt;
        for (int n = from; n <= to; ++n)
            if (seen.insert(n).second)
                pages.push_back(n);
    }
    return pages;
}

PageGrid::PageGrid(const report::ReportDocument& document, QSizeF page_size, QWidget* parent)
    : QWidget(parent), m_document(document), m_page_size(page_size) {
    setAutoFillBackground(false);
}

void PageGrid::set_view(int first, int across, int down, int dpi) {
    // Cached images are drawn at one resolution, so a change of zoom makes them all the wrong
    // size.
    if (dpi != m_dpi)
        m_images.clear();
    m_first = first;
    m_across = across;
    m_down = down;
    m_dpi = dpi;
    // Keep only the pages on show: a page at 300 % takes tens of megabytes.
    for (auto it = m_images.begin(); it != m_images.end();)
        it = (it->first < m_first || it->first >= m_first + m_across * m_down) ? m_images.erase(it)
                                                                               : std::next(it);
    // The scroll area leaves its widget's size alone by default, so the grid must resize itself
    // for the scroll bars to follow the new layout.
    resize(sizeHint());
    updateGeometry();
    update();
}

// The page size is in thousandths of an inch: a width of 8500 at 96 dpi gives 8500 * 96 / 1000 =
// 816 pixels.
QSize PageGrid::page_pixels() const {
    return {static_cast<int>(std::lround(m_page_size.width() * m_dpi / 1000.0)),
            static_cast<int>(std::lround(m_page_size.height() * m_dpi / 1000.0))};
}

QSize PageGrid::sizeHint() const {
    // There is one more gap than there are pages, since a gap also runs along both outer edges.
    // Two pages of 816 pixels need 2 * 816 + 3 * 12 = 1668.
    const QSize page = page_pixels();
    return {m_across * page.width() + (m_across + 1) * kGap,
            m_down * page.height() + (m_down + 1) * kGap};
}

// Slots run left to right, then down. With two pages across, slot 3 is column 1, row 1; at 816
// pixels a page its left edge is 12 + 828 = 840.
QRect PageGrid::page_rect(int slot) const {
    const QSize page = page_pixels();
    const int col = slot % m_across;
    const int row = slot / m_across;
    return {QPoint(kGap + col * (page.width() + kGap), kGap + row * (page.height() + kGap)), page};
}

// Paints the page on first request and returns the cached image afterwards. The reference stays
// good while other pages are added, because map nodes do not move, but set_view may erase the
// image behind it.
const QImage& PageGrid::image_of(int index) {
    auto found = m_images.find(index);
    if (found != m_images.end())
        return found->second;
    QImage image(page_pixels(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Converts dots per inch to dots per metre, 96 becoming 3780, so that a painter on the image
    // reports the zoom's resolution and point-sized text scales with the page.
    const int dpm = static_cast<int>(std::lround(m_dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    {
        // The inner scope ends the painter before the image is moved into the cache.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        m_document.paint_page(painter, index);
    }
    ++m_pages_painted;
    return m_images.emplace(index, std::move(image)).first->second;
}

void PageGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    for (int slot = 0; slot < m_across * m_down; ++slot) {
        const int index = m_first + slot;
        if (index >= m_document.page_count())
            break;
        const QRect rect = page_rect(slot);
        // The rectangle is widened by a pixel to take in the outline, which lies just outside the
        // page. Pages out of the exposed area are skipped before image_of, so they are not
        // rendered until scrolled to.
        if (!rect.adjusted(-1, -1, 1, 1).intersects(event->rect()))
            continue;
        painter.drawImage(rect.topLeft(), image_of(index));
        painter.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so moving only the top left corner puts the outline around the page on all four sides.
        painter.drawRect(rect.adjusted(-1, -1, 0, 0));
    }
}

AskPagesDialog::AskPagesDialog(Application& app, int page_count, QWidget* parent)
    : QDialog(parent), m_app(app), m_count(page_count) {
    setWindowTitle(QStringLiteral("Print Pages"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Pages to print (1 to %1), e.g. 1,3,5-7:").arg(page_count), this));
    m_pages = new QLineEdit(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setText(QStringLiteral("1-%1").arg(page_count));
    layout->addWidget(m_pages);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // Keeps OK disabled while the text does not parse. It runs on each edit and once at the end of
    // the constructor for the initial text; with no pages that text is "1-0", which is refused.
    const auto check = [this, buttons] {
        const auto pages = parse_page_list(m_pages->text(), m_count);
        buttons->button(QDialogButtonBox::Ok)->setEnabled(pages && !pages->empty());
    };
    connect(m_pages, &QLineEdit::textChanged, this, check);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    check();
}

// The placement is saved before the answer is looked at, so a cancelled dialog also remembers
// where it was.
std::optional<std::vector<int>> AskPagesDialog::ask() {
    const DialogUnits units(font());
    WindowPlacement placement(*this, units, false);
    m_app.INIMGR().restore(PreviewWindow::kAskPagesSection, placement);
    const int answer = exec();
    m_app.INIMGR().save(PreviewWindow::kAskPagesSection, placement);
    if (answer != QDialog::Accepted)
        return std::nullopt;
    return parse_page_list(m_pages->text(), m_count);
}

// Applies to printers made from now on, in windows already open as well. An empty function brings
// back the default printer.
void PreviewWindow::set_printer_factory(PrinterFactory factory) {
    printer_factory() = std::move(factory);
}

// Makes a new printer at each call: the constructor uses one to learn the paper size, print_pages
// one for the job. A factory may return null, and both callers check for it.
std::unique_ptr<QPrinter> PreviewWindow::make_printer() const {
    if (printer_factory())
        return printer_factory()();
    // The system's default printer, with no dialog of our own.
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

PreviewWindow::PreviewWindow(Application& app, const report::ReportDocument& document,
                             QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_app(app), m_document(document) {
    setWindowTitle(QString::fromLatin1(document.definition().title));
    setSizeGripEnabled(true);
    {
        // This printer only supplies the paper size and is released at the end of the block.
        // Without a valid size the report's default is used. Letter paper, 8.5 by 11 inches, is
        // stored as 8500 by 11000.
        const auto printer = make_printer();
        const QPageSize size = printer && printer->pageLayout().pageSize().isValid()
                                   ? printer->pageLayout().pageSize()
                                   : report::default_page_size();
        const QSizeF inches = size.size(QPageSize::Inch);
        m_page_size = QSizeF(inches.width() * 1000, inches.height() * 1000);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(this);
    layout->addWidget(m_toolbar);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_grid = new PageGrid(document, m_page_size, m_scroll);
    m_scroll->setWidget(m_grid);
    layout->addWidget(m_scroll, 1);

    QStyle* s = style();
    const auto add = [this](const QIcon& icon, const QString& text, auto slot) {
        QAction* action = m_toolbar->addAction(icon, text);
        action->setToolTip(text);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QIcon(), QStringLiteral("Print"), [this] { print_all(); });
    add(QIcon(), QStringLiteral("Print Pages..."), [this] { print_chosen_pages(); });
    add(QIcon(), QStringLiteral("Print Current Page"), [this] { print_current_page(); });
    m_save = add(s->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"), [] {});
    m_save->setEnabled(false);
    m_toolbar->addSeparator();
    m_previous = add(s->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Previous Page"),
                     [this] { previous_page(); });
    m_previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_next = add(s->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Next Page"),
                 [this] { next_page(); });
    m_next->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_toolbar->addWidget(new QLabel(QStringLiteral(" Page "), m_toolbar));
    m_page_box = new QSpinBox(m_toolbar);
    m_page_box->setObjectName(QStringLiteral("page"));
    // The upper bound is at least 1, so a document without pages still gives a valid range.
    m_page_box->setRange(1, std::max(1, document.page_count()));
    // Without keyboard tracking the change is reported when the entry is finished, so typing 12
    // does not go to page 1 on the way.
    m_page_box->setKeyboardTracking(false);
    m_toolbar->addWidget(m_page_box);
    m_page_of = new QLabel(QStringLiteral(" of %1 ").arg(document.page_count()), m_toolbar);
    m_toolbar->addWidget(m_page_of);
    // update_view also sets this box; m_updating tells its changes from the user's.
    connect(m_page_box, &QSpinBox::valueChanged, this, [this](int n) {
        if (!m_updating)
            go_to_page(n);
    });
    m_toolbar->addSeparator();
    m_toolbar->addWidget(new QLabel(QStringLiteral(" Pages across "), m_toolbar));
    m_across_box = new QSpinBox(m_toolbar);
    m_across_box->setObjectName(QStringLiteral("across"));
    m_across_box->setRange(1, kMaxPagesAcross);
    m_toolbar->addWidget(m_across_box);
    m_toolbar->addWidget(new QLabel(QStringLiteral(" down "), m_toolbar));
    m_down_box = new QSpinBox(m_toolbar);
    m_down_box->setObjectName(QStringLiteral("down"));
    m_down_box->setRange(1, kMaxPagesDown);
    m_toolbar->addWidget(m_down_box);
    const auto pages_changed = [this] {
        if (!m_updating)
            set_pages_shown(m_across_box->value(), m_down_box->value());
    };
    connect(m_across_box, &QSpinBox::valueChanged, this, pages_changed);
    connect(m_down_box, &QSpinBox::valueChanged, this, pages_changed);
    m_toolbar->addSeparator();
    m_toolbar->addWidget(new QLabel(QStringLiteral(" Zoom "), m_toolbar));
    m_zoom_box = new QComboBox(m_toolbar);
    m_zoom_box->setObjectName(QStringLiteral("zoom"));
    m_zoom_box->setEditable(true);
    // A typed zoom such as 85% is applied without becoming an entry in the list.
    m_zoom_box->setInsertPolicy(QComboBox::NoInsert);
    m_zoom_box->addItems({QStringLiteral("Tile"), QStringLiteral("Page Width"),
                          QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                          QStringLiteral("200%"), QStringLiteral("300%")});
    m_toolbar->addWidget(m_zoom_box);
    // Choosing from the list arrives through activated, and typed text through returnPressed.
    // Neither fires when update_view sets the edit text, so no m_updating check is needed here.
    connect(m_zoom_box, &QComboBox::activated, this,
            [this](int index) { zoom_from_text(m_zoom_box->itemText(index)); });
    connect(m_zoom_box->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { zoom_from_text(m_zoom_box->currentText()); });
    m_toolbar->addSeparator();
    add(QIcon(), QStringLiteral("Exit"), [this] { leave(); });

    resize(800, 600);
    // Gives the controls their first values; showEvent repeats this once the viewport has its real
    // size.
    update_view();
}

PreviewWindow::~PreviewWindow() = default;

// Accepts the two named modes exactly as spelled, or a whole number with optional spaces and
// percent sign, so "150" and " 150 % " are the same. A number too large for int reads as 0 and
// ends up at the lowest zoom through zoom_percent.
void PreviewWindow::zoom_from_text(const QString& text) {
    if (text == QStringLiteral("Tile"))
        zoom_tile();
    else if (text == QStringLiteral("Page Width"))
        zoom_page_width();
    else {
        static const QRegularExpression percent(QStringLiteral("^\\s*(\\d+)\\s*%?\\s*$"));
        const auto match = percent.match(text);
        if (match.hasMatch())
            zoom_percent(match.captured(1).toInt());
        else
            update_view(); // puts back the zoom in force
    }
}

// Brings the grid and toolbar into line with the fields; whatever changes the first page, layout
// or zoom must call it afterwards. Both fits take the gaps off the viewport and divide the rest by
// the inches of paper to show. Two pages 8.5 inches wide in 1000 pixels give (1000 - 36) / 17 =
// 56.7, used as 56 dpi.
void PreviewWindow::update_view() {
    const int count = m_document.page_count();
    // Keeps the first page inside the document, and at 0 when there are no pages.
    m_first = std::clamp(m_first, 0, std::max(0, count - 1));
    const QSize viewport = m_scroll->viewport()->size();
    const double page_w = m_page_size.width() / 1000.0; // inches
    const double page_h = m_page_size.height() / 1000.0;
    const double fit_w = (viewport.width() - (m_across + 1) * PageGrid::kGap) / (m_across * page_w);
    const double fit_h = (viewport.height() - (m_down + 1) * PageGrid::kGap) / (m_down * page_h);
    double dpi = 96;
    switch (m_zoom_mode) {
    case ZoomMode::Tile:
        // The smaller fit lets the whole grid show in both directions.
        dpi = std::min(fit_w, fit_h);
        break;
    case ZoomMode::PageWidth:
        dpi = fit_w;
        break;
    case ZoomMode::Percent:
        // 100 % means the screen's logical resolution: at 96 dpi, 150 % gives 144.
        dpi = m_percent * logicalDpiX() / 100.0;
        break;
    }
    // Rounding down keeps a fitted page from outgrowing the viewport. The floor of 4 matters when
    // the gaps alone exceed the viewport and the fit turns negative.
    m_dpi = std::max(4, static_cast<int>(std::floor(dpi)));
    m_grid->set_view(m_first, m_across, m_down, m_dpi);
    m_previous->setEnabled(m_first > 0);
    m_next->setEnabled(m_first + m_across * m_down < count);

    // Setting the boxes emits valueChanged. Unguarded, going from 1 by 1 to 2 by 3 would set the
    // across box first, and its handler would read the old 1 from the down box and overwrite
    // m_down.
    m_updating = true;
    m_page_box->setValue(m_first + 1);
    m_across_box->setValue(m_across);
    m_down_box->setValue(m_down);
    switch (m_zoom_mode) {
    case ZoomMode::Tile:
        m_zoom_box->setEditText(QStringLiteral("Tile"));
        break;
    case ZoomMode::PageWidth:
        m_zoom_box->setEditText(QStringLiteral("Page Width"));
        break;
    case ZoomMode::Percent:
        m_zoom_box->setEditText(QStringLiteral("%1%").arg(m_percent));
        break;
    }
    m_updating = false;
}

// Moves by a whole screenful and stays put if that would pass the end: with 10 pages shown four at
// a time, page 9 is the last start reached from page 1. The view scrolls back to the top either
// way.
void PreviewWindow::next_page() {
    const int step = m_across * m_down;
    if (m_first + step < m_document.page_count())
        m_first += step;
    update_view();
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWindow::previous_page() {
    // Near the start the step is cut short: from page 3 with four on show it goes to page 1.
    m_first = std::max(0, m_first - m_across * m_down);
    update_view();
    m_scroll->verticalScrollBar()->setValue(0);
}

// Takes a number from 1 and stores it from 0; numbers out of range go to the nearest page.
void PreviewWindow::go_to_page(int number) {
    m_first = std::clamp(number, 1, std::max(1, m_document.page_count())) - 1;
    update_view();
}

// The lower bound of 1 matters beyond the spin boxes: update_view and page_rect divide by these
// values.
void PreviewWindow::set_pages_shown(int across, int down) {
    m_across = std::clamp(across, 1, kMaxPagesAcross);
    m_down = std::clamp(down, 1, kMaxPagesDown);
    update_view();
}

void PreviewWindow::zoom_tile() {
    m_zoom_mode = ZoomMode::Tile;
    update_view();
}

void PreviewWindow::zoom_page_width() {
    m_zoom_mode = ZoomMode::PageWidth;
    update_view();
}

void PreviewWindow::zoom_percent(int percent) {
    m_zoom_mode = ZoomMode::Percent;
    m_percent = std::clamp(percent, kMinPercent, kMaxPercent);
    update_view();
}

bool PreviewWindow::print_all() {
    std::vector<int> all(static_cast<std::size_t>(m_document.page_count()));
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i) + 1;
    return print_pages(all);
}

// With several pages on show, this prints the first of them.
bool PreviewWindow::print_current_page() {
    return print_pages({current_page()});
}

bool PreviewWindow::print_chosen_pages() {
    AskPagesDialog dialog(m_app, m_document.page_count(), this);
    const auto pages = dialog.ask();
    return pages && !pages->empty() && print_pages(*pages);
}

// Takes page numbers from 1, in the order they are to be printed. Each failure shows a message and
// returns false with the window still open; success closes it.
bool PreviewWindow::print_pages(const std::vector<int>& numbers) {
    const auto fail = [this](const QString& text) {
        m_app.presenter().show("Print Error", utf8(text), MessageButtons::Ok,
                               MessageIcon::Exclamation);
        return false;
    };
    std::unique_ptr<QPrinter> printer = make_printer();
    // Without a print system Qt falls back to a PDF printer that has nowhere to write.
    const bool nowhere =
        !printer || !printer->isValid() ||
        (printer->outputFormat() == QPrinter::NativeFormat && printer->printerName().isEmpty()) ||
        (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty());
    if (nowhere)
        return fail(QStringLiteral("There is no printer to print the report on."));
    // With the full sheet and no margins, the painter's origin is the corner of the paper. These
    // settings come before painter.begin, which starts the job.
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    printer->setDocName(QString::fromLatin1(m_document.definition().title));
    const QString where = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName()
                                                                         : printer->printerName();
    std::vector<int> indexes;
    for (int n : numbers)
        indexes.push_back(n - 1);
    QPainter painter;
    if (!painter.begin(printer.get()))
        return fail(QStringLiteral("The report could not be sent to %1.").arg(where));
    const bool painted = report::paint_pages(m_document, painter, *printer, indexes);
    // Ending the painter finishes the job, so the printer's state is read only after it.
    painter.end();
    if (!painted || printer->printerState() == QPrinter::Error)
        return fail(QStringLiteral("The printer %1 reported an error while printing the report.")
                        .arg(where));
    // Set before accept, because run returns this flag, not the dialog's result, once exec ends.
    m_printed = true;
    accept();
    return true;
}

void PreviewWindow::leave() {
    reject();
}

bool PreviewWindow::run() {
    const DialogUnits units(font());
    WindowPlacement placement(*this, units, true);
    m_app.INIMGR().restore(kSection, placement);
    // Added after the restore, so the window opens maximised whatever placement was stored.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    m_app.INIMGR().save(kSection, placement);
    return m_printed;
}

// The scroll area lays out its viewport only once it is shown, after this window's own resize.
void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    update_view();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A fixed percentage does not depend on the viewport, so only the fitted modes need a new
    // resolution.
    if (m_zoom_mode != ZoomMode::Percent)
        update_view();
}

} // namespace cotejo::ui
