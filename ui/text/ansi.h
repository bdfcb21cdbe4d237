#pragma once

#include <QString>

#include <string_view>

namespace cotejo::ui {

// Text from the modules and the help file reaches the screen and the page as Windows-1252.
QString from_ansi(std::string_view bytes);

} // namespace cotejo::ui
