#pragma once

#include "engine/summary_table.h"
#include "ui/framework/list_box.h"
#include "ui/framework/window_procedure.h"

#include <QAbstractTableModel>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cotejo::ui {

// One entry of QUEUE:BROWSE.
struct BrowseEntry {
    SummaryColumn TABLA1;
    std::int32_t TABLA1_NORMALFG = -1;
    std::int32_t TABLA1_NORMALBG = -1;
    std::int32_t TABLA1_SELECTEDFG = -1;
    std::int32_t TABLA1_SELECTEDBG = -1;
    SummaryColumn TABLA2;
    std::uint8_t MARK = 0;
    std::int64_t VIEWPOSITION = 0; // row number in RESUMEN
};

constexpr std::int32_t kHighlightColour = 0x80FFFF; // pale yellow, 0x00BBGGRR

// The colouring rule run on every row that enters the display list.
void SETQUEUERECORD(BrowseEntry& entry);

// BRW1 with QUEUE:BROWSE: RESUMEN in row order, loaded a screenful at a time as the list
// asks for rows; only the pages on display and their neighbours are held.
class SummaryBrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr std::size_t kPagesHeld = 3;
    static constexpr std::size_t kColumns = 2; // those of value_columns()

    explicit SummaryBrowseModel(SummaryTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // As the table model's own, without asking rowCount and columnCount through virtual calls:
    // the list view asks both of every row whenever it lays out its rows.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void set_page_size(int rows) { m_page_size = rows < 1 ? 1 : rows; }
    int page_size() const { return m_page_size; }
    void reload(); // counts the rows again and drops the pages held
    const BrowseEntry* entry(std::int64_t row) const; // from 1; loads its page when needed

    std::int64_t rows_loaded() const { return m_rows_loaded; } // row reads so far
    std::size_t rows_held() const;

    static const std::vector<ValueColumn<BrowseEntry>>& value_columns();
    static const std::vector<ListColumn>& columns(); // their looks, built once

private:
    int rows() const { return static_cast<int>(std::min<std::int64_t>(m_count, INT32_MAX)); }

    SummaryTable& m_table;
    std::int64_t m_count = 0;
    int m_page_size = 20;
    mutable std::map<std::int64_t, std::vector<BrowseEntry>> m_pages; // by first row
    mutable std::vector<std::int64_t> m_page_order;                   // most recent last
    mutable std::int64_t m_rows_loaded = 0;
};

// VER_RESUMEN: the side-by-side rows of RESUMEN, differing lines in yellow.
class VerResumenWindow : public ThisWindow {
    Q_OBJECT
public:
    enum Control { LIST = 1, PROMPT1, OKBUTTON, BUTTON1 };
    static inline const QString kPrompt =
        QStringLiteral("Resaltado en amarillo cuando existen diferencias ente ambas");

    explicit VerResumenWindow(Application& app);

    [[nodiscard]] HookAnswer INIT() override;
    [[nodiscard]] HookAnswer TAKEACCEPTED(int control) override;
    [[nodiscard]] HookAnswer TAKEWINDOWEVENT(Event event) override;
    [[nodiscard]] HookAnswer RESET() override;

    ListBox* list() const { return control_as<ListBox>(LIST); }
    SummaryBrowseModel* BRW1() const { return m_browse; }

protected:
    void create_controls() override;

private:
    SummaryBrowseModel* m_browse = nullptr;
};

} // namespace cotejo::ui
