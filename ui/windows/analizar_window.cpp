#include "ui/windows/analizar_window.h"

#include "app/application.h"
#include "ui/ansi.h"
#include "ui/procedures.h"

#include <QCoreApplication>

namespace cotejo::ui {

namespace {

QString count_text(std::int64_t value) {
    // integer in 3 positions; a wider value shows as the picture's overflow
    if (value > 999 || value < -99)
        return QStringLiteral("###");
    return QString::number(value);
}

} // namespace

TableListModel::TableListModel(TableList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

const std::vector<ListColumn>& TableListModel::columns() {
    const auto centred = Qt::AlignHCenter;
    static const std::vector<ListColumn> table{
        {80, Qt::AlignLeft, 2, QStringLiteral("Tabla"), Qt::AlignLeft},
        {28, centred, 2, QStringLiteral("Campos"), centred},
        {28, centred, 2, QStringLiteral("Grupos"), centred},
        {28, centred, 2, QStringLiteral("Indices"), centred},
        {28, centred, 2, QStringLiteral("Campos"), centred},
        {28, centred, 2, QStringLiteral("Grupos"), centred},
        {28, centred, 2, QStringLiteral("Indices"), centred},
        {12, centred, 2, QStringLiteral("diferentes"), centred},
    };
    return table;
}

int TableListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}
int TableListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns().size());
}

QVariant TableListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_list.count())
        return {};
    const TableEntry& entry = m_list.at(index.row() + 1);
    switch (index.column()) {
    case 0:
        return from_ansi(entry.NOMBRE.view());
    case 1:
        return count_text(entry.CAMPOS1);
    case 2:
        return count_text(entry.GRUPOS1);
    case 3:
        return count_text(entry.KEYS1);
    case 4:
        return count_text(entry.CAMPOS2);
    case 5:
        return count_text(entry.GRUPOS2);
    case 6:
        return count_text(entry.KEYS2);
    case 7:
        return from_ansi(entry.DIFERENTES.view());
    default:
        return {};
    }
}

QVariant TableListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return column_header(columns(), section, orientation, role);
}

void TableListModel::refresh() {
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
    : ThisWindow(app, "analizar",
                 WindowDefinition{QStringLiteral("Tablas definidas en ambos archivos"), 361, 224}),
      m_analysis(app.DICTIONARY().ACCESS_ARCHIVO1(), app.DICTIONARY().ACCESS_ARCHIVO2(),
                 app.DICTIONARY().ACCESS_RESUMEN(), app.globals.ARCHIVO_RESUMEN, *this) {
    use_file(app.DICTIONARY().RELATE_ARCHIVO1());
    use_file(app.DICTIONARY().RELATE_ARCHIVO2());
    use_file(app.DICTIONARY().RELATE_RESUMEN());
}

void AnalizarWindow::create_controls() {
    add_prompt(QStringLiteral("En Archivo 1"), 98, 15);
    add_prompt(QStringLiteral("En Archivo 2"), 183, 15);
    auto* list = new ListBox(TableListModel::columns(), units());
    m_model = new TableListModel(m_analysis.TABLAS1, list);
    list->setModel(m_model);
    add_widget(list, 14, 29, 295, 140, [this, list] {
        const int highlighted = list->highlighted_row();
        m_model->refresh();
        const int rows = m_model->rowCount();
        if (rows > 0 && list->highlighted_row() == 0)
            list->highlight_row(highlighted > 0 && highlighted <= rows ? highlighted : 1);
    });
    add_line(94, 12, 0, 15);
    add_line(179, 13, 0, 15);
    add_line(265, 13, 0, 15);
    add_button(QStringLiteral("Ver Diferencias"), 14, 197, 71, 14);
    add_button(QStringLiteral("Salir"), 114, 197, 71, 14);
    add_prompt(QStringLiteral("Procesando :"), 14, 172);
    add_prompt(QStringLiteral("Tabla :"), 14, 184);
    add_string([this] { return from_ansi(m_analysis.ACCION1.view()); }, 58, 172, 121);
    add_string([this] { return from_ansi(m_analysis.ACCION2.view()); }, 58, 184, 121);
    set_default_button(OKBUTTON);
}

HookAnswer AnalizarWindow::TAKEWINDOWEVENT(Event event) {
    const HookAnswer answer = ThisWindow::TAKEWINDOWEVENT(event);
    if (event != Event::OpenWindow || answer != HookAnswer::GoOn)
        return answer;
    // Let the window reach the screen before the run holds the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_running = true;
    m_since_repaint.start();
    m_analysis.run_comparison();
    m_running = false;
    refresh_window();
    return answer;
}

void AnalizarWindow::refresh_progress(int control) {
    display(control);
    if (!m_running)
        return;
    if (m_since_repaint.elapsed() >= kRepaintIntervalMs) {
        repaint_progress();
        ++m_repaints;
        m_since_repaint.restart();
    }
}

void AnalizarWindow::refresh_accion1(const ProgressText&) {
    refresh_progress(ACCION1);
}
void AnalizarWindow::refresh_accion2(const ProgressText&) {
    refresh_progress(ACCION2);
}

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
        if (row == 0 || !m_analysis.TABLAS1.fetch(row))
            return HookAnswer::GoOn;
        app().globals.ARCHIVO_RESUMEN = m_analysis.TABLAS1.buffer().NOMBRE.view();
        m_analysis.RESUMIR();
        VER_RESUMEN(app());
    }
    return HookAnswer::GoOn;
}

HookAnswer AnalizarWindow::KILL() {
    const HookAnswer answer = ThisWindow::KILL();
    m_analysis.TABLAS1.clear();
    return answer;
}

void ANALIZAR(Application& app) {
    AnalizarWindow window(app);
    window.run();
}

} // namespace cotejo::ui
