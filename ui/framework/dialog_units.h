#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace cotejo::ui {

// Windows' MulDiv: a * b / c rounded half away from zero.
int mul_div(int a, int b, int c);

// Dialog units of one font as Windows maps them: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its character height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int base_x, int base_y) : m_base_x(base_x), m_base_y(base_y) {}

    int base_x() const { return m_base_x; }
    int base_y() const { return m_base_y; }

    int to_pixels_x(int dlu) const { return mul_div(dlu, m_base_x, 4); }
    int to_pixels_y(int dlu) const { return mul_div(dlu, m_base_y, 8); }
    int from_pixels_x(int px) const { return mul_div(px, 4, m_base_x); }
    int from_pixels_y(int px) const { return mul_div(px, 8, m_base_y); }

    QRect to_pixels(int x, int y, int width, int height) const {
        return {to_pixels_x(x), to_pixels_y(y), to_pixels_x(width), to_pixels_y(height)};
    }
    QSize to_pixels(int width, int height) const {
        return {to_pixels_x(width), to_pixels_y(height)};
    }

private:
    int m_base_x;
    int m_base_y;
};

} // namespace cotejo::ui
