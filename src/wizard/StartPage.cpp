/*
 * Asks the user to connect and switch on the printer, then starts a fresh set-up on Next. The
 * handler reads the modifier keys and passes them with printerVars to StartReset::begin, which
 * resets the label sizes and the record and picks the next page. Only then is the main window
 * looked up; it restarts its size list and shows that page.
 */
#include "wizard/StartPage.h"

#include "widgets/WindowLayout.h"
#include "platform/PlatformWords.h"
#include "port/MainWindowPort.h"
#include "settings/UtilityMod.h"
#include "wizard/StartReset.h"
#include "port/Wizard.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

StartPage::StartPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "startPage");

    startLbl2 = label(this, "startLbl2", {49, 179, 637, 42},
                      QStringLiteral("Turn on your printer.\n"
                                     "Wait until the printer has finished initialising (The status light on "
                                     "the printer will be green for most printers)."),
                      0, {.align = Qt::AlignHCenter, .wrap = true});
    startNextBtn = pushButton(this, "startNextBtn", {318, 271, 100, 20}, QStringLiteral("Next"), 1,
                              {.cancel = true});
    startLbl = label(this, "startLbl", {73, 90, 608, 88},
                     QStringLiteral("Please plug your printer in and attach the connection cable. \n"
                                    "If using USB, attach the USB cable directly to your ")
                         + QLatin1String(PlatformWords::kComputer)
                         + QStringLiteral(".\n"
                                          "\n"
                                          "Warning: Plugging the printer into a USB hub or Keyboard will cause errors."),
                     100, {.align = Qt::AlignHCenter, .bold = true});

    finishPage(this);
    connectHandlers();
}

void StartPage::connectHandlers()
{
    connect(startNextBtn, &QPushButton::clicked, this, &StartPage::startNextBtn_Action);
}

void StartPage::startNextBtn_Action()
{
    // The keys held as the handler runs, not as the button was clicked.
    const Modifiers::State keys{Modifiers::optionKey(), Modifiers::controlKey(), Modifiers::commandKey()};
    // Holding the option key makes begin point the queue at a local port with an empty address;
    // the keys also decide the page returned.
    const WizardFlow::Page next = StartReset::begin(UtilityMod::printerVars, keys);

    MainWindowPort *window = MainWindowPort::current();
    // By this point the record and sizes are already reset, even when no window exists and no page
    // is shown.
    if (!window)
        return;
    // The window's size list restarts after begin has rebuilt the default label sizes and before
    // the next page is shown.
    window->restartSizeList();
    window->showWizardPage(next);
}
