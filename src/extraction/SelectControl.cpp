/*
 * Wraps a SelectCanvas with a vertical and a horizontal scroll bar and a one-pixel grey strip
 * above the vertical bar. The bars are handed to the canvas, which sets their ranges and values as
 * it paints; moving a bar only repaints the canvas. The canvas's signals are relayed, and an added
 * section's index becomes its rectangle and point. Label size, rotation and scale pass straight
 * through, and a resize lays out the children and then recentres the label.
 */
#include "extraction/SelectControl.h"

#include "extraction/SelectCanvas.h"
#include "widgets/Rectangle.h"

#include <QScrollBar>

namespace {

// Thickness of each scroll bar; the layout leaves 16 pixels at the bottom for the horizontal one.
constexpr int kBar = 15;

// Bars start disabled at 0 until the canvas settles them. Tracking repaints while a bar is
// dragged, and NoFocus keeps keys on the canvas.
void setUpScroller(QScrollBar *bar)
{
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setSingleStep(1);
    bar->setPageStep(20);
    bar->setTracking(true);
    bar->setEnabled(false);
    bar->setFocusPolicy(Qt::NoFocus);
}

} // namespace

SelectControl::SelectControl(QWidget *parent)
    : QWidget(parent),
      m_editCanvas(new SelectCanvas(this)),
      m_vertScroller(new QScrollBar(Qt::Vertical, this)),
      m_horizScroller(new QScrollBar(Qt::Horizontal, this)),
      m_rectangle1(new Rectangle(this, QRect(879, 0, kBar, 1), QColor(0xC3, 0xC3, 0xC3)))
{
    setFocusPolicy(Qt::StrongFocus);
    setUpScroller(m_vertScroller);
    setUpScroller(m_horizScroller);
    m_editCanvas->verticalScrollbar = m_vertScroller;
    m_editCanvas->horizontalScrollbar = m_horizScroller;
    // The arrow keys and Backspace act on the canvas.
    setFocusProxy(m_editCanvas);

    const auto repaint = [this] { m_editCanvas->update(); };
    connect(m_vertScroller, &QScrollBar::valueChanged, this, repaint);
    connect(m_horizScroller, &QScrollBar::valueChanged, this, repaint);

    SelectCanvas *canvas = m_editCanvas;
    connect(canvas, &SelectCanvas::Redrew, this, &SelectControl::RedrewCanvas);
    connect(canvas, &SelectCanvas::MoveSelectionChanged, this, &SelectControl::MoveSelectionChanged);
    connect(canvas, &SelectCanvas::MovedMoveSection, this, &SelectControl::MovedMoveSection);
    connect(canvas, &SelectCanvas::ResizedMoveSection, this, &SelectControl::ResizedMoveSection);
    connect(canvas, &SelectCanvas::RemovedMoveSection, this, &SelectControl::RemovedMoveSection);
    connect(canvas, &SelectCanvas::FileDropped, this, &SelectControl::FileDropped);
    // Both lists are read when the signal arrives, so index must be valid in each.
    connect(canvas, &SelectCanvas::AddedMoveSection, this, [this](int index) {
        Q_EMIT AddedMoveSection(m_editCanvas->MoveFromRects.at(index),
                                m_editCanvas->MoveToPoints.at(index));
    });

    // layOut places the children for this starting size at once.
    QWidget::resize(894, 527);
    layOut();
}

void SelectControl::layOut()
{
    const int w = width();
    const int h = height();
    m_editCanvas->setGeometry(0, 0, w - kBar, h - 16);
    m_vertScroller->setGeometry(w - kBar, 0, kBar, h - 16);
    m_horizScroller->setGeometry(0, h - 16, w - kBar, kBar);
    m_rectangle1->setGeometry(w - kBar, 0, kBar, 1);
}

void SelectControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
    // Comes after layOut, so the label is centred on the canvas's new size.
    m_editCanvas->resize();
}

void SelectControl::setLabelSize(double width, double height, const QString &unit)
{
    m_editCanvas->setLabelSize(width, height, unit);
}

void SelectControl::setRotation(int degrees)
{
    m_editCanvas->setRotation(degrees);
}

void SelectControl::setScale(double percent)
{
    m_editCanvas->setScale(percent);
}
