#pragma once

namespace cotejo::ui {

// Metric-compatible stand-ins for the Windows fonts the windows and the report name.
void install_font_substitutes();

} // namespace cotejo::ui
