/*
 * A fixed-size window that shows one example picture, chosen at each paint by fromExtracWin, above
 * a grey bar holding a Done button. instance() hands out one shared window. The window deletes
 * itself on close, so the QPointer goes null and the next call builds a fresh window with
 * fromExtracWin back at false.
 */
#include "guide/exampleWin.h"

#include "widgets/Pictures.h"
#include "widgets/WindowLayout.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>

using namespace WindowLayout;

exampleWin *exampleWin::instance()
{
    static QPointer<exampleWin> shared;
    if (!shared)
        shared = new exampleWin;
    return shared;
}

exampleWin::exampleWin(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(775, 592);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0x32, 0x7B, 0xBC)));

    Canvas1 = canvas(this, "Canvas1", {0, 0, 775, 542}, 0);
    Canvas1->onPaint = [this](QPainter &g) { Canvas1_Paint(g); };
    Rectangle1 = rectangle(this, "Rectangle1", {0, 541, 775, 51}, 1, {.fill = QColor(0xE7, 0xE7, 0xE7), .border = 0});
    Line1 = rectangle(Rectangle1, "Line1", {0, 542, 775, 1}, 0, {.fill = Qt::white, .border = 0});
    Line2 = rectangle(Rectangle1, "Line2", {0, 541, 775, 1}, 1, {.fill = QColor(0x57, 0x5E, 0x63), .border = 0});
    doneBtn = pushButton(Rectangle1, "doneBtn", {675, 557, 80, 20}, QStringLiteral("Done"), 2,
                         {.family = Family::System, .isDefault = true});
    connect(doneBtn, &QPushButton::clicked, this, &exampleWin::doneBtn_Action);
}

void exampleWin::ShowModalWithin(QWidget *window)
{
    if (window) {
        // Reparenting keeps the current flags, so it stays a top-level window with the same
        // title-bar buttons. Without a window, exec() shows it application-modal.
        setParent(window->window(), windowFlags());
        setWindowModality(Qt::WindowModal);
    }
    exec();
}

void exampleWin::doneBtn_Action()
{
    close();
}

void exampleWin::Canvas1_Paint(QPainter &g)
{
    // The two one-pixel lines at 40% opacity draw the light-over-dark rule at the canvas top. The
    // picture starts at y 2 so it sits below them.
    g.setOpacity(0.4);
    g.setPen(Qt::white);
    g.drawLine(0, 0, Canvas1->width(), 0);
    g.setPen(Qt::black);
    g.drawLine(0, 1, Canvas1->width(), 1);
    g.setOpacity(1.0);
    // Nothing is drawn when the chosen picture is null.
    if (const QPixmap *picture = fromExtracWin ? Pictures::scaleSet() : Pictures::extractionExample())
        g.drawPixmap(0, 2, *picture);
}
