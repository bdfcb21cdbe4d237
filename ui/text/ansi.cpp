/*
 * Turns each Windows-1252 byte into one QChar, so the text has as many characters as the input has
 * bytes.
 */
#include "ui/text/ansi.h"

#include "engine/cp1252.h"

namespace cotejo::ui {

QString from_ansi(std::string_view bytes) {
    QString text;
    text.resize(static_cast<qsizetype>(bytes.size()));
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(cp1252_code_point(static_cast<unsigned char>(bytes[i])));
    return text;
}

} // namespace cotejo::ui
