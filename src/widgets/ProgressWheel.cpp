/*
 * A spinner that advances a step counter on an 80 ms timer and repaints twelve spokes, fading each
 * by its distance behind the current step. follow() ties the timer to the widget being both
 * enabled and visible. It runs on every enabled change, show and hide, so startAnimation and
 * stopAnimation only need to toggle the enabled state. While the timer is stopped, every spoke is
 * drawn at one alpha.
 */
#include "widgets/ProgressWheel.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
}

ProgressWheel::ProgressWheel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The step wraps through 0..11, one spoke per tick.
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::follow()
{
    const bool turn = isEnabled() && isVisible();
    if (turn && !m_timer.isActive())
        m_timer.start();
    else if (!turn && m_timer.isActive())
        m_timer.stop();
}

void ProgressWheel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        follow();
        update();
    }
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    follow();
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    follow();
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    // Widgets under 4 pixels on their shorter side draw nothing.
    if (side < 4)
        return;
    g.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    QPen pen;
    // The stroke scales with size but is at least 1.5 pixels; a 22-pixel side gives 2.
    pen.setWidthF(std::max(1.5, side / 11.0));
    pen.setCapStyle(Qt::RoundCap);
    const bool turning = m_timer.isActive();
    for (int i = 0; i < kSpokes; ++i) {
        // While turning, the spoke at the current step is darkest and the others fade behind it.
        const int age = (m_step - i + kSpokes) % kSpokes;
        const int alpha = turning ? 255 - age * 190 / kSpokes : 110;
        pen.setColor(QColor(80, 80, 80, alpha));
        g.setPen(pen);
        g.save();
        g.rotate(360.0 * i / kSpokes);
        // The outer end stops half a pen width inside the radius, so the round cap stays inside
        // the widget.
        g.drawLine(QPointF(0, -inner), QPointF(0, -outer + pen.widthF() / 2));
        g.restore();
    }
}
