/*
 * Shows one page of a longer text in a tree view and turns the user's scrolling into events for an
 * owner that supplies the next page. With immediate scrolling on, the event filter and
 * on_bar_action catch keys, wheel and bar steps before the view or bar acts on them, and report()
 * sends each out as a list_event. The owner answers by filling the model, choosing a row and
 * placing the thumb, none of which is reported back. With it off, the view handles its input
 * itself. The settings can be read out and put back, so a list can be lent to another user for a
 * while.
 */
#include "ui/help/paged_list_box.h"

#include "ui/framework/list_box.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWheelEvent>

namespace cotejo::ui {

// The rows have no children, so a valid parent has zero rows; the same holds for columns.
int ListTextModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int ListTextModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant ListTextModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    // Only the text on display is cut, the stored line stays whole: with a limit of 255, a line of
    // 300 characters shows its first 255, and a shorter one shows in full.
    if (role == Qt::DisplayRole)
        return m_lines.at(index.row()).left(m_characters);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant ListTextModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header;
    return {};
}

// The reset makes an attached view forget its current row without a selection signal, so whoever
// sets new lines has to select a row again afterwards.
void ListTextModel::set_lines(QStringList lines) {
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void ListTextModel::set_header(QString text, int characters) {
    m_header = std::move(text);
    m_characters = characters;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
    // The character limit changes what data() returns, so the rows must be drawn anew. An empty
    // list has no index to name in the signal.
    if (!m_lines.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(m_lines.size()) - 1, 0));
}

namespace {

// Rows of one fixed height, so that the number of rows a list has room for is known before
// the list is shown; the column's indent is drawn here too.
class RowDelegate : public QStyledItemDelegate {
public:
    // The list is the delegate's Qt parent, so the delegate is deleted with it and m_list stays
    // valid for its lifetime.
    explicit RowDelegate(PagedListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list.row_height()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves: with an indent of 10, a cell from 0 to 200 is painted from 10
        // to 200. The indent is read at each paint, so a new layout needs no new delegate.
        indented.rect.adjust(m_list.layout().indent, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

private:
    PagedListBox& m_list;
};

} // namespace

PagedListBox::PagedListBox(QWidget* parent)
    : QFrame(parent), m_view(new QTreeView(this)), m_vbar(new QScrollBar(Qt::Vertical, this)),
      m_hbar(new QScrollBar(Qt::Horizontal, this)), m_corner(new QWidget(this)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    grid->setSpacing(0);
    grid->addWidget(m_view, 0, 0);
    grid->addWidget(m_vbar, 0, 1);
    grid->addWidget(m_hbar, 1, 0);
    grid->addWidget(m_corner, 1, 1);
    // Takes the two bars' own thicknesses, so that the corner fills exactly the square where they
    // meet.
    m_corner->setFixedSize(m_vbar->sizeHint().width(), m_hbar->sizeHint().height());
    m_corner->setAutoFillBackground(true);

    m_view->setFrameShape(QFrame::NoFrame);
    set_up_list_view(*m_view);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view's own horizontal bar stays hidden and drives this one, so that both bars of
    // the list meet at a corner as the bars of one list do.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* inner = m_view->horizontalScrollBar();
    m_hbar->setFocusPolicy(Qt::NoFocus);
    // The steps are copied along with the range, because they depend on the width of the view just
    // as the range does. The two value connections below call each other but do not loop, since
    // setValue emits nothing when the value is unchanged.
    connect(inner, &QScrollBar::rangeChanged, m_hbar, [this, inner](int min, int max) {
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(inner->pageStep());
        m_hbar->setSingleStep(inner->singleStep());
    });
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    m_view->setItemDelegate(new RowDelegate(*this));
    // Keys arrive at the view but mouse and wheel events at its viewport, so both need the filter;
    // the vertical bar needs it for the wheel.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_view);

    // The range is a percentage, not a number of rows. In immediate mode the steps have no effect
    // on the thumb, as on_bar_action puts it back.
    m_vbar->setRange(0, 100);
    m_vbar->setSingleStep(1);
    m_vbar->setPageStep(10);
    m_vbar->setFocusPolicy(Qt::NoFocus);
    m_vbar->installEventFilter(this);
    connect(m_vbar, &QScrollBar::actionTriggered, this, &PagedListBox::on_bar_action);
    connect(m_vbar, &QScrollBar::sliderReleased, this, [this] {
        if (m_immediate)
            report(ListEvent::ScrollDrag);
    });
    set_scroll_bars(false, false);
}

// The bars are asked isHidden(), not isVisible(), so that the answer is right even while the
// window itself is not shown.
PagedListBox::Settings PagedListBox::settings() const {
    Settings s;
    s.model = model();
    s.layout = m_layout;
    s.horizontal_bar = !m_hbar->isHidden();
    s.vertical_bar = !m_vbar->isHidden();
    s.horizontal_position = m_view->horizontalScrollBar()->value();
    s.vertical_position = m_vbar->value();
    s.immediate = m_immediate;
    s.alerts = m_alerts;
    return s;
}

// The order matters: the layout is applied to the model in place, and the column width sets how
// far the horizontal bar can go, so the positions come last. The selected row is not among the
// settings and is not brought back.
void PagedListBox::set_settings(const Settings& s) {
    set_model(s.model);
    set_layout(s.layout);
    set_scroll_bars(s.horizontal_bar, s.vertical_bar);
    m_view->horizontalScrollBar()->setValue(s.horizontal_position);
    m_vbar->setValue(s.vertical_position);
    m_immediate = s.immediate;
    m_alerts = s.alerts;
}

void PagedListBox::set_model(QAbstractItemModel* model) {
    if (m_view->model() == model)
        return;
    m_view->setModel(model);
    // The view makes a new selection model for each model it is given, so the connection has to be
    // made again here. The early return above keeps an unchanged model from being connected twice.
    if (auto* selection = m_view->selectionModel()) {
        connect(selection, &QItemSelectionModel::currentChanged, this, [this] {
            if (!m_selecting)
                report(ListEvent::NewSelection);
        });
    }
    // A new model knows nothing of the header text, character limit or column width, so the
    // current layout is applied to it.
    set_layout(m_layout);
}

QAbstractItemModel* PagedListBox::model() const {
    return m_view->model();
}

void PagedListBox::set_layout(const ListColumnLayout& layout) {
    m_layout = layout;
    if (auto* text = qobject_cast<ListTextModel*>(model()))
        text->set_header(layout.header_text, layout.characters);
    m_view->setHeaderHidden(!layout.header);
    // Section 0 exists only when the model has a column; without one the width waits in m_layout
    // until set_model applies it.
    if (model() && model()->columnCount() > 0)
        m_view->header()->resizeSection(0, layout.width);
}

void PagedListBox::set_scroll_bars(bool horizontal, bool vertical) {
    m_hbar->setHidden(!horizontal);
    m_corner->setHidden(!(horizontal && vertical));
    m_vbar->setHidden(!vertical);
}

int PagedListBox::row_height() const {
    return list_row_height(m_view->font());
}

int PagedListBox::visible_rows() const {
    // From the list's own size, so that it holds before the window is first shown.
    int room = height() - 2 * frameWidth();
    if (!m_hbar->isHidden())
        room -= m_hbar->sizeHint().height();
    if (!m_view->isHeaderHidden())
        room -= m_view->header()->sizeHint().height();
    // A row that fits only in part does not count: 180 pixels of room with rows of 17 give 10. The
    // result is at least 1, so that paging by this number always moves.
    return std::max(1, room / row_height());
}

int PagedListBox::selected_row() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row that does not exist, such as -1, clears the selection. m_selecting is set around both
// cases, so that a selection made by the program is not reported as NewSelection; otherwise the
// owner would answer its own change.
void PagedListBox::select_row(int row) {
    if (!model())
        return;
    m_selecting = true;
    const QModelIndex index = model()->index(row, 0);
    if (index.isValid())
        m_view->setCurrentIndex(index);
    else
        m_view->selectionModel()->clear();
    m_selecting = false;
}

// A percentage outside 0 to 100 is held to the bar's range. Moving the slider this way is not a
// step action, so on_bar_action reports nothing.
void PagedListBox::set_thumb(int percent) {
    m_vbar->setSliderPosition(percent);
    m_vbar->setValue(percent);
}

int PagedListBox::thumb() const {
    return m_vbar->value();
}

void PagedListBox::report(ListEvent event, AlertKey key) {
    emit list_event(ListBoxEvent{event, key});
}

// True means the key is used up and the view never sees it; false lets the view or the dialog have
// it.
bool PagedListBox::take_key(QKeyEvent* key) {
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_Up:
        report(ListEvent::ScrollUp);
        return true;
    case Qt::Key_Down:
        report(ListEvent::ScrollDown);
        return true;
    case Qt::Key_PageUp:
        report(ListEvent::PageUp);
        return true;
    case Qt::Key_PageDown:
        report(ListEvent::PageDown);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (!ctrl)
            return true;
        const bool home = key->key() == Qt::Key_Home;
        const AlertKey alert = home ? AlertKey::CtrlHome : AlertKey::CtrlEnd;
        // A bound key reaches the owner as an alert, an unbound one as plain scrolling: Ctrl+End
        // gives AlertKey with CtrlEnd when it is in m_alerts, otherwise ScrollBottom.
        if (m_alerts.count(alert))
            report(ListEvent::AlertKey, alert);
        else
            report(home ? ListEvent::ScrollTop : ListEvent::ScrollBottom);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: // horizontal scrolling stays the list's own
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        return true; // no type-ahead search: the rows are only the page on display
    }
}

bool PagedListBox::eventFilter(QObject* watched, QEvent* event) {
    if (!m_immediate)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == m_view)
            return take_key(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == m_view->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Other buttons are swallowed on the press, so that a right click leaves the selected
            // row as it is.
            if (mouse->button() != Qt::LeftButton)
                return true;
            // A click below the last row gives the list the focus but is kept from the view, so
            // the selection stays.
            if (!m_view->indexAt(mouse->position().toPoint()).isValid()) {
                m_view->setFocus(Qt::MouseFocusReason);
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_view->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                if (m_alerts.count(AlertKey::MouseRightUp))
                    report(ListEvent::AlertKey, AlertKey::MouseRightUp);
                return true;
            }
        }
        break;
    case QEvent::Wheel:
        if (watched == m_view->viewport() || watched == m_vbar) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // One notch of a common wheel is 120 units and scrolls three rows. Finer devices send
            // less, so the rest is kept: three turns of 50 make 150, which reports three ScrollUp
            // and leaves 30 for the next event.
            m_wheel += wheel->angleDelta().y();
            for (; m_wheel >= 120; m_wheel -= 120)
                for (int i = 0; i < 3; ++i)
                    report(ListEvent::ScrollUp);
            for (; m_wheel <= -120; m_wheel += 120)
                for (int i = 0; i < 3; ++i)
                    report(ListEvent::ScrollDown);
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// The bar emits actionTriggered after moving its slider but before taking over the new value.
// Setting the slider back to the value in between cancels the step, and the owner places the thumb
// once it has scrolled.
void PagedListBox::on_bar_action(int action) {
    if (!m_immediate)
        return;
    ListEvent event = ListEvent::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        event = ListEvent::ScrollDown;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        event = ListEvent::ScrollUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        event = ListEvent::PageDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        event = ListEvent::PageUp;
        break;
    case QAbstractSlider::SliderToMinimum:
        event = ListEvent::ScrollTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        event = ListEvent::ScrollBottom;
        break;
    default:
        return; // a drag in progress: the page follows when the thumb is let go
    }
    // The thumb shows where the selection is, not where the bar would step to.
    m_vbar->setSliderPosition(m_vbar->value());
    report(event);
}

} // namespace cotejo::ui
