#include "install/InstallingPage.h"

#include "app/Window1.h"
#include "widgets/WindowLayout.h"
#include "install/InstallAnswers.h"
#include "install/InstallStatus.h"
#include "platform/Notifier.h"
#include "settings/UtilityMod.h"
#include "widgets/ProgressWheel.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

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
    connectHandlers();
}

void InstallingPage::connectHandlers()
{
    connect(didPrintBtn, &QPushButton::clicked, this, &InstallingPage::didPrintBtn_Action);
    connect(didNotPrintBtn, &QPushButton::clicked, this, &InstallingPage::didNotPrintBtn_Action);
}

void InstallingPage::didPrintBtn_Action()
{
    Window1 *window = InstallPages::windowOf(this);
    if (!window)
        return;
    InstallStatus(*window, 1);
    didNotPrintBtn->hide();
    didPrintBtn->hide();
    printInstallSpin->show();
    window->setDebugFolderPermissions();
}

void InstallingPage::didNotPrintBtn_Action()
{
    Window1 *window = InstallPages::windowOf(this);
    if (!window)
        return;
    const InstallAnswers::NoAnswer answer = InstallAnswers::noAnswer(
        window->tries, UtilityMod::printerVars.text(QStringLiteral("Connection")), window->fromTest);
    window->tries = answer.tries;
    Notifier::message(answer.message, window);
    if (answer.toConnectionPage)
        window->PagePanel3->setCurrentIndex(InstallPages::kConnectionPage);
    else
        InstallStatus(*window, 1);
}
