#include "ui/procedures.h"

namespace cotejo::ui {
void AYUDA(Application&) {}
} // namespace cotejo::ui
