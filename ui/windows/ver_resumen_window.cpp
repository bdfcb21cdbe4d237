/*
 * Shows the summary rows side by side, one column for each module, and highlights the rows that
 * differ. SummaryBrowseModel does not load the whole table: it fetches a page of rows when the
 * view asks for one of them and keeps a limited number of pages. The window sets the page size and
 * reloads the model once it is open, and resets the browse after the report returns. Loading a
 * page goes through the shared RESUMEN access object and changes its current record.
 */
#include "ui/windows/ver_resumen_window.h"

#include "app/application.h"
#include "engine/summary_rules.h"
#include "ui/procedures.h"
#include "ui/text/ansi.h"

#include <QScrollBar>

#include <algorithm>

namespace cotejo::ui {

// Only the normal background depends on the comparison; the other three colours are -1 whatever
// the lines hold. The report marks its rows through another function,
// lines_differ_without_comments, so the two marks are not tied to each other.
void SETQUEUERECORD(BrowseEntry& entry) {
    const bool differ = lines_differ(entry.TABLA1.view(), entry.TABLA2.view());
    entry.TABLA1_NORMALFG = -1;
    entry.TABLA1_NORMALBG = differ ? kHighlightColour : -1;
    entry.TABLA1_SELECTEDFG = -1;
    entry.TABLA1_SELECTEDBG = -1;
}

SummaryBrowseModel::SummaryBrowseModel(SummaryTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {}

const std::vector<ValueColumn<BrowseEntry>>& SummaryBrowseModel::value_columns() {
    static const std::vector<ValueColumn<BrowseEntry>> table{
        {{268, Qt::AlignLeft, 2, QStringLiteral("Extracto Archivo 1"), Qt::AlignLeft},
         [](const BrowseEntry& e) { return from_ansi(e.TABLA1.clipped()); }},
        {{322, Qt::AlignLeft, 2, QStringLiteral("Extracto Archivo 2"), Qt::AlignLeft},
         [](const BrowseEntry& e) { return from_ansi(e.TABLA2.clipped()); }},
    };
    // columnCount, index and flags go by kColumns, so a column added to the table needs the
    // constant changed with it. The check works in debug builds only.
    Q_ASSERT(table.size() == kColumns);
    return table;
}

const std::vector<ListColumn>& SummaryBrowseModel::columns() {
    static const std::vector<ListColumn> looks = looks_of(value_columns());
    return looks;
}

int SummaryBrowseModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows();
}

int SummaryBrowseModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kColumns);
}

QModelIndex SummaryBrowseModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rows() ||
        column >= static_cast<int>(kColumns))
        return {};
    return createIndex(row, column);
}

Qt::ItemFlags SummaryBrowseModel::flags(const QModelIndex& index) const {
    // An index kept from before a reload may lie past the new end, and one from another model
    // means nothing here; both get no flags.
    if (!index.isValid() || index.model() != this || index.row() >= rows() ||
        index.column() >= static_cast<int>(kColumns))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

std::size_t SummaryBrowseModel::rows_held() const {
    std::size_t rows = 0;
    for (const auto& page : m_pages)
        rows += page.second.size();
    return rows;
}

void SummaryBrowseModel::reload() {
    // The pages hold copies of the rows, so they are dropped together with the old count. The new
    // count stays fixed until the next reload, and entry accepts no row beyond it.
    beginResetModel();
    m_pages.clear();
    m_page_order.clear();
    m_count = m_table.count();
    endResetModel();
}

// Takes a row number counted from 1 and returns null when there is no such row. The pointer leads
// into a cached page, so it must be used before another call or a reload can drop that page.
const BrowseEntry* SummaryBrowseModel::entry(std::int64_t row) const {
    if (row < 1 || row > m_count)
        return nullptr;
    // Finds the first row of the page, which is also its key in m_pages. With a page size of 20,
    // row 45 gives 44 / 20 * 20 + 1 = 41 and row 40 gives 21. The page size must be at least 1,
    // and pages cached under another size would not line up.
    const std::int64_t first = ((row - 1) / m_page_size) * m_page_size + 1;
    auto found = m_pages.find(first);
    if (found == m_pages.end()) {
        std::vector<BrowseEntry> page;
        // The last page may be short: with 45 rows and a page size of 20, the page from 41 ends at
        // 45 and not at 60.
        const std::int64_t last = std::min<std::int64_t>(first + m_page_size - 1, m_count);
        page.reserve(static_cast<std::size_t>(last - first + 1));
        for (std::int64_t n = first; n <= last; ++n) {
            // A failed fetch ends the page early. The short page is cached all the same, and the
            // offset check at the end returns null for the rows it lacks.
            if (!m_table.fetch(n))
                break;
            ++m_rows_loaded;
            BrowseEntry e;
            e.TABLA1 = m_table.record().TABLA1.view();
            e.TABLA2 = m_table.record().TABLA2.view();
            e.VIEWPOSITION = n;
            SETQUEUERECORD(e);
            page.push_back(e);
        }
        found = m_pages.emplace(first, std::move(page)).first;
        // m_page_order runs from the least to the most recently used page. The new page goes to
        // the back and eviction takes the front, so the page just loaded outlasts the older ones.
        m_page_order.push_back(first);
        while (m_page_order.size() > kPagesHeld) {
            m_pages.erase(m_page_order.front());
            m_page_order.erase(m_page_order.begin());
        }
    } else {
        // A page found in the cache moves to the back of the order, which makes it the last to be
        // evicted.
        auto at = std::find(m_page_order.begin(), m_page_order.end(), first);
        if (at != m_page_order.end()) {
            m_page_order.erase(at);
            m_page_order.push_back(first);
        }
    }
    const auto offset = static_cast<std::size_t>(row - first);
    return offset < found->second.size() ? &found->second[offset] : nullptr;
}

QVariant SummaryBrowseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    // Other roles are turned away before entry is called, so that a question about a font or a
    // tooltip does not load a page.
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole &&
        role != kSelectedBackgroundRole && role != kSelectedForegroundRole)
        return {};
    const BrowseEntry* e = entry(index.row() + 1);
    if (!e)
        return {};
    if (role == Qt::DisplayRole)
        return value_columns()[static_cast<std::size_t>(index.column())].value(*e);
    if (index.column() != 0)
        return {}; // column 2 keeps the list's colours
    std::int32_t colour = -1;
    switch (role) {
    case Qt::ForegroundRole:
        colour = e->TABLA1_NORMALFG;
        break;
    case Qt::BackgroundRole:
        colour = e->TABLA1_NORMALBG;
        break;
    case kSelectedForegroundRole:
        colour = e->TABLA1_SELECTEDFG;
        break;
    case kSelectedBackgroundRole:
        colour = e->TABLA1_SELECTEDBG;
        break;
    default:
        break;
    }
    // An empty variant leaves the choice of colour to the view.
    const QColor c = colour_from_bgr(colour);
    return c.isValid() ? QVariant(c) : QVariant();
}

QVariant SummaryBrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return column_header(columns(), section, orientation, role);
}

VerResumenWindow::VerResumenWindow(Application& app)
    : ThisWindow(app, "ver_resumen",
                 WindowDefinition{QStringLiteral("Vista comparativa de declaraciones de tabla"),
                                  628, 224}) {
    use_file(app.DICTIONARY().RELATE_RESUMEN());
}

void VerResumenWindow::create_controls() {
    auto* list = new ListBox(SummaryBrowseModel::columns(), units());
    QFont list_font(QStringLiteral("Lucida Console"));
    list_font.setPointSize(8);
    list_font.setStyleHint(QFont::Monospace);
    list->setFont(list_font);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setStatusTip(QStringLiteral("Browsing Records"));
    // The list owns the model as its Qt parent, but it only starts to show it when INIT attaches
    // it.
    m_browse = new SummaryBrowseModel(app().DICTIONARY().ACCESS_RESUMEN(), list);
    add_widget(LIST, list, 19, 12, 592, 170);
    add_prompt(PROMPT1, kPrompt, 18, 190);
    add_button(OKBUTTON, QStringLiteral("Salir"), 254, 202, 59, 14);
    add_button(BUTTON1, QStringLiteral("Reporte"), 351, 202, 74, 13);
    set_default_button(OKBUTTON);
}

HookAnswer VerResumenWindow::INIT() {
    if (const HookAnswer answer = ThisWindow::INIT(); answer != HookAnswer::GoOn)
        return answer;
    list()->setModel(m_browse);
    return HookAnswer::GoOn;
}

HookAnswer VerResumenWindow::TAKEWINDOWEVENT(Event event) {
    const HookAnswer answer = ThisWindow::TAKEWINDOWEVENT(event);
    if (event == Event::OpenWindow && answer == HookAnswer::GoOn) {
        select(LIST);
        // The number of visible rows is taken once the window is open. It is set before the reload
        // so that the pages loaded afterwards are cut to that size.
        m_browse->set_page_size(list()->rows_in_view());
        m_browse->reload();
        list()->highlight_row(1);
    }
    return answer;
}

HookAnswer VerResumenWindow::RESET() {
    // The report changes nothing: the same rows come back with the same highlight.
    const int highlighted = list()->highlighted_row();
    // Both positions are read before the reload, because a model reset makes a view forget them.
    // The scroll value is put back last, since highlighting a row may scroll the list.
    const int top = list()->verticalScrollBar()->value();
    m_browse->reload();
    if (highlighted > 0)
        list()->highlight_row(highlighted);
    list()->verticalScrollBar()->setValue(top);
    return HookAnswer::GoOn;
}

HookAnswer VerResumenWindow::TAKEACCEPTED(int control) {
    if (control == OKBUTTON)
        return HookAnswer::CloseNow;
    if (control == BUTTON1) {
        REPORTE(app());
        // The report has been reading the same RESUMEN table, so the browse is reset once its
        // window has closed.
        reset();
    }
    return HookAnswer::GoOn;
}

void VER_RESUMEN(Application& app) {
    VerResumenWindow window(app);
    window.run();
}

} // namespace cotejo::ui
