/*
 * Builds a frameless modal dialog that starts at 670 by 250. It has a white body holding OK, an
 * explanation and a popup, under a blue header band with the title. Subclasses supply the texts,
 * the CR-separated rows and three positions through Layout. The constructor records each locked
 * control's starting rectangle and the sides it follows, and resizeEvent rebuilds every locked
 * geometry from those records. ShowModalWithin attaches the sheet to a window and blocks in exec
 * until the dialog closes.
 */
#include "wizard/ChoiceSheet.h"

#include "widgets/WindowLayout.h"
#include "widgets/Sheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

using namespace WindowLayout;

ChoiceSheet::ChoiceSheet(const Layout &layout)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kWidth, kHeight);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    const QColor white(255, 255, 255);
    Rectangle2 = rectangle(this, "Rectangle2", {0, 0, kWidth, kHeight}, 0, {.fill = white, .border = 0});
    PushButton1 = pushButton(Rectangle2, "PushButton1", {layout.okLeft, 210, 69, 20}, QStringLiteral("OK"), 0,
                             {.size = 12, .family = Family::System, .isDefault = true});
    StaticText1 = label(Rectangle2, "StaticText1", {17, 45, 630, layout.textHeight}, layout.explanation, 1,
                        {.wrap = true, .size = 12, .family = Family::System});
    PopupMenu1 = popupMenu(Rectangle2, "PopupMenu1", {203, layout.popupTop, 262, 20}, layout.rows, 2,
                           {.family = Family::System});
    Rectangle1 = rectangle(this, "Rectangle1", {0, 0, kWidth, 37}, 1, {.fill = QColor(50, 123, 188), .border = 0});
    Label2 = label(Rectangle1, "Label2", {15, 8, 637, 23}, layout.title, 0, {.size = 18, .colour = white});
    Rectangle3 = rectangle(Rectangle1, "Rectangle3", {0, 36, kWidth, 1}, 1,
                           {.fill = QColor(34, 86, 132), .border = 0});
    Rectangle4 = rectangle(Rectangle1, "Rectangle4", {0, 35, kWidth, 1}, 2,
                           {.fill = QColor(125, 175, 236), .border = 0});

    // Captures each geometry right after the control is placed, so every record is measured
    // against the 670 by 250 layout that resizeEvent subtracts from.
    const auto lock = [this](QWidget *control, bool left, bool top, bool right, bool bottom) {
        m_locks.append({control, control->geometry(), left, top, right, bottom});
    };
    lock(Rectangle2, true, true, true, true);
    // Following only right and bottom, OK keeps its distance to the lower-right corner and never
    // changes size.
    lock(PushButton1, false, false, true, true);
    // PopupMenu1 gets no lock, so resizes leave it where the layout put it.
    lock(StaticText1, true, true, true, false);
    lock(Rectangle1, true, true, true, false);
    lock(Label2, true, true, true, false);
    lock(Rectangle3, true, true, true, false);
    lock(Rectangle4, true, true, true, false);
}

void ChoiceSheet::ShowModalWithin(QWidget *window)
{
    attachSheet(this, window);
    exec();
}

void ChoiceSheet::reject()
{
    // Escape and the window manager's close are no answer; OK closes through accept().
}

void ChoiceSheet::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Each control keeps its distance to the sides it is locked to; locked to both sides of
    // an axis, it stretches.
    const int dw = width() - kWidth;
    const int dh = height() - kHeight;
    for (const Lock &lock : m_locks) {
        // Starts from the recorded rectangle, not the current one, so repeated resizes never add
        // up offsets.
        QRect r = lock.at;
        if (lock.right)
            lock.left ? r.setWidth(r.width() + dw) : r.translate(dw, 0);
        if (lock.bottom)
            lock.top ? r.setHeight(r.height() + dh) : r.translate(0, dh);
        lock.control->setGeometry(r);
    }
}
