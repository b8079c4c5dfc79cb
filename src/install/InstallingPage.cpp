/*
 * Builds the installing page and applies install statuses to it. installStatus turns a status into
 * an InstallStatusStep and carries out its fields, in order, on this page and on the main window.
 * The Yes and No buttons are shown only by a step that asks the question. Yes finishes the
 * install; No goes through InstallAnswers::noAnswer, whose retry count lives in the main window's
 * run flags. spinWheel lets the install page start or stop the wheel outside any status.
 */
#include "install/InstallingPage.h"

#include "admin/DebugFolderPermissions.h"
#include "widgets/WindowLayout.h"
#include "install/InstallAnswers.h"
#include "install/InstallStatus.h"
#include "platform/Notifier.h"
#include "port/MainWindowPort.h"
#include "settings/PrinterModel.h"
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
    // Both answer buttons start hidden; only a status-0 step that asks the question shows them.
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
    // The finished status runs first. Then the buttons are hidden, and the wheel is made visible
    // again, because the question step had hidden it.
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
    // The stored count decides the next No. After a first network No it is 1, so the following No
    // gets the support message.
    flags.tries = answer.tries;
    Notifier::message(answer.message, window->sheetParent());
    if (answer.toConnectionPage)
        window->showWizardPage(WizardFlow::connectionPage);
    else
        window->installStatus(1);
}

void InstallingPage::installStatus(MainWindowPort &window, qint32 state)
{
    RunFlags &flags = window.flags();
    // Whether to ask depends on the model in UtilityMod::model and on the test flag; the test flag
    // also picks where status 1 leads.
    const InstallStatusStep step = installStatusStep(
        state, InstallAnswers::asksWhetherPrinted(UtilityMod::model.get(), flags.fromTest), flags.fromTest);
    using Wheel = InstallStatusStep::Wheel;
    if (step.wheel == Wheel::Spinning) {
        printInstallSpin->startAnimation();
        printInstallSpin->show();
    } else if (step.wheel != Wheel::Untouched) {
        printInstallSpin->stopAnimation();
        // Hidden and Still both stop the animation; only Still keeps the stopped wheel in sight.
        printInstallSpin->setVisible(step.wheel == Wheel::Still);
    }
    if (step.installTabPanel)
        window.showInstallTabPanel();
    if (step.page)
        window.showWizardPage(*step.page);
    if (step.tab)
        window.selectTab(*step.tab);
    if (!step.text.isEmpty())
        checkingInstallLbl1->setText(step.text);
    if (step.question) {
        didPrintBtn->setVisible(*step.question);
        didNotPrintBtn->setVisible(*step.question);
    }
    // Cleared last, so the tab switch above runs while the flag is still set.
    if (step.endsTest)
        flags.fromTest = false;
}

void InstallingPage::spinWheel(bool on)
{
    // Stopping leaves the wheel visible; only installStatus hides it.
    if (!on) {
        printInstallSpin->stopAnimation();
        return;
    }
    printInstallSpin->show();
    printInstallSpin->startAnimation();
}
