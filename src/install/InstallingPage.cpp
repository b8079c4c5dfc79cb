#include "install/InstallingPage.h"

#include "admin/DebugFolderPermissions.h"
#include "widgets/WindowLayout.h"
#include "install/InstallAnswers.h"
#include "install/InstallStatus.h"
#include "platform/Notifier.h"
#include "port/MainWindowPort.h"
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
    MainWindowPort *window = MainWindowPort::current();
    if (!window)
        return;
    window->installStatus(1);
    didNotPrintBtn->hide();
    didPrintBtn->hide();
    printInstallSpin->show();
    MainMod::setDebugFolderPermissions();
}

void InstallingPage::didNotPrintBtn_Action()
{
    MainWindowPort *window = MainWindowPort::current();
    if (!window)
        return;
    RunFlags &flags = window->flags();
    const InstallAnswers::NoAnswer answer = InstallAnswers::noAnswer(
        flags.tries, UtilityMod::printerVars.text(QStringLiteral("Connection")), flags.fromTest);
    flags.tries = answer.tries;
    Notifier::message(answer.message, window->sheetParent());
    if (answer.toConnectionPage)
        window->showWizardPage(InstallPages::kConnectionPage);
    else
        window->installStatus(1);
}
