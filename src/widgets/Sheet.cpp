/*
 * Reparents a dialog to the top-level window of the given widget as a frameless dialog and sets
 * window or application modality. It then places the dialog centred horizontally at the window's
 * content top, or centred on the primary screen when there is no window.
 */
#include "widgets/Sheet.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

void attachSheet(QDialog *sheet, QWidget *window)
{
    QWidget *top = window ? window->window() : nullptr;
    const Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
    // setParent with flags replaces them. When the parent is already right, flags are set only if
    // they differ, since setWindowFlags hides the widget.
    if (sheet->parentWidget() != top)
        sheet->setParent(top, flags);
    else if (sheet->windowFlags() != flags)
        sheet->setWindowFlags(flags);
    sheet->setWindowModality(top ? Qt::WindowModal : Qt::ApplicationModal);
    if (top) {
        const QRect g = top->geometry();
        // geometry() excludes the frame, so g.y() is the top of the window's content.
        sheet->move(g.x() + (g.width() - sheet->width()) / 2, g.y());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        sheet->move(screen->availableGeometry().center() - sheet->rect().center());
    }
}
