#include "widgets/ProgressWheel.h"

#include <QPainter>

namespace {
constexpr int kSpokes = 12;
}

ProgressWheel::ProgressWheel(QWidget *parent)
    : QWidget(parent)
{
    mTimer.setInterval(80);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::startAnimation()
{
    mTimer.start();
}

void ProgressWheel::stopAnimation()
{
    mTimer.stop();
    mStep = 0;
    update();
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    p.translate(width() / 2.0, height() / 2.0);
    const double outer = side / 2.0 - 1;
    const double inner = outer * 0.5;
    QPen pen(QColor(0x50, 0x50, 0x50));
    pen.setWidthF(std::max(1.5, side / 12.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // Spokes fade behind the leading one; at rest they are evenly light.
        const int age = (mStep - i + kSpokes) % kSpokes;
        QColor c = pen.color();
        c.setAlphaF(isSpinning() ? 1.0 - age * 0.07 : 0.45);
        pen.setColor(c);
        p.setPen(pen);
        p.save();
        p.rotate(i * 360.0 / kSpokes - 90);
        p.drawLine(QPointF(inner, 0), QPointF(outer, 0));
        p.restore();
    }
}
