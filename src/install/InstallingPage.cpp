#include "install/InstallingPage.h"

#include "app/WindowLayout.h"
#include "widgets/ProgressWheel.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

InstallingPage::InstallingPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "installingPage");

    checkingInstallLbl1 = label(this, "checkingInstallLbl1", {101, 129, 533, 88},
                                QStringLiteral("Installing Printer\n\nPlease Wait"), 1,
                                {.align = Qt::AlignHCenter, .size = 24, .colour = QColor(0x383C40)});
    // The wheel stands in the empty line of the text.
    printInstallSpin = progressWheel(checkingInstallLbl1, "printInstallSpin", {350, 159, 35, 35}, 1);
    didPrintBtn = pushButton(this, "didPrintBtn", {386, 271, 100, 20}, QStringLiteral("Yes"), 100, {.hidden = true});
    didNotPrintBtn = pushButton(this, "didNotPrintBtn", {249, 271, 100, 20}, QStringLiteral("No"), 101,
                                {.hidden = true});

    finishPage(this);
}
