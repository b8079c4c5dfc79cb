/*
 * Builds a small untitled window that is shown as soon as it is built. It has a busy bar under the
 * caller's message and is centred over its parent, or over the primary screen when there is none.
 * showWaitSheet shows an existing dialog attached to a window without blocking input. Both tell
 * InputDrop about their window so that a close of it is treated as a close of the window beneath.
 */
#include "widgets/waitWin.h"

#include "platform/InputDrop.h"
#include "widgets/Label.h"
#include "widgets/LayoutFont.h"
#include "widgets/Rectangle.h"
#include "widgets/Sheet.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

waitWin::waitWin(QWidget *parent)
    : QWidget(parent ? parent->window() : QApplication::activeWindow(),
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(454, 120);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0x32, 0x7B, 0xBC)));

    // The layout places everything in window coordinates; the panel starts at top 2.
    Rectangle1 = new Rectangle(this, QRect(0, 2, 454, 118), QColor(0xFF, 0xFF, 0xFF));
    ProgressBar1 = new QProgressBar(Rectangle1);
    // The 2 is subtracted because Rectangle1 starts at window top 2, so window top 86 becomes 84
    // inside the panel.
    ProgressBar1->setGeometry(20, 86 - 2, 414, 20);
    // A 0..0 range turns QProgressBar into a busy indicator that moves without a value.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);
    mainLbl = new Label(Rectangle1, QRect(20, 16 - 2, 414, 54), QStringLiteral("Untitled"),
                        layoutFont(QStringLiteral("System"), 14), QColor(0x54, 0x54, 0x54));
    mainLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mainLbl->setWordWrap(true);
    Rectangle2 = new Rectangle(this, QRect(0, 1, 454, 1), QColor(0x22, 0x56, 0x84));
    Rectangle3 = new Rectangle(this, QRect(0, 0, 454, 1), QColor(0x7D, 0xAF, 0xEC));

    // Without a parent or a screen the rect is invalid, and the window keeps whatever position the
    // window system gives it.
    const QRect over = parentWidget() ? parentWidget()->geometry()
                                      : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                          : QRect());
    if (over.isValid()) {
        QRect placed = rect();
        // For example, over a 1000x800 area at the origin, the 454x120 window lands at (273, 340).
        placed.moveCenter(over.center());
        setGeometry(placed);
    }
    show();
    // This runs after show() so that the native window handle exists.
    InputDrop::markWaitWindow(windowHandle());
}

void showWaitSheet(QDialog *sheet, QWidget *window)
{
    attachSheet(sheet, window);
    // This is set after attachSheet so that the sheet ends up blocking no window.
    sheet->setWindowModality(Qt::NonModal);
    sheet->show();
    sheet->raise();
    InputDrop::markWaitWindow(sheet->windowHandle());
}
