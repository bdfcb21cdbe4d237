/*
 * Shows the text file ayuda.txt in a modal window with one list and a button that closes it. The
 * base class's run() drives the hooks: INIT() hands the list to a TextViewer, list events travel
 * through take_event() to TAKEFIELDEVENT() and on to the viewer, and KILL() lets the viewer go.
 * The event, reset and closing hooks use the viewer only while VIEWERACTIVE2 is set.
 */
#include "ui/help/ayuda.h"

#include "app/application.h"
#include "ui/framework/window_procedure.h"
#include "ui/help/paged_list_box.h"
#include "ui/help/text_viewer.h"
#include "ui/procedures.h"

#include <QTreeView>

namespace cotejo::ui {

namespace {

class AyudaWindow : public ThisWindow {
public:
    enum Control { LIST = 1, OKBUTTON };

    AyudaWindow(Application& app, AsciiFile::Opener opener)
        : ThisWindow(app, "Ayuda", WindowDefinition{QStringLiteral("Ayuda"), 386, 224}),
          ASCIIFILE2(std::move(opener)) {
        use_file(app.DICTIONARY().RELATE_AYUDA());
    }

    // The base goes first because it creates the dialog and m_list, which the viewer needs.
    [[nodiscard]] HookAnswer INIT() override {
        const HookAnswer answer = ThisWindow::INIT();
        if (answer != HookAnswer::GoOn)
            return answer;
        ASCIIFILENAME2 = "ayuda.txt";
        VIEWER2 = std::make_unique<TextViewer>(window());
        VIEWERACTIVE2 = VIEWER2->set_up(ASCIIFILE2, ASCIIFILE2.A2_TEXTLINE, ASCIIFILENAME2.str(),
                                        *m_list, app().GLOBALERRORS(), TextViewer::NoOptions);
        // With this answer run() never enters the loop and goes straight to KILL(), which skips
        // release() as the flag is false.
        if (!VIEWERACTIVE2)
            return HookAnswer::CloseNow;
        return HookAnswer::GoOn;
    }

    // The viewer is released while the window is still open, but its object is destroyed only
    // after the base has hidden the window.
    [[nodiscard]] HookAnswer KILL() override {
        if (VIEWERACTIVE2) {
            VIEWER2->release();
            VIEWERACTIVE2 = false;
        }
        const HookAnswer answer = ThisWindow::KILL();
        VIEWER2.reset();
        return answer;
    }

    [[nodiscard]] HookAnswer TAKEACCEPTED(int control) override {
        if (control == OKBUTTON)
            return HookAnswer::CloseNow;
        return ThisWindow::TAKEACCEPTED(control);
    }

    [[nodiscard]] HookAnswer TAKEFIELDEVENT(int control, Event event) override {
        if (control == LIST && VIEWERACTIVE2) {
            // m_event describes scrolling and selection only; for any other event, such as gaining
            // the focus, the viewer gets an empty one.
            const ListBoxEvent current =
                event == Event::Scrolled || event == Event::NewSelection ? m_event : ListBoxEvent{};
            if (VIEWER2->take_event(current))
                return HookAnswer::StopEvent;
        }
        return ThisWindow::TAKEFIELDEVENT(control, event);
    }

    [[nodiscard]] HookAnswer RESET() override {
        // Lets the viewer lay its page out again for the room the list has now.
        if (VIEWERACTIVE2)
            VIEWER2->take_event(ListBoxEvent{});
        return ThisWindow::RESET();
    }

    // Null before INIT() and after KILL().
    TextViewer* viewer() const { return VIEWER2.get(); }

protected:
    void create_controls() override {
        m_list = new PagedListBox;
        m_list->view()->setFont(font());
        m_list->set_model(&m_own_rows);
        ListColumnLayout defined;
        defined.header = true;
        defined.header_text = QStringLiteral("Texto");
        // The column is 800 units wide in a list of 359, so long lines are reached by scrolling
        // sideways.
        defined.width = units().to_pixels_x(800);
        defined.indent = units().to_pixels_x(2);
        defined.characters = 200;
        m_list->set_layout(defined);
        m_list->set_scroll_bars(true, true);
        add_widget(LIST, m_list, 14, 8, 359, 180);
        add_button(OKBUTTON, QStringLiteral("Salir"), 254, 201, 65, 14);
        set_default_button(OKBUTTON);

        // The hooks receive just a control number and an Event, so the full list event waits in
        // m_event during the call and is cleared afterwards.
        QObject::connect(m_list, &PagedListBox::list_event, this, [this](ListBoxEvent e) {
            m_event = e;
            take_event(LIST,
                       e.event == ListEvent::NewSelection ? Event::NewSelection : Event::Scrolled);
            m_event = {};
        });
    }

private:
    AsciiFile ASCIIFILE2;
    FixedText<260> ASCIIFILENAME2;
    std::unique_ptr<TextViewer> VIEWER2;
    bool VIEWERACTIVE2 = false;
    PagedListBox* m_list = nullptr;
    ListTextModel m_own_rows;
    ListBoxEvent m_event;
};

} // namespace

void AYUDA(Application& app, AsciiFile::Opener opener) {
    AyudaWindow window(app, std::move(opener));
    window.run();
}

// An empty opener makes AsciiFile use its file's own open().
void AYUDA(Application& app) {
    AYUDA(app, {});
}

} // namespace cotejo::ui
