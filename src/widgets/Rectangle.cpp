/*
 * Fills the whole widget, then draws four border strips. The top and left strips go first; the
 * bottom and right strips are drawn over them, so the top-right and bottom-left corners take
 * bottomRightColor.
 */
#include "widgets/Rectangle.h"

#include <QPainter>

#include <algorithm>

Rectangle::Rectangle(QWidget *parent)
    : QWidget(parent)
{
}

Rectangle::Rectangle(QWidget *parent, const QRect &geometry, const QColor &fill, int borderWidth,
                     const QColor &borderColor)
    : QWidget(parent)
    , fillColor(fill)
    , borderWidth(borderWidth)
    , topLeftColor(borderColor)
    , bottomRightColor(borderColor)
{
    setGeometry(geometry);
}

void Rectangle::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int w = width();
    const int h = height();
    g.fillRect(rect(), fillColor);
    // The border is clamped to the widget's size. A zero or negative width leaves only the fill.
    const int b = std::min({borderWidth, w, h});
    if (b <= 0)
        return;
    g.fillRect(0, 0, w, b, topLeftColor);
    g.fillRect(0, 0, b, h, topLeftColor);
    g.fillRect(0, h - b, w, b, bottomRightColor);
    g.fillRect(w - b, 0, b, h, bottomRightColor);
}
