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
    const QFontMetrics metrics(font);
    m_base_x = metrics.averageCharWidth();
    m_base_y = metrics.height();
    if (m_base_x <= 0)
        m_base_x = 1;
    if (m_base_y <= 0)
        m_base_y = 1;
}

} // namespace cotejo::ui
