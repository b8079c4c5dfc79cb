/*
 * Draws a custom push button and turns mouse events into its signals. Presses and releases set
 * mouseOver and mouseIsDown, which paintPicture reads to choose a normal, hover or pressed look. A
 * release after a press emits Action then MouseUp, while push emits MouseUp then Action. Each
 * frame is painted at twice the widget size and scaled into the widget, and every signal emission
 * and the painting run inside dropErrors.
 */
#include "widgets/ButtonBox.h"

#include "settings/AppState.h"
#include "widgets/Gradient.h"
#include "widgets/LayoutFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace {

// The button drops every error raised while it handles an event, its owner's handlers
// included, so a failing handler never takes the window down with it.
template <typename F>
void dropErrors(F &&f)
{
    try {
        f();
    } catch (...) {
    }
}

// The colours for one state: the fill gradient's ends, the tab underline, the text shadow with its
// vertical offset, the text and the popup triangle.
struct Look {
    QColor fillTop, fillBottom;   // invalid: no fill
    QColor tab;
    QColor shadow;
    int shadowOffset;
    QColor text;
    QColor triangle;
};

} // namespace

ButtonBox::ButtonBox(QWidget *parent)
    : QWidget(parent)
{
    // Tracking is on, but mouseMoveEvent acts only while a press is under way.
    setMouseTracking(true);
}

void ButtonBox::push()
{
    // The code path for a click: it emits without touching mouseOver or mouseIsDown, in the
    // opposite order to a real release.
    dropErrors([this] {
        Q_EMIT MouseUp();
        Q_EMIT Action();
    });
}

void ButtonBox::changeEvent(QEvent *event)
{
    // Repaints on activation changes, since the hover fill depends on AppState's isActive.
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

void ButtonBox::enterEvent(QEnterEvent *)
{
    dropErrors([this] {
        mouseOver = true;
        update();
        Q_EMIT MouseEnter();
    });
}

void ButtonBox::leaveEvent(QEvent *)
{
    dropErrors([this] {
        mouseOver = false;
        update();
        Q_EMIT MouseExit();
    });
}

void ButtonBox::mousePressEvent(QMouseEvent *event)
{
    // Accepted whatever the owner does, so that the release is reported.
    event->accept();
    // A disabled button accepts the press but changes neither its look nor its state.
    if (!isEnabled())
        return;
    dropErrors([this] {
        mouseIsDown = true;
        update();
        Q_EMIT MouseDown();
    });
}

void ButtonBox::mouseMoveEvent(QMouseEvent *event)
{
    // While pressed the pointer stays with the button; a press whose pointer has left
    // shows the normal look.
    if (!mouseIsDown)
        return;
    const bool over = rect().contains(event->position().toPoint());
    if (over != mouseOver) {
        mouseOver = over;
        update();
    }
}

void ButtonBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release while disabled, or without a press on this button, emits nothing.
    if (!isEnabled() || !mouseIsDown)
        return;
    dropErrors([this] {
        // mouseOver is cleared as well, so after a click the button shows its normal look even
        // with the pointer still over it.
        mouseOver = false;
        mouseIsDown = false;
        update();
        Q_EMIT Action();
        Q_EMIT MouseUp();
    });
}

void ButtonBox::dragLeaveEvent(QDragLeaveEvent *)
{
    // Both flags are reset so that no pressed or hover look remains after a drag leaves.
    mouseOver = false;
    mouseIsDown = false;
    update();
}

void ButtonBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Open is emitted only for the first show; later shows of a hidden button skip it.
    if (mOpened)
        return;
    mOpened = true;
    dropErrors([this] { Q_EMIT Open(); });
}

void ButtonBox::applyPreset()
{
    // The default button gets white text with its own border; others get dark grey text on
    // near-white with a grey border. Pressed colours swap the gradient's top and bottom.
    const QColor text = isDefault ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x42, 0x3E, 0x3E);
    const QColor top = isDefault ? QColor(0x2D, 0x94, 0xFA) : QColor(0xFE, 0xFE, 0xFE);
    const QColor bottom = isDefault ? QColor(0x24, 0x7C, 0xF9) : QColor(0xF2, 0xF4, 0xF2);
    textColour = textDownColor = textRolloverColour = text;
    fillColour = top;
    endColour = bottom;
    mouseDownColour = bottom;
    downEndColour = top;
    highlightColour = top;
    overEndColour = top;
    borderColour = isDefault ? QColor(0x13, 0x75, 0xE3) : QColor(0x99, 0x99, 0x99);
    hasBackColour = true;
    hasGradient = true;
    textInset = false;
}

void ButtonBox::paintEvent(QPaintEvent *)
{
    QImage picture;
    // An exception while painting leaves the picture null, and nothing is drawn this frame.
    dropErrors([&] { picture = paintPicture(); });
    if (picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), picture);
}

QImage ButtonBox::paintPicture()
{
    // All metrics are doubled to match the picture: a 100 by 20 button paints into 200 by 40.
    const int pw = 2 * width();
    const int ph = 2 * height();
    // A zero-size widget returns a null image, which paintEvent skips.
    if (pw <= 0 || ph <= 0)
        return {};
    QImage picture(pw, ph, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);

    // The preset is applied on every paint, so it overwrites colours set by the owner while
    // UseDefaultColors holds.
    if (UseDefaultColors)
        applyPreset();
    if (UseDefaultFont) {
        textFont = QStringLiteral("System");
        textSize = 12;
    }
    // An empty or "Untitled" text is replaced by the trimmed Caption and stored back into text, so
    // later paints keep it.
    if ((text.isEmpty() || text.compare(QStringLiteral("Untitled"), Qt::CaseInsensitive) == 0)
        && !Caption.trimmed().isEmpty()) {
        text = Caption.trimmed();
    }

    const bool enabled = isEnabled();
    // Disabled or appearsDisabled adds 50: transparency 20 gives t 70 and opacity 0.3; the clamp
    // turns t above 100 into 0.
    const double t = transparency + (!enabled || appearsDisabled ? 50 : 0);
    g.setOpacity(std::clamp(1.0 - t / 100.0, 0.0, 1.0));
    g.setFont(layoutFont(textFont, 2 * textSize));

    const int b = 2 * borderWidth;
    const int aw = 2 * cornerWidth;
    const int ah = 2 * cornerHeight;
    const double sw = g.fontMetrics().horizontalAdvance(text);
    const double asc = g.fontMetrics().ascent();
    double y = 0;
    // The baseline for top, centre or bottom placement; any other value leaves y at 0. Centre with
    // ph 40 and ascent 20 gives 10 + 20 - 1 = 29.
    switch (textPlacement) {
    case 0: y = b + 2 + asc - 1; break;
    case 1: y = (ph - asc) / 2 + asc - 1; break;
    case 2: y = (ph - asc) - 2 - b + asc - 1; break;
    }
    double x = 0;
    // Left, centre or right; any other value leaves x at 0. Centre with pw 200 and a text advance
    // of 80 gives x 60.
    switch (textAlign) {
    case 0: x = b + 2; break;
    case 1: x = (pw - sw) / 2; break;
    case 2: x = (pw - sw) - 2 - b; break;
    }

    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor black(0, 0, 0);
    // Both looks need the pointer over the button, so a press whose pointer has left falls to the
    // normal look.
    const bool hover = mouseOver && !mouseIsDown;
    const bool pressed = mouseOver && mouseIsDown;
    Look look;
    if (hover) {
        // The hover fill is shown only with showsMouseOver set, the application active and the
        // button enabled; otherwise the fallback below may apply.
        look = {QColor(), QColor(), hasGradient ? overEndColour : highlightColour, white, 1, textRolloverColour, black};
        if (showsMouseOver && AppState::instance()->isActive && enabled) {
            look.fillTop = highlightColour;
            look.fillBottom = overEndColour;
        }
    } else if (pressed) {
        look = {QColor(), QColor(), hasGradient ? downEndColour : mouseDownColour, black, -1, textDownColor, white};
        if (showsMouseDown && enabled) {
            look.fillTop = mouseDownColour;
            look.fillBottom = downEndColour;
        }
    } else {
        look = {QColor(), QColor(), hasGradient ? endColour : fillColour, white, 1, textColour, textColour};
    }
    // A state without its own fill falls back to the normal fill when hasBackColour is set; with
    // neither, no background is drawn.
    if (!look.fillTop.isValid() && hasBackColour) {
        look.fillTop = fillColour;
        look.fillBottom = endColour;
    }

    if (look.fillTop.isValid()) {
        if (hasGradient) {
            MainMod::gradient(g, look.fillTop, look.fillBottom, aw);
        } else {
            g.setPen(Qt::NoPen);
            g.setBrush(look.fillTop);
            g.drawRoundedRect(QRectF(0, 0, pw, ph), aw / 2.0, ah / 2.0);
        }
    }
    if (b > 0) {
        // The pen lies inside the rectangle, as the original drawing put it.
        g.setPen(QPen(borderColour, b));
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(QRectF(b / 2.0, b / 2.0, pw - b, ph - b), aw / 2.0, ah / 2.0);
        // A selected tab gets a bottom line in the state's tab colour, drawn over the border.
        if (isTab && Index == selected) {
            g.setPen(QPen(look.tab, b));
            g.drawLine(QPointF(1, ph - 1), QPointF(pw - 2, ph - 1));
        }
    }
    // The shadow offset is +1 in the normal and hover looks and -1 when pressed.
    if (textInset) {
        g.setPen(look.shadow);
        g.drawText(QPointF(x, y + look.shadowOffset), text);
    }
    g.setPen(look.text);
    g.drawText(QPointF(x, y), text);
    // A small triangle in the bottom-right corner marks a button with a popup.
    if (popupMenu || Popup) {
        g.setPen(Qt::NoPen);
        g.setBrush(look.triangle);
        g.drawPolygon(QPolygonF({QPointF(pw - 8, ph - 6), QPointF(pw - 2, ph - 6), QPointF(pw - 5, ph - 2)}));
    }
    // The image is centred and drawn at its own pixel size on the double-size picture, so it shows
    // at half size in the widget.
    if (hasImage && !buttonImage.isNull())
        g.drawImage(QPointF(pw / 2.0 - buttonImage.width() / 2.0, ph / 2.0 - buttonImage.height() / 2.0), buttonImage);
    return picture;
}
