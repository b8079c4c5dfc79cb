/*
 * Two auto-repeating tool buttons, up above down, whose clicks are re-emitted as the up and down
 * signals. resizeEvent splits the widget's height between them.
 */
#include "widgets/UpDownArrows.h"

#include <QToolButton>

namespace {

QToolButton *arrow(QWidget *parent, Qt::ArrowType type)
{
    auto *b = new QToolButton(parent);
    b->setArrowType(type);
    b->setFocusPolicy(Qt::NoFocus);
    // Holding a button emits clicked repeatedly, so each repeat steps the value once more.
    b->setAutoRepeat(true);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #b0b0b0; background: #fafafa; }"
                                    "QToolButton:pressed { background: #d8d8d8; }"));
    return b;
}

} // namespace

UpDownArrows::UpDownArrows(QWidget *parent)
    : QWidget(parent)
    , m_up(arrow(this, Qt::UpArrow))
    , m_down(arrow(this, Qt::DownArrow))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, &UpDownArrows::up);
    connect(m_down, &QToolButton::clicked, this, &UpDownArrows::down);
}

void UpDownArrows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The down arrow takes the odd pixel: a height of 21 gives up 10 and down 11.
    m_down->setGeometry(0, half, width(), height() - half);
}
