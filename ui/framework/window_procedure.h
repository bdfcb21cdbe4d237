#pragma once

#include "app/settings_store.h"
#include "ui/framework/dialog_units.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace cotejo {
class Application;
class RelationHandle;
} // namespace cotejo

namespace cotejo::ui {

// What a hook answers, with the numbers the windows have always used.
enum class HookAnswer : int {
    GoOn = 0,
    CloseNow = 3,  // the event loop ends and the closing steps run
    StopEvent = 5, // the rest of this event's handling is skipped
};

enum class Event {
    Accepted,     // a button was pressed
    Selected,     // a control gained the focus
    NewSelection, // a list's highlighted row moved
    Scrolled,     // a list was scrolled
    OpenWindow,
    Timer,
    Sized,
    User, // anything a window posts for itself
};

struct WindowDefinition {
    QString title;
    int width = 0; // dialog units of the window's font
    int height = 0;
    QString font_family = QStringLiteral("Times New Roman");
    int font_points = 10;
    bool bold = false;
    bool centred = false;
    bool resizable = false; // every window here has a fixed frame
};

class ThisWindow;

// The window's placement as the settings store sees it, in dialog units of the window's font.
class WindowPlacement : public PlacementTarget {
public:
    WindowPlacement(QWidget& window, const DialogUnits& units, bool resizable);
    bool is_maximised() const override;
    bool is_minimised() const override;
    bool is_resizable() const override { return m_resizable; }
    std::int32_t x() const override;
    std::int32_t y() const override;
    std::int32_t width() const override;
    std::int32_t height() const override;
    void set_maximised(bool on) override;
    void set_minimised(bool on) override;
    void move_to(std::int32_t x, std::int32_t y) override;
    void resize_to(std::int32_t width, std::int32_t height) override;

private:
    QWidget& m_window;
    DialogUnits m_units;
    bool m_resizable;
};

// The modal window itself: Escape and the window manager's close do nothing, so the window
// closes only when its procedure says so. Both reach the dialog as reject(), which refuses.
class ProcedureDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProcedureDialog(QWidget* parent);
    void allow_close() { m_may_close = true; }

public slots:
    void reject() override;

private:
    bool m_may_close = false;
};

// One window procedure's window object. A procedure derives from it, creates its controls in
// create_controls() in the order of their numbers and fills in the hooks; run() drives the
// lifecycle common to every window.
class ThisWindow : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ThisWindow)
public:
    ThisWindow(Application& app, std::string procedure_name, WindowDefinition definition);
    ~ThisWindow() override;

    // Opening, the event loop, closing. Returns the response code left in GLOBALRESPONSE.
    std::uint8_t run();

    // Files the window opens on INIT and closes on KILL, in this order.
    void use_file(RelationHandle& file) { m_files.push_back(&file); }

    [[nodiscard]] virtual HookAnswer INIT();
    [[nodiscard]] virtual HookAnswer KILL();
    [[nodiscard]] virtual HookAnswer TAKEACCEPTED(int control);
    [[nodiscard]] virtual HookAnswer TAKEFIELDEVENT(int control, Event event);
    [[nodiscard]] virtual HookAnswer TAKEWINDOWEVENT(Event event);
    [[nodiscard]] virtual HookAnswer RESET();

    // Delivers one event as the window's loop does; closes the window on CloseNow.
    HookAnswer take_event(int control, Event event);
    void post_close(); // the loop ends after the current event

    // Controls, numbered from 1 in creation order (= tab order). Each call names the number
    // its window's enum gives the control, and throws std::logic_error when the creation order
    // gives another, so the enum and the order cannot drift apart. Geometry in dialog units;
    // a negative width or height means the natural size of the text.
    void add_button(int number, const QString& text, int x, int y, int width, int height);
    void add_prompt(int number, const QString& text, int x, int y, int width = -1, int height = -1);
    void add_string(int number, std::function<QString()> value, int x, int y, int width,
                    int height = -1, Qt::Alignment alignment = Qt::AlignLeft);
    void add_line(int number, int x, int y, int width, int height);
    // refresh brings the widget up to date when the control or the whole window is displayed.
    void add_widget(int number, QWidget* widget, int x, int y, int width, int height,
                    std::function<void()> refresh = {});

    QWidget* control(int number) const;
    template <class T> T* control_as(int number) const { return qobject_cast<T*>(control(number)); }
    int control_count() const { return static_cast<int>(m_controls.size()); }
    int number_of(const QWidget* widget) const; // 0 when it is none of the window's controls

    void set_default_button(int number);
    void enable(int number);
    void disable(int number);
    bool is_enabled(int number) const;
    void select(int number); // gives the control the focus
    int focused_control() const;
    void press(int number); // as a click: only an enabled button reacts

    void display();           // refreshes every control from its variable, then repaints
    void display(int number); // one control
    void repaint_now(int number);
    void reset(); // RESET, then display()

    void set_timer(int hundredths); // 0 stops it; each tick is Event::Timer

    ProcedureDialog* window() const { return m_window; }
    bool window_opened() const { return !m_window.isNull(); }
    const DialogUnits& units() const { return m_units; }
    const QFont& font() const { return m_font; }
    Application& app() const { return m_app; }
    const std::string& procedure_name() const { return m_procedure_name; }
    std::uint8_t request() const { return m_request; }
    void set_response(std::uint8_t response) { m_response = response; }
    std::uint8_t response() const { return m_response; }
    WindowPlacement placement() const;

    // Tests watch every window: called on the window's loop once its open event is handled.
    using OpenObserver = std::function<void(ThisWindow&)>;
    static void set_open_observer(OpenObserver observer);

protected:
    virtual void create_controls() = 0;
    void open_window(); // creates the dialog and its controls
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QPointer<QWidget> widget;
        std::function<void()> refresh;
    };
    void add_control(int number, QWidget* widget, std::function<void()> refresh);
    void place(QWidget* widget, int x, int y, int width, int height);

    Application& m_app;
    std::string m_procedure_name;
    WindowDefinition m_definition;
    QFont m_font;
    DialogUnits m_units;
    std::vector<RelationHandle*> m_files;
    bool m_files_opened = false;
    bool m_name_set = false;
    bool m_close_posted = false;
    std::uint8_t m_request = 0;
    std::uint8_t m_response = 2;
    QPointer<ProcedureDialog> m_window;
    std::vector<Control> m_controls;
    QTimer* m_timer = nullptr;
};

// The window that is active now (innermost), for parenting modal dialogs.
QWidget* active_procedure_window();

} // namespace cotejo::ui
