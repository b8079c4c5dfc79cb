/*
 * Builds the white wait sheet, which holds a two-line message above a progress wheel. The
 * constructor shows it attached to its parent right away, and callers start and stop the wheel and
 * hide the sheet themselves.
 */
#include "widgets/loadingWin.h"

#include "widgets/Label.h"
#include "widgets/LayoutFont.h"
#include "widgets/ProgressWheel.h"
#include "widgets/Sheet.h"

loadingWin::loadingWin(QWidget *parent)
    : QDialog(parent)
{
    setFixedSize(348, 110);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xFF, 0xFF, 0xFF)));

    loader = new ProgressWheel(this);
    loader->stopAnimation();
    loader->setGeometry(156, 61, 36, 34);

    Label1 = new Label(this, QRect(20, 9, 308, 47), QStringLiteral("Updating Printer Settings\rPlease Wait"),
                       layoutFont(QStringLiteral("System"), 16), QColor(0, 0, 0));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    ShowWithin(parent);
}

void loadingWin::ShowWithin(QWidget *window)
{
    attachSheet(this, window);
    show();
    raise();
}
