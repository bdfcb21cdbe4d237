/*
 * Runs a modal window from opening to closing around hooks that a derived class overrides. run()
 * calls INIT(), which opens files and builds the dialog, then enters the dialog's loop and ends
 * with KILL(). Clicks, focus changes and timer ticks all meet in take_event(), which picks the
 * hook and turns CloseNow into post_close(). A shared stack of open windows gives each new dialog
 * its parent, so windows nest and the last one opened is the innermost. Control numbers run from
 * 1, and 0 stands for the window itself.
 */
#include "ui/framework/window_procedure.h"

#include "app/application.h"
#include "app/file_object.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cotejo::ui {

namespace {

// The stack behind active_procedure_window(), innermost window last. It holds plain pointers, so a
// dialog has to be taken off with forget_window() before it is deleted.
std::vector<ProcedureDialog*>& open_windows() {
    static std::vector<ProcedureDialog*> windows;
    return windows;
}

// Removes by value, so a second call for the same window, from the destructor after KILL(), finds
// nothing and does no harm.
void forget_window(ProcedureDialog* window) {
    auto& windows = open_windows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

ThisWindow::OpenObserver& open_observer() {
    static ThisWindow::OpenObserver observer;
    return observer;
}

const QColor kDialogGrey(212, 208, 200);

QFont window_font(const WindowDefinition& definition) {
    QFont font(definition.font_family);
    font.setPointSize(definition.font_points);
    font.setBold(definition.bold);
    return font;
}

} // namespace

// Null while no window is open; the first dialog then gets no parent.
QWidget* active_procedure_window() {
    auto& windows = open_windows();
    return windows.empty() ? nullptr : windows.back();
}

WindowPlacement::WindowPlacement(QWidget& window, const DialogUnits& units, bool resizable)
    : m_window(window), m_units(units), m_resizable(resizable) {}

bool WindowPlacement::is_maximised() const {
    return m_window.windowState() & Qt::WindowMaximized;
}
bool WindowPlacement::is_minimised() const {
    return m_window.windowState() & Qt::WindowMinimized;
}
std::int32_t WindowPlacement::x() const {
    return m_units.from_pixels_x(m_window.pos().x());
}
std::int32_t WindowPlacement::y() const {
    return m_units.from_pixels_y(m_window.pos().y());
}
std::int32_t WindowPlacement::width() const {
    return m_units.from_pixels_x(m_window.width());
}
std::int32_t WindowPlacement::height() const {
    return m_units.from_pixels_y(m_window.height());
}

// Changes one flag of the current state and leaves the others as they are.
void WindowPlacement::set_maximised(bool on) {
    m_window.setWindowState(m_window.windowState().setFlag(Qt::WindowMaximized, on));
}

void WindowPlacement::set_minimised(bool on) {
    m_window.setWindowState(m_window.windowState().setFlag(Qt::WindowMinimized, on));
}

// Starts from the present pixel position, so an axis passed as kUnsetCoordinate stays exactly
// where it is and takes no rounding through dialog units.
void WindowPlacement::move_to(std::int32_t x, std::int32_t y) {
    QPoint position = m_window.pos();
    if (x != kUnsetCoordinate)
        position.setX(m_units.to_pixels_x(x));
    if (y != kUnsetCoordinate)
        position.setY(m_units.to_pixels_y(y));
    m_window.move(position);
}

// Qt keeps the result within the window's minimum and maximum size, and open_window() sets both to
// the defined size.
void WindowPlacement::resize_to(std::int32_t width, std::int32_t height) {
    QSize size = m_window.size();
    if (width != kUnsetCoordinate)
        size.setWidth(m_units.to_pixels_x(width));
    if (height != kUnsetCoordinate)
        size.setHeight(m_units.to_pixels_y(height));
    m_window.resize(size);
}

ProcedureDialog::ProcedureDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {}

// The gate is opened by allow_close(), which post_close() and KILL() call before they close or
// hide the dialog.
void ProcedureDialog::reject() {
    if (m_may_close)
        QDialog::reject();
}

// The font is built from m_definition and the units from m_font, so the three members must stay
// declared in that order. The definition parameter has already been moved from by then.
ThisWindow::ThisWindow(Application& app, std::string procedure_name, WindowDefinition definition)
    : m_app(app), m_procedure_name(std::move(procedure_name)), m_definition(std::move(definition)),
      m_font(window_font(m_definition)), m_units(m_font) {}

// The dialog may already be gone, deleted along with its parent dialog; the weak pointer is then
// null and the delete does nothing.
ThisWindow::~ThisWindow() {
    forget_window(m_window.data());
    delete m_window.data();
}

// An empty observer turns the watching off, because run() tests it before calling it.
void ThisWindow::set_open_observer(OpenObserver observer) {
    open_observer() = std::move(observer);
}

// KILL() runs even when INIT() refuses or a close was posted before the loop began; in both cases
// exec() is skipped, as an earlier done() could not end a loop started afterwards.
std::uint8_t ThisWindow::run() {
    if (INIT() == HookAnswer::GoOn && m_window && !m_close_posted) {
        // A zero timer delivers the open event from inside the loop that exec() starts, so a hook
        // that closes the window there has a loop to end.
        QTimer::singleShot(0, m_window, [this] {
            if (m_close_posted)
                return;
            take_event(0, Event::OpenWindow);
            if (!m_close_posted && open_observer()) {
                // Another turn of the loop lets the open event's handler return first. The
                // conditions are tested again because the window may close or the observer change
                // in between.
                QTimer::singleShot(0, m_window, [this] {
                    if (!m_close_posted && open_observer())
                        open_observer()(*this);
                });
            }
        });
        m_window->exec();
    }
    static_cast<void>(KILL()); // the window closes whatever KILL answers
    return m_response;
}

// A derived INIT() calls this one first if it needs the window or its controls, which exist only
// after open_window().
HookAnswer ThisWindow::INIT() {
    m_app.GLOBALERRORS().set_procedure_name(m_procedure_name);
    m_name_set = true;
    // The request is taken once and zeroed, so a window opened later from this one does not find
    // it by accident; request() keeps the value.
    m_request = m_app.codes.GLOBALREQUEST;
    m_app.codes.GLOBALREQUEST = 0;
    m_app.codes.GLOBALRESPONSE = 0;
    for (RelationHandle* file : m_files)
        file->open();
    m_files_opened = true;
    open_window();
    // Comes after open_window() because placement() needs the dialog, and so that a restored
    // position replaces the one chosen there.
    WindowPlacement target = placement();
    m_app.INIMGR().restore(m_procedure_name, target);
    return HookAnswer::GoOn;
}

// Each step checks what INIT() got done, so this also works after an opening that was cut short.
// The flags keep the files and the procedure name from being released twice.
HookAnswer ThisWindow::KILL() {
    if (m_timer)
        m_timer->stop();
    if (m_files_opened) {
        for (RelationHandle* file : m_files)
            file->close();
        m_files_opened = false;
    }
    if (m_window) {
        WindowPlacement target = placement();
        m_app.INIMGR().save(m_procedure_name, target);
    }
    if (m_name_set) {
        m_app.GLOBALERRORS().clear_procedure_name();
        m_name_set = false;
    }
    // The dialog is only hidden here and lives until the destructor, so a derived KILL() can still
    // reach the controls after calling this one. Taking it off the stack makes the window below
    // the innermost again.
    if (m_window) {
        m_window->allow_close();
        m_window->hide();
        forget_window(m_window.data());
    }
    // A window opened from this one has left its own code here, so this window's response is
    // written at the very end for its caller.
    m_app.codes.GLOBALRESPONSE = m_response;
    return HookAnswer::GoOn;
}

HookAnswer ThisWindow::TAKEACCEPTED(int) {
    return HookAnswer::GoOn;
}
HookAnswer ThisWindow::TAKEFIELDEVENT(int, Event) {
    return HookAnswer::GoOn;
}

// Gives the focus to the first control that is enabled and takes Tab. With a prompt as 1, a
// disabled button as 2 and an enabled one as 3, the focus goes to 3. An override that does not
// call this one has to place the focus itself.
HookAnswer ThisWindow::TAKEWINDOWEVENT(Event event) {
    if (event == Event::OpenWindow) {
        for (int n = 1; n <= control_count(); ++n) {
            QWidget* widget = control(n);
            if (widget && widget->isEnabled() && widget->focusPolicy() & Qt::TabFocus) {
                select(n);
                break;
            }
        }
    }
    return HookAnswer::GoOn;
}

HookAnswer ThisWindow::RESET() {
    return HookAnswer::GoOn;
}

// A button press goes to TAKEACCEPTED() first and reaches TAKEFIELDEVENT() only if that answers
// GoOn. If button 2 answers CloseNow, the second hook is skipped and the close is posted. Once a
// close is posted no hook is called any more.
HookAnswer ThisWindow::take_event(int control, Event event) {
    if (m_close_posted)
        return HookAnswer::CloseNow;
    HookAnswer answer = HookAnswer::GoOn;
    if (control == 0) {
        answer = TAKEWINDOWEVENT(event);
    } else {
        if (event == Event::Accepted)
            answer = TAKEACCEPTED(control);
        if (answer == HookAnswer::GoOn)
            answer = TAKEFIELDEVENT(control, event);
    }
    if (answer == HookAnswer::CloseNow)
        post_close();
    return answer;
}

void ThisWindow::post_close() {
    if (m_close_posted)
        return;
    // Set before the dialog is closed, so that focus changes caused by closing it reach no hook.
    m_close_posted = true;
    if (m_window) {
        m_window->allow_close();
        m_window->done(QDialog::Rejected);
    }
}

// The dialog joins the stack only at the end: if create_controls() throws, it was never listed,
// and the destructor deletes it.
void ThisWindow::open_window() {
    m_window = new ProcedureDialog(active_procedure_window());
    m_window->setWindowTitle(m_definition.title);
    m_window->setFont(m_font);
    m_window->setModal(true);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, kDialogGrey);
    palette.setColor(QPalette::Button, kDialogGrey);
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    m_window->setFixedSize(m_units.to_pixels(m_definition.width, m_definition.height));

    create_controls();
    // Chains neighbours in number order: three controls give the pairs 1-2 and 2-3, and fewer than
    // two give none.
    for (int n = 1; n < control_count(); ++n)
        QWidget::setTabOrder(control(n), control(n + 1));

    // No position of its own: centred where asked, otherwise cascaded from its parent.
    QWidget* parent = m_window->parentWidget();
    // The parent's screen is preferred, so a centred window appears on the monitor its parent is
    // on.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (m_definition.centred && screen) {
        QRect frame(QPoint(), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    } else if (parent) {
        // A parent at (100, 80) puts this window at (124, 104), leaving the parent's title bar in
        // view.
        m_window->move(parent->pos() + QPoint(24, 24));
    } else if (screen) {
        m_window->move(screen->availableGeometry().topLeft() + QPoint(24, 24));
    }

    open_windows().push_back(m_window);
}

// Needs an existing dialog. The result refers to that dialog and must not outlive it.
WindowPlacement ThisWindow::placement() const {
    return WindowPlacement(*m_window, m_units, m_definition.resizable);
}

// The widget is stored first, so control_count() is the number it really received. A control
// declared as 3 but created second throws "control 3 is created as number 2".
void ThisWindow::add_control(int number, QWidget* widget, std::function<void()> refresh) {
    m_controls.push_back({widget, std::move(refresh)});
    if (number != control_count()) {
        throw std::logic_error(m_procedure_name + ": control " + std::to_string(number) +
                               " is created as number " + std::to_string(control_count()));
    }
    // Watches the control itself, not its children, for eventFilter().
    widget->installEventFilter(this);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this,
                [this, number] { take_event(number, Event::Accepted); });
    }
}

// A label is measured as one line of its text, so its text must be set before this call. A natural
// height is at least one line of the font, which keeps an empty label from collapsing; a height of
// 0 is taken literally.
void ThisWindow::place(QWidget* widget, int x, int y, int width, int height) {
    QSize natural = widget->sizeHint();
    if (auto* label = qobject_cast<QLabel*>(widget))
        natural = label->fontMetrics().size(Qt::TextSingleLine, label->text());
    const int w = width < 0 ? natural.width() : m_units.to_pixels_x(width);
    const int h = height < 0 ? std::max(natural.height(), QFontMetrics(widget->font()).height())
                             : m_units.to_pixels_y(height);
    widget->setGeometry(m_units.to_pixels_x(x), m_units.to_pixels_y(y), w, h);
}

void ThisWindow::add_button(int number, const QString& text, int x, int y, int width, int height) {
    auto* button = new QPushButton(text, m_window);
    // Lets Enter press whichever button has the focus.
    button->setAutoDefault(true);
    place(button, x, y, width, height);
    add_control(number, button, {});
}

void ThisWindow::add_prompt(int number, const QString& text, int x, int y, int width, int height) {
    auto* label = new QLabel(text, m_window);
    // Text that looks like markup is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setMargin(0);
    label->setContentsMargins(0, 0, 0, 0);
    place(label, x, y, width, height);
    add_control(number, label, {});
}

// Calls value at once, because place() may need the text to measure, and keeps it for later
// refreshes, so whatever it captures must stay alive as long as the window can be displayed.
void ThisWindow::add_string(int number, std::function<QString()> value, int x, int y, int width,
                            int height, Qt::Alignment alignment) {
    auto* label = new QLabel(m_window);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setContentsMargins(0, 0, 0, 0);
    label->setText(value());
    place(label, x, y, width, height);
    add_control(number, label, [label, value = std::move(value)] { label->setText(value()); });
}

// A width of 0 makes a vertical line and any other width a horizontal one. The zero side is raised
// to one pixel, without which the line would not show.
void ThisWindow::add_line(int number, int x, int y, int width, int height) {
    auto* line = new QFrame(m_window);
    line->setFrameShape(width == 0 ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(palette);
    const int px = m_units.to_pixels_x(x);
    const int py = m_units.to_pixels_y(y);
    line->setGeometry(px, py, std::max(1, m_units.to_pixels_x(width)),
                      std::max(1, m_units.to_pixels_y(height)));
    line->setFocusPolicy(Qt::NoFocus);
    add_control(number, line, {});
}

// The dialog becomes the widget's parent and so its owner; the caller must not delete it.
void ThisWindow::add_widget(int number, QWidget* widget, int x, int y, int width, int height,
                            std::function<void()> refresh) {
    widget->setParent(m_window);
    place(widget, x, y, width, height);
    add_control(number, widget, std::move(refresh));
}

// Null for a number out of range and also for a widget already destroyed, so callers test the
// result.
QWidget* ThisWindow::control(int number) const {
    if (number < 1 || number > control_count())
        return nullptr;
    return m_controls[static_cast<std::size_t>(number - 1)].widget;
}

int ThisWindow::number_of(const QWidget* widget) const {
    for (int n = 1; n <= control_count(); ++n)
        if (control(n) == widget)
            return n;
    return 0;
}

void ThisWindow::set_default_button(int number) {
    if (auto* button = control_as<QPushButton>(number))
        button->setDefault(true);
}

void ThisWindow::enable(int number) {
    if (QWidget* widget = control(number))
        widget->setEnabled(true);
}

void ThisWindow::disable(int number) {
    if (QWidget* widget = control(number))
        widget->setEnabled(false);
}

bool ThisWindow::is_enabled(int number) const {
    QWidget* widget = control(number);
    return widget && widget->isEnabled();
}

void ThisWindow::select(int number) {
    if (QWidget* widget = control(number))
        widget->setFocus(Qt::OtherFocusReason);
}

// The focus may sit on a child inside a control, so the search climbs the parents until one has a
// number. For a child of control 1 the first lookup gives 0 and the second 1.
int ThisWindow::focused_control() const {
    QWidget* focus = m_window ? m_window->focusWidget() : nullptr;
    while (focus) {
        if (const int n = number_of(focus))
            return n;
        focus = focus->parentWidget();
    }
    return 0;
}

void ThisWindow::press(int number) {
    if (auto* button = control_as<QPushButton>(number))
        button->click();
}

// update() only queues a paint, so however many controls change, they are drawn when control
// returns to the loop.
void ThisWindow::display() {
    for (const Control& c : m_controls)
        if (c.refresh)
            c.refresh();
    if (m_window)
        m_window->update();
}

void ThisWindow::display(int number) {
    if (number < 1 || number > control_count())
        return;
    const Control& c = m_controls[static_cast<std::size_t>(number - 1)];
    if (c.refresh)
        c.refresh();
    if (c.widget)
        c.widget->update();
}

// Paints at once, for a handler that will not return to the loop soon. It does not fetch a new
// value; display(number) does that.
void ThisWindow::repaint_now(int number) {
    if (QWidget* widget = control(number))
        widget->repaint();
}

void ThisWindow::reset() {
    if (RESET() == HookAnswer::CloseNow) {
        post_close();
        return;
    }
    display();
}

// Does nothing before the window is open. Qt wants milliseconds, so 50 hundredths become 500; a
// negative value stops the timer as 0 does.
void ThisWindow::set_timer(int hundredths) {
    if (!m_window)
        return;
    if (!m_timer) {
        m_timer = new QTimer(m_window);
        connect(m_timer, &QTimer::timeout, this, [this] { take_event(0, Event::Timer); });
    }
    if (hundredths <= 0)
        m_timer->stop();
    else
        m_timer->start(hundredths * 10);
}

// Turns a gained focus into Selected before the widget handles it. The base's answer lets the
// event go on to the widget.
bool ThisWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !m_close_posted) {
        if (const int n = number_of(qobject_cast<QWidget*>(watched)))
            take_event(n, Event::Selected);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace cotejo::ui
