#include "ui/framework/dialog_units.h"

#include <QFontMetrics>

#include <cstdint>
#include <cstdlib>

namespace cotejo::ui {

int mul_div(int a, int b, int c) {
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = std::abs(static_cast<std::int64_t>(c));
    const std::int64_t magnitude = (std::abs(product) + divisor / 2) / divisor;
    return static_cast<int>((product < 0) != (c < 0) ? -magnitude : magnitude);
}

DialogUnits::DialogUnits(const QFont& font) {
    // As Windows' dialog manager measures a dialog's font: the rounded average width of the 52
    // letters, not the font's own average character width (the two differ for some fonts on
    // Windows; for the Liberation fonts on Linux they agree).
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_base_x = (letters / 26 + 1) / 2;
    m_base_y = metrics.height();
    if (m_base_x <= 0)
        m_base_x = 1;
    if (m_base_y <= 0)
        m_base_y = 1;
}

} // namespace cotejo::ui
