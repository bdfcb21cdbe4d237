#pragma once

namespace cotejo {
class Application;
}

namespace cotejo::ui {

// The window and report procedures. Each runs its modal window to completion and leaves its
// response code in the application's GLOBALRESPONSE.
void MAIN(Application& app);
void ANALIZAR(Application& app);
void VER_RESUMEN(Application& app);
void REPORTE(Application& app);
void AYUDA(Application& app);

} // namespace cotejo::ui
