/*
 * Draws a horizontal strip of label thumbnails from the page shown in a SelectCanvas, one card for
 * each across x down grid position, and places it above a scroll bar. cards lays out the non-blank
 * cards left to right, 10 points apart, shifted by the scroll value. paintEvent draws each card
 * with a soft shadow and then sizes the scroll bar from the full width that cards reported. The
 * strip turns wheel movement into a signal that PreviewControl uses to move the bar; each value
 * change repaints the strip, and cards reads the new value.
 */
#include "extraction/PreviewControl.h"

#include "extraction/EditorGeometry.h"
#include "extraction/SelectCanvas.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

using namespace EditorGeometry;

labelPreviewCanvas::labelPreviewCanvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills the whole rectangle before drawing anything, so nothing behind the widget
    // needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void labelPreviewCanvas::setSelectionCanvas(SelectCanvas *editor)
{
    m_selectionCanvas = editor;
}

QList<labelPreviewCanvas::Card> labelPreviewCanvas::cards(int *fullWidth) const
{
    QList<Card> out;
    // 10 is the left margin, so with no cards the full width is 10.
    if (fullWidth)
        *fullWidth = 10;
    const SelectCanvas *editor = m_selectionCanvas;
    // Before a page is loaded there is nothing to cut a label from.
    if (!editor || editor->image.isNull() || !editor->cropRect || editor->labelHei < 1)
        return out;
    const Rect &crop = *editor->cropRect;
    // Each card is s.P x s.Q, and the crop is drawn into its s.R x s.S corner.
    const StripLayout s = stripLayout(size(), editor->labelWid, editor->labelHei, crop);
    if (!drawable(QSize(s.P, s.Q)))
        return out;
    const int scroll = horizontalScrollbar ? horizontalScrollbar->value() : 0;
    // z is the left edge of the next card, in strip coordinates moved by the scroll.
    int z = 10 - scroll;
    const QPoint labelOnPage(editor->xPos, editor->yPos);
    for (int i = 0; i < editor->down(); ++i) {
        for (int j = 0; j < editor->across(); ++j) {
            QImage card(s.P, s.Q, QImage::Format_ARGB32_Premultiplied);
            card.fill(Qt::white);
            // Unless both the drawing area and the crop have a drawable size, the card stays plain
            // white.
            if (drawable(QSize(s.R, s.S)) && drawable(QSize(crop.Width, crop.Height))) {
                QPainter g(&card);
                g.setRenderHint(QPainter::SmoothPixmapTransform);
                // This is the corner on the shown page of the crop for this row and column, found
                // from the label's corner and the spacing.
                const QPoint from = stripSource(crop, labelOnPage, i, j, editor->hSpace(),
                                                editor->vSpace());
                // imageArea turns shown-page points into pixels of a picture rendered smaller than
                // the page.
                g.drawImage(QRect(0, 0, s.R, s.S), editor->image,
                            editor->imageArea(QRect(from, QSize(crop.Width, crop.Height))));
            }
            // A blank card takes no room, because z does not advance.
            if (isBlankCard(card))
                continue;
            out.append(Card{i, j, QPoint(z, s.U), card});
            z += s.P + 10;
        }
    }
    // Adding the scroll back gives the width at scroll 0. For example, at scroll 30 with two cards
    // 100 wide, z goes from -20 to 200, and the full width is 230.
    if (fullWidth)
        *fullWidth = z + scroll;
    return out;
}

void labelPreviewCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0x13, 0x1C, 0x25));
    if (!m_selectionCanvas)
        return;
    int fullWidth = 0;
    const QList<Card> strip = cards(&fullWidth);
    for (const Card &card : strip) {
        // Four rings, each at 5% opacity, overlap so the shadow darkens toward the card.
        g.setOpacity(0.05);
        for (int k = 0; k < 4; ++k)
            g.fillRect(QRect(card.at.x() - k, card.at.y() - k, card.picture.width() + 2 * k,
                             card.picture.height() + 2 * k),
                       Qt::black);
        g.setOpacity(1.0);
        g.drawImage(card.at, card.picture);
    }
    if (QScrollBar *bar = horizontalScrollbar) {
        // For example, a full width of 1230 in an 818-wide strip gives a maximum of 412.
        if (width() < fullWidth) {
            bar->setEnabled(true);
            bar->setMaximum(fullWidth - width());
        } else {
            bar->setEnabled(false);
            bar->setValue(0);
        }
    }
}

void labelPreviewCanvas::wheelEvent(QWheelEvent *event)
{
    // A pixel delta is used when there is one. Otherwise an angle delta of 120 per notch becomes
    // 30. Both are negated so that scroll values grow against the wheel's angle.
    const QPoint delta =
        event->pixelDelta().isNull() ? -event->angleDelta() / 4 : -event->pixelDelta();
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseWheel(p.x(), p.y(), delta.x(), delta.y());
    // The event is ignored so that it also reaches the parent.
    event->ignore();
}

PreviewControl::PreviewControl(QWidget *parent)
    : QWidget(parent),
      m_previewCanvas(new labelPreviewCanvas(this)),
      m_previewScroller(new QScrollBar(Qt::Horizontal, this))
{
    setFocusPolicy(Qt::NoFocus);
    m_previewScroller->setRange(0, 100);
    m_previewScroller->setValue(0);
    m_previewScroller->setSingleStep(1);
    m_previewScroller->setPageStep(20);
    m_previewScroller->setTracking(true);
    m_previewScroller->setEnabled(false);
    m_previewScroller->setFocusPolicy(Qt::NoFocus);
    m_previewCanvas->horizontalScrollbar = m_previewScroller;
    connect(m_previewScroller, &QScrollBar::valueChanged, m_previewCanvas,
            qOverload<>(&QWidget::update));
    connect(m_previewCanvas, &labelPreviewCanvas::MouseWheel, this,
            &PreviewControl::previewCanvas_MouseWheel);
    // The widget is sized to its design size and the children are laid out once here; resizeEvent
    // repeats the layout after that.
    QWidget::resize(818, 236);
    layOut();
}

bool PreviewControl::previewCanvas_MouseWheel(int, int, int deltaX, int)
{
    if (deltaX != 0)
        m_previewScroller->setValue(m_previewScroller->value() + deltaX);
    return false;
}

void PreviewControl::layOut()
{
    // The bottom 15 points belong to the scroll bar.
    m_previewCanvas->setGeometry(0, 0, width(), height() - 15);
    m_previewScroller->setGeometry(0, height() - 15, width(), 15);
}

void PreviewControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}
