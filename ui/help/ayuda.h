#pragma once

#include "ui/help/ascii_file.h"

namespace cotejo {
class Application;
}

namespace cotejo::ui {

// AYUDA with the viewer's file opened through `opener` (tests make that open fail).
void AYUDA(Application& app, AsciiFile::Opener opener);

} // namespace cotejo::ui
