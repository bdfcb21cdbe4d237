#include "ui/procedures.h"

namespace cotejo::ui {
void REPORTE(Application&) {}
} // namespace cotejo::ui
