/*
 * Declares the program's main window with its control numbers, its texts and the message numbers
 * of its notices. The window has no members for the chosen names: the two lookups ask for them and
 * the application's globals hold them.
 */
#pragma once

#include "ui/framework/file_lookup.h"
#include "ui/framework/window_procedure.h"

namespace cotejo::ui {

// MAIN: choose the two modules, start the analysis, open the help.
class MainWindow : public ThisWindow {
    Q_OBJECT
public:
    enum Control { BOTON1 = 1, BOTON2, BOTON3, OKBUTTON, BUTTON5, PROMPT1 };

    static inline const QString kTitle =
        QStringLiteral("Utilidad para comparar declaracion de tablas");
    static inline const QString kCredit = QStringLiteral("cotejotabs 2026");
    static inline const QString kChooseFirst = QStringLiteral("Seleccione el archivo 1");
    static inline const QString kChooseSecond = QStringLiteral("Seleccione el archivo 2");
    // The error service's entries for those notices.
    static constexpr std::uint16_t kChooseFirstMessage = 100;
    // Both numbers must stay apart from 102 and 103, which the analysis window adds to the same
    // error service.
    static constexpr std::uint16_t kChooseSecondMessage = 101;

    explicit MainWindow(Application& app);

    [[nodiscard]] HookAnswer INIT() override;
    [[nodiscard]] HookAnswer TAKEACCEPTED(int control) override;
    [[nodiscard]] HookAnswer TAKEFIELDEVENT(int control, Event event) override;
    [[nodiscard]] HookAnswer TAKEWINDOWEVENT(Event event) override;

    FileLookup FILELOOKUP1;
    FileLookup FILELOOKUP2;

protected:
    void create_controls() override;

private:
    bool both_modules_named();
};

} // namespace cotejo::ui
