/*
 * Builds the program's flat, single-highlight lists on QTreeView. A ListBox copies its column
 * descriptions into a ListCellDelegate, which does all the cell painting, while the widths are
 * turned from dialog units into pixels once a model is attached. Rows are counted from 1 in the
 * public highlight methods and from 0 in the model. The row height comes from one function, so
 * that painting and the count of visible rows agree.
 */
#include "ui/framework/list_box.h"

#include <QHeaderView>
#include <QPainter>

namespace cotejo::ui {

QColor colour_from_bgr(int colour) {
    if (colour < 0)
        return {};
    // Red sits in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue. The invalid
    // colour returned for a negative value is what ListCellDelegate::paint() replaces with a
    // palette colour.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void set_up_list_view(QTreeView& view) {
    view.setRootIsDecorated(false);
    view.setItemsExpandable(false);
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setTextElideMode(Qt::ElideNone);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.header()->setStretchLastSection(false);
    view.header()->setSectionsMovable(false);
}

int list_row_height(const QFont& font) {
    return QFontMetrics(font).height() + 2;
}

QVariant column_header(const std::vector<ListColumn>& columns, int section,
                       Qt::Orientation orientation, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size()))
        return {};
    const ListColumn& spec = columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return spec.header;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(spec.header_alignment | Qt::AlignVCenter);
    return {};
}

ListCellDelegate::ListCellDelegate(std::vector<ListColumn> columns, DialogUnits units,
                                   QObject* parent)
    : QStyledItemDelegate(parent), m_columns(std::move(columns)), m_units(units) {}

// Draws the whole cell without calling the base class, so nothing of the style's own item drawing,
// such as a focus frame or an icon, appears.
void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    QColor background =
        (selected ? index.data(kSelectedBackgroundRole) : index.data(Qt::BackgroundRole))
            .value<QColor>();
    QColor foreground =
        (selected ? index.data(kSelectedForegroundRole) : index.data(Qt::ForegroundRole))
            .value<QColor>();
    // A role the model leaves unanswered yields an invalid colour and lands here. The Active group
    // is named outright, so the selected row looks the same when the list has no focus.
    if (!background.isValid())
        background = selected ? palette.color(QPalette::Active, QPalette::Highlight)
                              : palette.color(QPalette::Base);
    if (!foreground.isValid())
        foreground = selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                              : palette.color(QPalette::Text);

    painter->save();
    painter->fillRect(option.rect, background);
    const std::size_t column = static_cast<std::size_t>(index.column());
    static const ListColumn kPlain;
    const ListColumn& spec = column < m_columns.size() ? m_columns[column] : kPlain;
    // The last pixel column of the cell is kept free for the separator line.
    QRect text_rect = option.rect.adjusted(0, 0, -1, 0);
    // With a base width of 8 pixels, an indent of 2 units becomes 2 * 8 / 4 = 4 pixels. Centred
    // text is shifted by that amount; right-aligned and left-aligned text is moved in from its
    // edge.
    const int indent = m_units.to_pixels_x(spec.indent);
    if (spec.alignment & Qt::AlignHCenter)
        text_rect.translate(indent, 0);
    else if (spec.alignment & Qt::AlignRight)
        text_rect.adjust(0, 0, -indent, 0);
    else
        text_rect.adjust(indent, 0, 0, 0);
    painter->setPen(foreground);
    painter->setFont(option.font);
    // A shifted centred rectangle can reach beyond the cell, so the clip keeps its text off the
    // neighbouring column and the separator.
    painter->setClipRect(option.rect.adjusted(0, 0, -1, 0));
    painter->drawText(
        text_rect, static_cast<int>((spec.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
        index.data(Qt::DisplayRole).toString());
    // The separator lies in the pixel column the clip leaves out, so clipping has to end before
    // the line is drawn.
    painter->setClipping(false);
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Only the height counts here, since column widths are set from the column descriptions and
    // not from the contents.
    return {0, list_row_height(option.font)};
}

ListBox::ListBox(std::vector<ListColumn> columns, const DialogUnits& window_units, QWidget* parent)
    : QTreeView(parent), m_columns(std::move(columns)), m_units(window_units) {
    set_up_list_view(*this);
    setIndentation(0);
    // The view does not take ownership of a delegate; passing the list as parent is what gets it
    // deleted.
    setItemDelegate(new ListCellDelegate(m_columns, m_units, this));
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setMinimumSectionSize(4);
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void ListBox::setModel(QAbstractItemModel* model) {
    // The header has no sections until a model is attached, so the widths can only be applied
    // after this call.
    QTreeView::setModel(model);
    apply_columns();
}

void ListBox::apply_columns() {
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const int column = static_cast<int>(i);
        header()->resizeSection(column, m_units.to_pixels_x(m_columns[i].width));
    }
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    // The highlight can move but never vanish: a click below the rows, Ctrl+click and
    // Ctrl+Space would clear it.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const auto command = QTreeView::selectionCommand(index, event);
    // Ctrl+click on the highlighted row arrives as Toggle and would clear it; selecting the row
    // afresh keeps it highlighted.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return command;
}

int ListBox::highlighted_row() const {
    const QModelIndex current = currentIndex();
    // The current index may point at a row that is not selected, so both are checked before a row
    // is reported.
    if (!current.isValid() || !selectionModel() ||
        !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return 0;
    return current.row() + 1;
}

void ListBox::highlight_row(int row) {
    // A row out of range is ignored and the present highlight stays.
    if (!model() || row < 1 || row > model()->rowCount())
        return;
    const QModelIndex index = model()->index(row - 1, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

int ListBox::rows_in_view() const {
    const int row_height = std::max(1, list_row_height(font()));
    // Partly visible rows are not counted: 100 pixels at 18 per row give 5. The result is at least
    // 1, even for a list with no height yet.
    return std::max(1, viewport()->height() / row_height);
}

} // namespace cotejo::ui
