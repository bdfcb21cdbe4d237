#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace cotejo::ui {

// A Windows font the windows or the report name, and the fonts that stand in for it, best first.
struct FontStandIns {
    QString family;
    QStringList stand_ins;
};

// The one table of stand-ins, shared by the windows and the report.
const std::vector<FontStandIns>& font_stand_ins();

// Adds the table's stand-ins after whatever substitutes a family has already; once per process,
// so both the program's start and the report's first font may call it.
void install_font_substitutes();

} // namespace cotejo::ui
