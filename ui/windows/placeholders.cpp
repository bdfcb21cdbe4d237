/*
 * Defines three window procedures that do nothing; they cannot be linked together with the real
 * ones.
 */
#include "ui/procedures.h"

namespace cotejo::ui {
void MAIN(Application&) {}
void ANALIZAR(Application&) {}
void VER_RESUMEN(Application&) {}
} // namespace cotejo::ui
