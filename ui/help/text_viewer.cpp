/*
 * Pages through a text file of any length in a borrowed PagedListBox, holding only the lines on
 * display. set_up opens the file, saves the list's settings and shows the first page; take_event
 * then turns each list event into a move, and release gives the list back. Moves end in
 * select_line or select_row when the target is on the page, or in show_page, which has the line
 * index grow as far as needed and refills the model. Line numbers count from 1, with 0 for no
 * line, and m_top is the number of the line in the first row.
 */
#include "ui/help/text_viewer.h"

#include "app/error_service.h"
#include "ui/text/ansi.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

#include <algorithm>

namespace cotejo::ui {

namespace {

// Shows the wait cursor for as long as the object lives, so every way out of the scope restores
// the previous one. Qt stacks override cursors, hence no copies: each set needs exactly one
// restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A row is one line on screen: control bytes (a lone CR or LF among them) show as their
// control pictures instead of breaking the row into lines that the list cannot show.
QString row_text(const std::string& line) {
    QString text = from_ansi(clip(line));
    // Each control character is replaced by one other, so the length stays: a tab, 0x09, becomes
    // U+2409.
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QChar(char16_t(0x2400 + c.unicode()));
    return text;
}

} // namespace

GotoDialog::GotoDialog(int line, QWidget* parent) : QDialog(parent), m_line(new QSpinBox(this)) {
    setWindowTitle(QStringLiteral("Goto"));
    auto* prompt = new QLabel(QStringLiteral("&Line No:"), this);
    prompt->setBuddy(m_line);
    m_line->setRange(1, kMaxLine);
    // The line offered is brought into the range the box accepts, and selected so that typing
    // replaces it.
    m_line->setValue(std::clamp(line, 1, kMaxLine));
    m_line->selectAll();
    auto* go = new QPushButton(QStringLiteral("&Go"), this);
    go->setToolTip(QStringLiteral("Go to selected Line"));
    go->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setToolTip(QStringLiteral("Cancel GoTo operation"));
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(prompt, 0, 0);
    grid->addWidget(m_line, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 1, 0, 1, 2);
    setFixedSize(sizeHint());
}

int GotoDialog::line() const {
    return m_line->value();
}

TextViewer::TextViewer(QWidget* owner) : m_owner(owner) {}

// Releasing still uses the list and the file, so both must outlive the viewer unless release() was
// called before.
TextViewer::~TextViewer() {
    release();
}

bool TextViewer::set_up(AsciiFile& file, AsciiFile::TextLine& line, const std::string& name,
                        PagedListBox& list, ErrorService& errors, unsigned options) {
    // The file is opened before the list is touched, so a failure leaves the list as it was and
    // m_file null, which makes release() and take_event() do nothing.
    m_rows = list.visible_rows();
    if (file.open(name, platform::open_mode::DenyNone | platform::open_mode::ReadOnly) !=
        platform::OpenStatus::Ok) {
        errors.set_file(name);
        errors.raise(kFileLoadError);
        return false;
    }
    m_file = &file;
    m_line = &line;
    m_list = &list;
    // An unknown size, reported as negative, counts as 0; set_thumb tests for that before dividing
    // by it.
    m_size = std::max<std::int64_t>(0, file.size());
    // The file serves both as the stream and as the positional source, so that long stretches can
    // be indexed in chunks.
    m_index = std::make_unique<LineIndex>(file, AsciiFile::TextLine::size(), &file);

    // Must come before the first change to the list, since release() puts back exactly this.
    m_saved = list.settings();
    list.set_model(&m_model);
    ListColumnLayout plain;
    plain.characters = static_cast<int>(AsciiFile::TextLine::size());
    plain.width = plain.characters * QFontMetrics(list.view()->font()).averageCharWidth();
    list.set_layout(plain);
    list.set_scroll_bars(true, true);
    list.set_immediate(true);
    list.set_alerts({AlertKey::MouseRightUp, AlertKey::CtrlHome, AlertKey::CtrlEnd});

    build_menu(options);

    show_page(1);
    // For an empty file show_page leaves the thumb at 100; a file just opened starts at 0 in
    // either case.
    list.set_thumb(0);
    return true;
}

// A null m_file marks the viewer as idle, so a second call does nothing. The list gets its
// settings back first, while m_model still has its lines.
void TextViewer::release() {
    if (!m_file)
        return;
    m_list->set_settings(m_saved);
    m_file->close();
    m_file = nullptr;
    m_menu.reset();
    m_index.reset();
    m_page.clear();
    m_model.set_lines({});
}

bool TextViewer::take_event(const ListBoxEvent& event) {
    if (!m_file)
        return false;
    // The window may have changed size: the page follows the room the list has.
    if (m_list->visible_rows() != m_rows && m_index->count() > 0) {
        // show_page selects the line it is asked for, so the former selection is noted first and
        // restored after. select_line ignores it if it no longer fits on the smaller page.
        const std::int64_t selected = selected_line();
        show_page(m_top);
        if (selected)
            select_line(selected);
        set_thumb();
    }
    switch (event.event) {
    // The view has already moved to the row, so only the thumb has to follow.
    case ListEvent::NewSelection:
        set_thumb();
        break;
    case ListEvent::ScrollUp:
        scroll_up();
        break;
    case ListEvent::ScrollDown:
        scroll_down();
        break;
    case ListEvent::PageUp:
        page_up();
        break;
    case ListEvent::PageDown:
        page_down();
        break;
    case ListEvent::ScrollTop:
        top();
        break;
    case ListEvent::ScrollBottom:
        bottom();
        break;
    case ListEvent::ScrollDrag:
        drag_to(m_list->thumb());
        break;
    case ListEvent::AlertKey:
        if (event.key == AlertKey::CtrlHome)
            top();
        else if (event.key == AlertKey::CtrlEnd)
            bottom();
        else if (event.key == AlertKey::MouseRightUp)
            popup(QCursor::pos());
        break;
    case ListEvent::Other:
        break;
    }
    return true;
}

std::int64_t TextViewer::selected_line() const {
    if (!m_list)
        return 0;
    const int row = m_list->selected_row();
    if (row < 0 || row >= static_cast<int>(m_page.size()))
        return 0;
    return m_top + row;
}

void TextViewer::show_page(std::int64_t n) {
    n = std::max<std::int64_t>(n, 1);
    const int r = m_list->visible_rows();
    m_rows = r;
    m_index->extend_to(n + r - 1);
    const std::int64_t count = m_index->count();
    std::int64_t first = n;
    if (count <= r)
        first = 1;
    else if (count < n + r - 1)
        first = count - r + 1;
    m_top = count > 0 ? first : 0;

    m_index->read_lines(first, r, m_page);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(m_page.size()));
    for (const std::string& line : m_page)
        texts.push_back(row_text(line));
    // The caller's line buffer receives the last line of the page, whichever row is selected; an
    // empty page leaves it unchanged.
    if (!m_page.empty())
        m_line->assign(m_page.back());
    m_model.set_lines(std::move(texts));

    const auto shown = static_cast<std::int64_t>(m_page.size());
    // Needed on each page, because the new lines made the view forget its current row.
    if (shown > 0)
        m_list->select_row(n >= first && n < first + shown ? static_cast<int>(n - first) : 0);
    else
        m_list->select_row(-1);
    set_thumb();
}

void TextViewer::select_line(std::int64_t line) {
    const auto shown = static_cast<std::int64_t>(m_page.size());
    if (line >= m_top && line < m_top + shown)
        m_list->select_row(static_cast<int>(line - m_top));
}

// The thumb follows bytes, not line numbers, so the total number of lines need not be known: a
// line that begins at byte 2500 of 10000 gives 25. The upper bound matters when the file has grown
// since m_size was taken. Without a selected line the thumb goes to 100.
void TextViewer::set_thumb() {
    const std::int64_t line = selected_line();
    if (line == 0 || m_size == 0) {
        m_list->set_thumb(100);
        return;
    }
    const auto offset = static_cast<std::int64_t>(m_index->offset(line));
    m_list->set_thumb(static_cast<int>(std::min<std::int64_t>(100, offset * 100 / m_size)));
}

void TextViewer::scroll_up() {
    const std::int64_t line = selected_line();
    if (line > 1) {
        // Within the page only the selection moves; from the top row the page itself moves back by
        // one line.
        if (line > m_top)
            select_line(line - 1);
        else
            show_page(line - 1);
    }
    set_thumb();
}

void TextViewer::scroll_down() {
    const std::int64_t line = selected_line();
    // Indexes just one line further, and fails on the last line, where only the thumb is set.
    if (line > 0 && m_index->extend_to(line + 1)) {
        if (line + 1 < m_top + static_cast<std::int64_t>(m_page.size())) {
            select_line(line + 1);
        } else {
            show_page(m_top + 1);
            select_line(line + 1);
        }
    }
    set_thumb();
}

void TextViewer::page_up() {
    const std::int64_t line = selected_line();
    if (line > 0) {
        if (line == m_top)
            show_page(std::max<std::int64_t>(1, m_top - m_rows));
        else
            m_list->select_row(0);
    }
    set_thumb();
}

void TextViewer::page_down() {
    const std::int64_t line = selected_line();
    if (line > 0) {
        const auto shown = static_cast<std::int64_t>(m_page.size());
        // Turns the page only from the last row of a full page; otherwise the selection first goes
        // to the last row. A page with fewer lines than rows already shows the end of the file.
        if (shown == m_rows && line == m_top + shown - 1) {
            // A full page further, but no further than the last line.
            std::int64_t n = m_top + m_rows;
            if (!m_index->extend_to(n))
                n = m_index->count();
            show_page(n);
        } else {
            m_list->select_row(static_cast<int>(shown - 1));
        }
    }
    set_thumb();
}

void TextViewer::top() {
    show_page(1);
}

// The number of the last line is known only after the whole file is indexed, which can take a
// while for a long one.
void TextViewer::bottom() {
    {
        WaitCursor wait;
        m_index->extend_all();
    }
    show_page(m_index->count());
}

// Turns the percentage into a byte offset and shows the line that holds it: 25 in a file of 10000
// bytes means byte 2500. Only the part up to there is indexed, except at 100, which stands for the
// last line. show_page then sets the thumb to where that line begins, which may be a little above
// the point of release.
void TextViewer::drag_to(int percent) {
    std::int64_t line = 0;
    {
        WaitCursor wait;
        percent = std::clamp(percent, 0, 100);
        const std::uint64_t offset =
            static_cast<std::uint64_t>(m_size) * static_cast<std::uint64_t>(percent) / 100;
        if (offset >= static_cast<std::uint64_t>(m_size)) {
            m_index->extend_all();
            line = m_index->count();
        } else {
            line = m_index->line_at(offset);
        }
    }
    if (line > 0)
        show_page(line);
    else
        set_thumb();
}

void TextViewer::go_to(std::int64_t line) {
    show_page(line);
}

void TextViewer::ask_goto() {
    GotoDialog dialog(static_cast<int>(std::max<std::int64_t>(1, selected_line())), m_owner);
    // The dialog runs its own event loop, during which the viewer can be released, so m_file is
    // tested again before moving.
    if (dialog.exec() == QDialog::Accepted && m_file)
        go_to(dialog.line());
}

void TextViewer::popup(const QPoint& at) {
    if (m_menu)
        m_menu->exec(at);
}

void TextViewer::build_menu(unsigned options) {
    // The viewer alone owns its menu: no Qt parent, which would delete it a second time. A
    // popup takes neither font nor palette from a parent, so it looks the same without one.
    m_menu = std::make_unique<QMenu>();
    QAction* find = m_menu->addAction(QStringLiteral("&Find"));
    find->setEnabled(options & Search);
    QAction* print = m_menu->addAction(QStringLiteral("&Print"));
    print->setEnabled(options & Print);
    m_menu->addSeparator();
    // These entries call the same methods as the list events, so menu and keys move alike.
    QMenu* move = m_menu->addMenu(QStringLiteral("&Move"));
    connect(move->addAction(QStringLiteral("&Top")), &QAction::triggered, this, &TextViewer::top);
    connect(move->addAction(QStringLiteral("Page &Up")), &QAction::triggered, this,
            &TextViewer::page_up);
    connect(move->addAction(QStringLiteral("Page &Down")), &QAction::triggered, this,
            &TextViewer::page_down);
    connect(move->addAction(QStringLiteral("Bottom")), &QAction::triggered, this,
            &TextViewer::bottom);
    m_menu->addSeparator();
    // Queued, so that the dialog opens once the menu has closed.
    connect(m_menu->addAction(QStringLiteral("&Goto")), &QAction::triggered, this,
            &TextViewer::ask_goto, Qt::QueuedConnection);
}

} // namespace cotejo::ui
