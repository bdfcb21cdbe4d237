/*
 * Registers fallback families in Qt's application-wide substitution table, so a QFont that names a
 * Windows family which is not installed resolves to one from its list.
 */
#include "ui/fonts.h"

#include <QFont>
#include <QStringList>

namespace cotejo::ui {

void install_font_substitutes()
{
    const auto sans = QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    // Qt tries substitutes in list order, so the generic Monospace is reached only when both named
    // families are missing.
    QFont::insertSubstitutions(QStringLiteral("Lucida Console"),
                               QStringList{QStringLiteral("Liberation Mono"),
                                           QStringLiteral("DejaVu Sans Mono"),
                                           QStringLiteral("Monospace")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               QStringList{QStringLiteral("Liberation Serif"),
                                           QStringLiteral("DejaVu Serif")});
}

} // namespace cotejo::ui
