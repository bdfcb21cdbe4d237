#include "ui/text/fonts.h"

#include <QFont>

namespace cotejo::ui {

const std::vector<FontStandIns>& font_stand_ins() {
    // Metric-compatible ones first (Liberation, then the Chrome OS fonts), so that text
    // measured in the defined boxes fits as it would on Windows.
    static const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                  QStringLiteral("DejaVu Sans")};
    static const std::vector<FontStandIns> table{
        {QStringLiteral("Lucida Console"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
          QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")}},
        {QStringLiteral("MS Sans Serif"), sans},
        {QStringLiteral("Microsoft Sans Serif"), sans},
        {QStringLiteral("Arial"), sans},
        {QStringLiteral("Times New Roman"),
         {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
          QStringLiteral("DejaVu Serif")}},
    };
    return table;
}

void install_font_substitutes() {
    static const bool installed = [] {
        for (const FontStandIns& entry : font_stand_ins())
            QFont::insertSubstitutions(entry.family, entry.stand_ins);
        return true;
    }();
    (void)installed;
}

} // namespace cotejo::ui
