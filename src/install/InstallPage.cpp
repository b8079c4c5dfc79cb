#include "install/InstallPage.h"

#include "admin/DriverMod.h"
#include "install/InstallAnswers.h"
#include "install/InstallStatus.h"
#include "install/QueueInstaller.h"
#include "platform/Notifier.h"
#include "port/MainWindowPort.h"
#include "settings/AppState.h"
#include "settings/PPDWriter.h"
#include "settings/PrinterModel.h"
#include "settings/UtilityMod.h"
#include "widgets/CloseHold.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WindowLayout.h"
#include "widgets/answerwin.h"
#include "widgets/loadingWin.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using namespace WindowLayout;

namespace {

// The PPD, the queue and its test label; false when the PPD or the queue was not made
// (the user has been told why).
bool installWithTestLabel(qint32 code)
{
    return UtilityMod::MakePPD(DriverMod::enableWriting) && UtilityMod::Installprinter(code, true);
}

// Nothing was installed: the install page again, to change the settings or try again.
void backToInstallPage(MainWindowPort *window)
{
    window->spinInstallingWheel(false);
    window->showWizardPage(WizardFlow::installPage);
}

void hideWaitSheet(MainWindowPort *window)
{
    if (loadingWin *loader = window->flags().loader) {
        loader->loader->stopAnimation();
        loader->hide();
    }
}

// Asks whether the test label had text on it; true on no.
bool labelHadNoText(MainWindowPort *window)
{
    AppState::instance()->retstr = QString::fromLatin1(InstallAnswers::kTextQuestion);
    answerwin::instance()->ShowModalWithin(window->sheetParent());
    return AppState::instance()->retstr.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0;
}

} // namespace

InstallPage::InstallPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "installPage");

    StaticText16 = label(this, "StaticText16", {60, 103, 616, 120},
                         QStringLiteral("If you need to change the default settings after installation ie Darkness. "
                                        "Install the printer and then go to the maintenance tab, select your printer "
                                        "and click 'Adjust Default Settings'.\n"
                                        "\n"
                                        "Click \"Install Printer\" to finish the printer installation."),
                         0, {.align = Qt::AlignHCenter, .wrap = true});
    AddPrinterBackBtn = pushButton(this, "AddPrinterBackBtn", {301, 271, 134, 20}, QStringLiteral("Back"), 2,
                                   {.size = 12});
    // A green frame around the Install Printer button.
    RoundRectangle1 = roundRectangle(this, "RoundRectangle1", {291, 200, 154, 41}, 100,
                                     {.fill = QColor(0xF9F9F9), .border = 3, .borderColour = QColor(0x7AC64B),
                                      .ovalWidth = 16, .ovalHeight = 16});
    addPrinterBtn = pushButton(this, "addPrinterBtn", {302, 210, 134, 20}, QStringLiteral("Install Printer"), 101,
                               {.size = 12, .isDefault = true});

    finishPage(this);
    connectHandlers();
}

void InstallPage::connectHandlers()
{
    connect(addPrinterBtn, &QPushButton::clicked, this, &InstallPage::addPrinterBtn_Action);
    connect(AddPrinterBackBtn, &QPushButton::clicked, this, &InstallPage::AddPrinterBackBtn_Action);
}

void InstallPage::addPrinterBtn_Action()
{
    MainWindowPort *window = MainWindowPort::current();
    if (!window)
        return;
    // The install's commands and questions run to their end: a close of the main window
    // asked meanwhile acts once they are done.
    const CloseHold hold(this->window());
    const PrinterModelRef chosen = window->chosenModel();
    window->showWizardPage(WizardFlow::installingPage);
    window->spinInstallingWheel(true);
    const qint32 code = UtilityMod::connectionCode(UtilityMod::printerVars.text(QStringLiteral("Connection")));

    if (InstallAnswers::isPlainModel(chosen.get())) {
        if (!installWithTestLabel(code))
            backToInstallPage(window);
        return;
    }

    // The language probe.
    if (!chosen->Notes.isEmpty())
        Notifier::message(chosen->Notes, window->sheetParent());
    if (!installWithTestLabel(code)) {
        backToInstallPage(window);
        return;
    }
    hideWaitSheet(window);
    if (!labelHadNoText(window)) {
        window->installStatus(1);
        return;
    }
    // Without a language to try, another label in the same language cannot do better.
    if (chosen->TryLanguages.isEmpty()) {
        Notifier::message(InstallAnswers::supportMessage(), window->sheetParent());
        window->installStatus(1);
        return;
    }

    window->spinInstallingWheel(true);
    if (loadingWin *loader = window->flags().loader) {
        loader->ShowWithin(window->sheetParent());
        loader->loader->startAnimation();
    }
    if (const auto language = InstallAnswers::otherLanguage(chosen->TryLanguages))
        UtilityMod::printerVars.set(QStringLiteral("Language"), *language);
    hideWaitSheet(window);
    if (!installWithTestLabel(code)) {
        backToInstallPage(window);
        return;
    }
    // The other language was the last to try: a label without text now needs support.
    if (labelHadNoText(window))
        Notifier::message(InstallAnswers::supportMessage(), window->sheetParent());
    window->installStatus(1);
}

void InstallPage::AddPrinterBackBtn_Action()
{
    // "extrac" holds only while a saved extraction is in force.
    const bool saved = UtilityMod::printerVars.hasKey(QStringLiteral("extrac"))
                       && UtilityMod::printerVars.flag(QStringLiteral("extrac"));
    if (MainWindowPort *window = MainWindowPort::current())
        window->showWizardPage(WizardFlow::installBack(saved));
}
