/*
 * Paints the gradient row by row into an offscreen picture, cuts it to an antialiased rounded
 * rectangle through a mask, then draws the picture at x, y in one call.
 */
#include "widgets/Gradient.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace MainMod {

void gradient(QPainter &g, const QColor &top, const QColor &bottom, int corner, int x, int y, int width, int height)
{
    const int w = width != 0 ? width : (g.device() ? g.device()->width() : 0);
    const int h = height != 0 ? height : (g.device() ? g.device()->height() : 0);
    if (w <= 0 || h <= 0)
        return;

    // Only the rounded rectangle shows: a mask opaque inside it, clear outside.
    QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        // The radius is half of corner, so each corner arc spans corner pixels.
        m.drawRoundedRect(QRectF(0, 0, w, h), corner / 2.0, corner / 2.0);
    }

    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&picture);
        for (int n = h; n >= 0; --n) {
            // Row n mixes top at weight (h - n) / h and bottom at n / h; with h = 10, row 0 is all
            // top and row 9 is 10% top, 90% bottom.
            const auto mix = [&](int t, int b) { return int(double(t) * (h - n) / h + double(b) * n / h); };
            p.setPen(QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                            mix(top.blue(), bottom.blue())));
            p.drawLine(0, n, w, n);
        }
        // DestinationIn keeps each picture pixel only as far as the mask covers it, so pixels
        // outside the rounded corners become transparent.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    g.drawImage(QPoint(x, y), picture);
}

} // namespace MainMod
