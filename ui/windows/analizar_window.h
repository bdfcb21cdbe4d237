#pragma once

#include "engine/analysis.h"
#include "engine/progress_sink.h"
#include "ui/framework/list_box.h"
#include "ui/framework/window_procedure.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>

namespace cotejo::ui {

// The list box's view of TABLAS1: one row per entry, eight columns in field order.
class TableListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableListModel(TableList& list, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void refresh(); // the list box follows TABLAS1 only when refreshed

    // TAB1:NOMBRE, the counts of module 1, those of module 2, TAB1:DIFERENTES.
    static const std::vector<ValueColumn<TableEntry>>& value_columns();
    static const std::vector<ListColumn>& columns(); // their looks, built once

private:
    TableList& m_list;
    int m_rows = 0;
};

// ANALIZAR: runs the comparison when the window opens and lists the tables of both modules.
class AnalizarWindow : public ThisWindow, public ProgressSink {
    Q_OBJECT
public:
    enum Control {
        PROMPT1 = 1,
        PROMPT1_2,
        LIST1,
        LINE1_4,
        LINE1_3,
        LINE1_2,
        BUTTON3,
        OKBUTTON,
        PROMPT1_3,
        PROMPT1_4,
        ACCION1,
        ACCION2
    };
    static constexpr int kRepaintIntervalMs = 33; // about 30 repaints a second during the run

    static inline const QString kTitle = QStringLiteral("Tablas definidas en ambos archivos");
    // After a run over a module without the region, which would otherwise read as "no tables
    // in common": the question whether to read the data sections instead (as the modules of
    // older templates declare their tables), or the notice that its lines end in LF alone.
    static constexpr std::uint16_t kNoRegionMessage = 102;
    static constexpr std::uint16_t kNoRegionLfMessage = 103;
    static inline const char* const kNoRegion =
        "El archivo %File no tiene ninguna linea con \"!region File Declaration\" "
        "(Clarion 6 escribe asi sus modulos).|"
        "Desea comparar en su lugar las declaraciones FILE de la seccion de datos de ambos "
        "archivos, desde su primera linea hasta la primera linea CODE?";
    static inline const char* const kNoRegionLf =
        "El archivo %File no tiene ninguna linea con \"!region File Declaration\".|"
        "Sus lineas terminan solo en LF, sin CR, y por eso se leyo como una sola linea.|"
        "Conviertalo a lineas CR LF (por ejemplo con unix2dos %File) y analicelo de nuevo.";

    explicit AnalizarWindow(Application& app);

    [[nodiscard]] HookAnswer INIT() override;
    [[nodiscard]] HookAnswer KILL() override;
    [[nodiscard]] HookAnswer TAKEACCEPTED(int control) override;
    [[nodiscard]] HookAnswer TAKEWINDOWEVENT(Event event) override;

    void refresh_accion1(const ProgressText& ACCION1) override;
    void refresh_accion2(const ProgressText& ACCION2) override;
    void refresh_window() override;

    Analysis& analysis() { return m_analysis; }
    ListBox* list() const { return control_as<ListBox>(LIST1); }
    int progress_repaints() const { return m_repaints; }

protected:
    void create_controls() override;

private:
    static constexpr std::uint16_t kFileLoadError = 23;

    void refresh_progress(int control);
    void run_analysis();
    void tell_modules_without_region();
    void repaint_progress();                                  // both progress fields, at once
    template <class Run> bool out_of_memory_shown(Run&& run); // false when run ran out of memory

    Analysis m_analysis;
    TableListModel* m_model = nullptr;
    QElapsedTimer m_since_repaint;
    bool m_running = false;
    int m_repaints = 0;
};

} // namespace cotejo::ui
