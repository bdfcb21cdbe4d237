/*
 * Compares the two modules as soon as the window opens, lists the tables found and summarises the
 * highlighted one on request. The analysis runs on the window's own thread and reports through the
 * ProgressSink methods, which therefore repaint the progress fields themselves. The list model
 * reads TABLAS1 in place but announces a new row count only in refresh(), which the list control's
 * display callback calls. After a run, a module without the expected region can lead to a question
 * and a second run under another rule.
 */
#include "ui/windows/analizar_window.h"

#include "app/application.h"
#include "engine/module_checks.h"
#include "ui/procedures.h"
#include "ui/text/ansi.h"

#include <QCoreApplication>

#include <new>

namespace cotejo::ui {

namespace {

// The minus sign takes a position too, hence the uneven limits: 999 and -99 print as they are,
// 1000 and -100 become "###".
QString count_text(std::int64_t value) {
    // integer in 3 positions; a wider value shows as the picture's overflow
    if (value > 999 || value < -99)
        return QStringLiteral("###");
    return QString::number(value);
}

} // namespace

TableListModel::TableListModel(TableList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

const std::vector<ValueColumn<TableEntry>>& TableListModel::value_columns() {
    const auto centred = Qt::AlignHCenter;
    const auto count = [](const QString& header) {
        return ListColumn{28, Qt::AlignHCenter, 2, header, Qt::AlignHCenter};
    };
    using Entry = const TableEntry&;
    // The order here is the column order, since data() picks the reader by column index. The
    // repeated captions are module 1's counts, then module 2's.
    static const std::vector<ValueColumn<TableEntry>> table{
        {{80, Qt::AlignLeft, 2, QStringLiteral("Tabla"), Qt::AlignLeft},
         [](Entry e) { return from_ansi(e.NOMBRE.view()); }},
        {count(QStringLiteral("Campos")), [](Entry e) { return count_text(e.CAMPOS1); }},
        {count(QStringLiteral("Grupos")), [](Entry e) { return count_text(e.GRUPOS1); }},
        {count(QStringLiteral("Indices")), [](Entry e) { return count_text(e.KEYS1); }},
        {count(QStringLiteral("Campos")), [](Entry e) { return count_text(e.CAMPOS2); }},
        {count(QStringLiteral("Grupos")), [](Entry e) { return count_text(e.GRUPOS2); }},
        {count(QStringLiteral("Indices")), [](Entry e) { return count_text(e.KEYS2); }},
        {{12, centred, 2, QStringLiteral("diferentes"), centred},
         [](Entry e) { return from_ansi(e.DIFERENTES.view()); }},
    };
    return table;
}

const std::vector<ListColumn>& TableListModel::columns() {
    static const std::vector<ListColumn> looks = looks_of(value_columns());
    return looks;
}

// A valid parent has no children, as Qt expects of a flat table. The count is the one last
// announced by refresh(), not the list's current one.
int TableListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}
int TableListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(value_columns().size());
}

QVariant TableListModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the live list because TABLAS1 can be cleared before refresh()
    // tells the view.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_list.count())
        return {};
    const auto& table = value_columns();
    const auto column = static_cast<std::size_t>(index.column());
    if (column >= table.size())
        return {};
    // Qt counts rows from 0 and the list from 1, so view row 0 reads entry 1.
    return table[column].value(m_list.at(index.row() + 1));
}

QVariant TableListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return column_header(columns(), section, orientation, role);
}

void TableListModel::refresh() {
    // A changed count needs a model reset, with m_rows updated between its two calls so that the
    // view never sees a half-made change. With an equal count dataChanged is enough and the view
    // keeps its state; an empty list has no last row to name, so nothing is emitted.
    const int rows = static_cast<int>(m_list.count());
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    }
}

AnalizarWindow::AnalizarWindow(Application& app)
    : ThisWindow(app, "analizar", WindowDefinition{kTitle, 361, 224}),
      m_analysis(app.DICTIONARY().ACCESS_ARCHIVO1(), app.DICTIONARY().ACCESS_ARCHIVO2(),
                 app.DICTIONARY().ACCESS_RESUMEN(), app.globals.ARCHIVO_RESUMEN, *this) {
    use_file(app.DICTIONARY().RELATE_ARCHIVO1());
    use_file(app.DICTIONARY().RELATE_ARCHIVO2());
    use_file(app.DICTIONARY().RELATE_RESUMEN());
}

void AnalizarWindow::create_controls() {
    add_prompt(PROMPT1, QStringLiteral("En Archivo 1"), 98, 15);
    add_prompt(PROMPT1_2, QStringLiteral("En Archivo 2"), 183, 15);
    auto* list = new ListBox(TableListModel::columns(), units());
    m_model = new TableListModel(m_analysis.TABLAS1, list);
    list->setModel(m_model);
    add_widget(LIST1, list, 14, 29, 295, 140, [this, list] {
        // Read before refresh(), because a model reset can drop the highlight. If it is gone
        // afterwards, row 5 is restored while the list still has 5 rows or more; with only 3 rows,
        // or none highlighted before, row 1 is taken.
        const int highlighted = list->highlighted_row();
        m_model->refresh();
        const int rows = m_model->rowCount();
        if (rows > 0 && list->highlighted_row() == 0)
            list->highlight_row(highlighted > 0 && highlighted <= rows ? highlighted : 1);
    });
    add_line(LINE1_4, 94, 12, 0, 15);
    add_line(LINE1_3, 179, 13, 0, 15);
    add_line(LINE1_2, 265, 13, 0, 15);
    add_button(BUTTON3, QStringLiteral("Ver Diferencias"), 14, 197, 71, 14);
    add_button(OKBUTTON, QStringLiteral("Salir"), 114, 197, 71, 14);
    add_prompt(PROMPT1_3, QStringLiteral("Procesando :"), 14, 172);
    add_prompt(PROMPT1_4, QStringLiteral("Tabla :"), 14, 184);
    add_string(
        ACCION1, [this] { return from_ansi(m_analysis.ACCION1.view()); }, 58, 172, 121);
    add_string(
        ACCION2, [this] { return from_ansi(m_analysis.ACCION2.view()); }, 58, 184, 121);
    set_default_button(OKBUTTON);
}

HookAnswer AnalizarWindow::TAKEWINDOWEVENT(Event event) {
    const HookAnswer answer = ThisWindow::TAKEWINDOWEVENT(event);
    if (event != Event::OpenWindow || answer != HookAnswer::GoOn)
        return answer;
    // Let the window reach the screen before the run holds the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The region check comes after the run, so the list is already filled when the question
    // appears and answering No can simply keep it.
    run_analysis();
    tell_modules_without_region();
    return answer;
}

void AnalizarWindow::run_analysis() {
    // While this flag is set, the refresh methods force repaints; the timer must be started before
    // the first of them reads it.
    m_running = true;
    m_since_repaint.start();
    if (!out_of_memory_shown([this] { m_analysis.run_comparison(); }))
        m_analysis.TABLAS1.clear(); // a run cut short is no result
    // Lowered before the last refresh, which then only updates the controls and leaves painting to
    // the event loop.
    m_running = false;
    refresh_window();
}

// An allocation that fails inside the engine is reported through the error service as the
// storage layer's "Not Enough Memory", and the window goes on.
template <class Run> bool AnalizarWindow::out_of_memory_shown(Run&& run) {
    // Only a failed allocation is handled here; other exceptions pass through to the caller.
    try {
        run();
        return true;
    } catch (const std::bad_alloc&) {
        ErrorService& errors = app().GLOBALERRORS();
        // The error number and file name are set before raise(), which takes neither as an
        // argument. The name is always the first module's, whichever allocation failed.
        platform::set_last_error(platform::error_no::NotEnoughMemory);
        errors.set_file(app().DICTIONARY().ACCESS_ARCHIVO1().name());
        errors.raise(kFileLoadError);
        return false;
    }
}

HookAnswer AnalizarWindow::INIT() {
    // The base class goes first, and the messages are added only if it lets the window go on. They
    // must be in place before the OpenWindow event, whose run may raise them.
    if (const HookAnswer answer = ThisWindow::INIT(); answer != HookAnswer::GoOn)
        return answer;
    const std::string title = kTitle.toStdString();
    app().GLOBALERRORS().add_message({kNoRegionMessage, Fatality::Question, title, kNoRegion});
    app().GLOBALERRORS().add_message({kNoRegionLfMessage, Fatality::Notice, title, kNoRegionLf});
    return HookAnswer::GoOn;
}

// Yes to the question runs the analysis again with both modules' data sections as their
// regions, and "Ver Diferencias" then summarises by the same rule; No keeps the list as it is.
void AnalizarWindow::tell_modules_without_region() {
    // Remembers the last module reported, so that comparing a file with itself does not ask twice.
    std::string told;
    for (TextFileObject* module :
         {&app().DICTIONARY().ACCESS_ARCHIVO1(), &app().DICTIONARY().ACCESS_ARCHIVO2()}) {
        const std::string name = module->name();
        if (name == told || declares_region(static_cast<TextSource&>(*module)))
            continue;
        const bool lf = lines_end_in_lf_alone(static_cast<ByteSource&>(*module));
        app().GLOBALERRORS().set_file(name);
        const RaiseAnswer answer =
            app().GLOBALERRORS().raise(lf ? kNoRegionLfMessage : kNoRegionMessage);
        // Only the question offers another run; the LF notice just moves on to the next module. A
        // Yes returns at once, since the new rule covers both modules and the second need not be
        // asked about. After a No, the second module can still raise its own message.
        if (!lf && answer == RaiseAnswer::GoOn) {
            m_analysis.start_over();
            m_analysis.set_region_rule(RegionRule::DataSection);
            run_analysis();
            return;
        }
        told = name;
    }
}

void AnalizarWindow::refresh_progress(int control) {
    display(control);
    if (!m_running)
        return;
    // The control's text is updated on every call, but painting is held to the interval: calls at
    // 10, 20 and 35 ms paint once, at 35.
    if (m_since_repaint.elapsed() >= kRepaintIntervalMs) {
        repaint_progress();
        ++m_repaints;
        m_since_repaint.restart();
    }
}

// The argument is not needed, since the control's text callback reads ACCION1 from the analysis
// itself.
void AnalizarWindow::refresh_accion1(const ProgressText&) {
    refresh_progress(ACCION1);
}
void AnalizarWindow::refresh_accion2(const ProgressText&) {
    refresh_progress(ACCION2);
}

// Paints the progress fields without asking the interval timer, and neither restarts it nor adds
// to m_repaints.
void AnalizarWindow::refresh_window() {
    display();
    if (m_running)
        repaint_progress();
}

void AnalizarWindow::repaint_progress() {
    repaint_now(ACCION1);
    repaint_now(ACCION2);
}

HookAnswer AnalizarWindow::TAKEACCEPTED(int control) {
    if (control == OKBUTTON)
        return HookAnswer::CloseNow;
    if (control == BUTTON3) {
        // Nothing to show when no table is highlighted: an empty list has no row to summarise.
        const int row = list()->highlighted_row();
        // fetch() comes before the next statement because that one takes the table name from
        // buffer(). If it fails, ARCHIVO_RESUMEN keeps its earlier value.
        if (row == 0 || !m_analysis.TABLAS1.fetch(row))
            return HookAnswer::GoOn;
        app().globals.ARCHIVO_RESUMEN = m_analysis.TABLAS1.buffer().NOMBRE.view();
        // The viewer opens only after a summary that ran to its end; when memory ran out, the
        // error has been shown and this window stays open.
        if (out_of_memory_shown([this] { m_analysis.RESUMIR(); }))
            VER_RESUMEN(app());
    }
    return HookAnswer::GoOn;
}

HookAnswer AnalizarWindow::KILL() {
    const HookAnswer answer = ThisWindow::KILL();
    // Cleared whatever the base class answered. The model is not refreshed here, so it is the row
    // check in data() that keeps a late paint from reading entries that are gone.
    m_analysis.TABLAS1.clear();
    return answer;
}

void ANALIZAR(Application& app) {
    // The window, its analysis and TABLAS1 last only for this call.
    AnalizarWindow window(app);
    window.run();
}

} // namespace cotejo::ui
