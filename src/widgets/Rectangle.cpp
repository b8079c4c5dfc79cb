#include "widgets/Rectangle.h"

#include <QPainter>

Rectangle::Rectangle(QWidget *parent, const QRect &geometry, const QColor &fillColor, int borderWidth,
                     const QColor &borderColor)
    : QWidget(parent)
    , FillColor(fillColor)
    , BorderColor(borderColor)
    , BorderWidth(borderWidth)
{
    setGeometry(geometry);
}

void Rectangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FillColor);
    if (BorderWidth <= 0)
        return;
    const int b = BorderWidth;
    p.fillRect(0, 0, width(), b, BorderColor);
    p.fillRect(0, height() - b, width(), b, BorderColor);
    p.fillRect(0, 0, b, height(), BorderColor);
    p.fillRect(width() - b, 0, b, height(), BorderColor);
}
