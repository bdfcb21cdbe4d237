#pragma once

#include "ui/framework/dialog_units.h"

#include <QString>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <vector>

namespace cotejo::ui {

// Cell colours of a list entry beyond the usual roles: Qt::ForegroundRole and
// Qt::BackgroundRole hold the colours of an unselected row, these those of the selected row.
constexpr int kSelectedForegroundRole = Qt::UserRole + 1;
constexpr int kSelectedBackgroundRole = Qt::UserRole + 2;

// A colour as 0x00BBGGRR; -1 means the list's own colour.
QColor colour_from_bgr(int colour);

struct ListColumn {
    int width = 0; // dialog units of the window's font
    Qt::Alignment alignment = Qt::AlignLeft;
    int indent = 0; // dialog units from the aligned edge (left) or the centre offset
    QString header;
    Qt::Alignment header_alignment = Qt::AlignLeft;
};

// A column of a list over entries of type Entry: its look and the value it shows, in one row
// of one table, so that a column is added or moved in one place.
template <class Entry> struct ValueColumn {
    ListColumn look;
    QString (*value)(const Entry&);
};

template <class Entry>
std::vector<ListColumn> looks_of(const std::vector<ValueColumn<Entry>>& columns) {
    std::vector<ListColumn> looks;
    looks.reserve(columns.size());
    for (const ValueColumn<Entry>& column : columns)
        looks.push_back(column.look);
    return looks;
}

// What every list's view is: flat rows of one height, one highlighted row, no editing, no
// eliding, columns that neither stretch nor move.
void set_up_list_view(QTreeView& view);
// The height of one row of a list in `font`.
int list_row_height(const QFont& font);

// A column header's text and alignment, as a model answers headerData() from its columns.
QVariant column_header(const std::vector<ListColumn>& columns, int section,
                       Qt::Orientation orientation, int role);

// Paints each cell with its column's alignment and indent, its colours by selection state,
// and the separator line on its right.
class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ListCellDelegate(std::vector<ListColumn> columns, DialogUnits units, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<ListColumn> m_columns;
    DialogUnits m_units;
};

// A list box: one highlighted row, column headers, resizable columns, no editing.
class ListBox : public QTreeView {
    Q_OBJECT
public:
    ListBox(std::vector<ListColumn> columns, const DialogUnits& window_units,
            QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    int highlighted_row() const; // from 1; 0 when nothing is highlighted
    void highlight_row(int row); // from 1
    int rows_in_view() const;    // how many rows the list has room for
    const std::vector<ListColumn>& columns() const { return m_columns; }
    const DialogUnits& window_units() const { return m_units; }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void apply_columns();

    std::vector<ListColumn> m_columns;
    DialogUnits m_units;
};

} // namespace cotejo::ui
