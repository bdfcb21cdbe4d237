/*
 * Leads the user from choosing two modules to analysing them, and opens the help. The chosen names
 * live in the application's globals, and the buttons are released in order: a first name enables
 * the second button, and a second name enables the analysis. INIT prepares both file dialogs and
 * registers the notices that both_modules_named may raise. After an analysis the names are cleared
 * and the choice starts again from the first button.
 */
#include "ui/windows/main_window.h"

#include "app/application.h"
#include "ui/procedures.h"

namespace cotejo::ui {

MainWindow::MainWindow(Application& app)
    : ThisWindow(app, "Main", WindowDefinition{kTitle, 181, 174}) {}

void MainWindow::create_controls() {
    add_button(BOTON1, QStringLiteral("Seleccion Archivo 1"), 37, 18, 102, 16);
    add_button(BOTON2, QStringLiteral("Seleccion Archivo 2"), 37, 45, 102, 16);
    add_button(BOTON3, QStringLiteral("Analizar"), 38, 72, 103, 16);
    add_button(OKBUTTON, QStringLiteral("Salir"), 38, 99, 103, 16);
    add_button(BUTTON5, QStringLiteral("Ayuda"), 38, 128, 102, 16);
    add_prompt(PROMPT1, kCredit, 116, 160);
    disable(BOTON2);
    disable(BOTON3);
    set_default_button(OKBUTTON);
}

HookAnswer MainWindow::INIT() {
    if (const HookAnswer answer = ThisWindow::INIT(); answer != HookAnswer::GoOn)
        return answer;
    for (FileLookup* lookup : {&FILELOOKUP1, &FILELOOKUP2}) {
        lookup->set_title(QStringLiteral("Select A File"));
        lookup->set_long_names(true);
        lookup->set_clear_on_cancel(true);
    }
    FILELOOKUP1.set_filter(QStringLiteral("clw files"), QStringLiteral("*.clw"));
    FILELOOKUP2.set_filter(QStringLiteral("clw files"), QStringLiteral("*.CLW"));
    app().GLOBALERRORS().add_message(
        {kChooseFirstMessage, Fatality::Notice, kTitle.toStdString(), kChooseFirst.toStdString()});
    app().GLOBALERRORS().add_message({kChooseSecondMessage, Fatality::Notice, kTitle.toStdString(),
                                      kChooseSecond.toStdString()});
    return HookAnswer::GoOn;
}

HookAnswer MainWindow::TAKEWINDOWEVENT(Event event) {
    const HookAnswer answer = ThisWindow::TAKEWINDOWEVENT(event);
    // BOTON2 and BOTON3 start disabled, so the first file button is where the work begins.
    if (event == Event::OpenWindow && answer == HookAnswer::GoOn)
        select(BOTON1);
    return answer;
}

bool MainWindow::both_modules_named() {
    // A cancelled dialog leaves a blank name behind an enabled "Analizar".
    Globals& globals = app().globals;
    // Only the first gap is reported: with both names blank, the notice for file 1 comes up alone.
    if (globals.NOMBREARCHIVO1.blank())
        app().GLOBALERRORS().raise(kChooseFirstMessage);
    else if (globals.NOMBREARCHIVO2.blank())
        app().GLOBALERRORS().raise(kChooseSecondMessage);
    else
        return true;
    return false;
}

HookAnswer MainWindow::TAKEACCEPTED(int control) {
    Globals& globals = app().globals;
    switch (control) {
    case BOTON1:
        globals.NOMBREARCHIVO1 = FILELOOKUP1.ask();
        display();
        break;
    case BOTON2:
        globals.NOMBREARCHIVO2 = FILELOOKUP2.ask();
        display();
        break;
    case BOTON3:
        // Leaving here keeps the names and the enabled buttons as they are, so only the missing
        // file has to be chosen.
        if (!both_modules_named())
            return HookAnswer::StopEvent;
        ANALIZAR(app());
        disable(BOTON3);
        disable(BOTON2);
        // The names may be cleared only after ANALIZAR has returned, because the windows opened
        // from it, down to the report, still read them.
        globals.NOMBREARCHIVO1.clear();
        globals.NOMBREARCHIVO2.clear();
        break;
    case OKBUTTON:
        return HookAnswer::CloseNow;
    case BUTTON5:
        AYUDA(app());
        display();
        break;
    default:
        break;
    }
    return HookAnswer::GoOn;
}

HookAnswer MainWindow::TAKEFIELDEVENT(int control, Event event) {
    const HookAnswer answer = ThisWindow::TAKEFIELDEVENT(control, event);
    if (answer != HookAnswer::GoOn)
        return answer;
    // The base class has handled the event by now, so a name stored during that handling counts at
    // once. The test looks at the name and not at the kind of event.
    if (control == BOTON1 && !app().globals.NOMBREARCHIVO1.blank())
        enable(BOTON2);
    if (control == BOTON2 && !app().globals.NOMBREARCHIVO2.blank())
        enable(BOTON3);
    return answer;
}

void MAIN(Application& app) {
    MainWindow window(app);
    window.run();
}

} // namespace cotejo::ui
