#pragma once

#include <QAbstractTableModel>
#include <QFrame>
#include <QStringList>

#include <set>

class QScrollBar;
class QTreeView;

namespace cotejo::ui {

// What a list box reports to its window, as the list box's own events.
enum class ListEvent {
    NewSelection,
    ScrollUp,
    ScrollDown,
    PageUp,
    PageDown,
    ScrollTop,
    ScrollBottom,
    ScrollDrag,
    AlertKey,
    Other,
};

// Keys (and mouse buttons) that can be bound to a list box so that they reach its window.
enum class AlertKey { None, MouseRightUp, CtrlHome, CtrlEnd };

struct ListBoxEvent {
    ListEvent event = ListEvent::Other;
    AlertKey key = AlertKey::None;
};

// The column layout a list box shows its lines in.
struct ListColumnLayout {
    bool header = false;
    QString header_text;
    int width = 0;  // pixels
    int indent = 0; // pixels
    int characters = 255;
};

// The texts of a list box's rows, one column.
class ListTextModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void set_lines(QStringList lines);
    const QStringList& lines() const { return m_lines; }
    void set_header(QString text, int characters);

private:
    QStringList m_lines;
    QString m_header;
    int m_characters = 255;
};

// A list box with both scroll bars. The vertical bar is a thumb of 0 to 100 that its owner
// places; with immediate scrolling the list does not move by itself but reports scroll events.
class PagedListBox : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY(PagedListBox)
public:
    // Everything a driver may change and must give back.
    struct Settings {
        QAbstractItemModel* model = nullptr;
        ListColumnLayout layout;
        bool horizontal_bar = false;
        bool vertical_bar = false;
        int horizontal_position = 0;
        int vertical_position = 0;
        bool immediate = false;
        std::set<AlertKey> alerts;
    };

    explicit PagedListBox(QWidget* parent = nullptr);

    Settings settings() const;
    void set_settings(const Settings& settings);

    void set_model(QAbstractItemModel* model);
    QAbstractItemModel* model() const;
    void set_layout(const ListColumnLayout& layout);
    const ListColumnLayout& layout() const { return m_layout; }
    void set_scroll_bars(bool horizontal, bool vertical);
    void set_immediate(bool on) { m_immediate = on; }
    bool immediate() const { return m_immediate; }
    void set_alerts(std::set<AlertKey> keys) { m_alerts = std::move(keys); }
    const std::set<AlertKey>& alerts() const { return m_alerts; }

    int visible_rows() const; // rows the list has room for
    int row_height() const;
    int selected_row() const; // from 0; -1 when none
    void select_row(int row);
    void set_thumb(int percent);
    int thumb() const;

    QTreeView* view() const { return m_view; }
    QScrollBar* vertical_bar() const { return m_vbar; }
    QScrollBar* horizontal_bar() const { return m_hbar; }

signals:
    void list_event(cotejo::ui::ListBoxEvent event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report(ListEvent event, AlertKey key = AlertKey::None);
    bool take_key(QKeyEvent* key);
    void on_bar_action(int action);

    QTreeView* m_view;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    QWidget* m_corner;
    ListColumnLayout m_layout;
    bool m_immediate = false;
    bool m_selecting = false;
    int m_wheel = 0;
    std::set<AlertKey> m_alerts;
};

} // namespace cotejo::ui

Q_DECLARE_METATYPE(cotejo::ui::ListBoxEvent)
