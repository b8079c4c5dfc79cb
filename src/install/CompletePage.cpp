/*
 * Builds the wizard's last page, an "Installation Complete" notice with two buttons. Each control
 * is placed at a fixed position through the layout helpers, and the handlers are connected once
 * the page is finished. Install another resets the print settings and sends the wizard back to its
 * first page. Quit ends the application after the click returns. Both buttons do nothing when no
 * main window port exists.
 */
#include "install/CompletePage.h"

#include "widgets/WindowLayout.h"
#include "install/InstallStatus.h"
#include "port/MainWindowPort.h"
#include "settings/EntryRules.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

using namespace WindowLayout;

CompletePage::CompletePage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "completePage");

    completeIcon = canvas(this, "completeIcon", {337, 269, 65, 65}, 0);
    instCompLbl = label(this, "instCompLbl", {103, 87, 530, 32}, QStringLiteral("Installation Complete"), 1,
                        {.align = Qt::AlignHCenter, .size = 20});
    instCompLbl2 = label(this, "instCompLbl2", {76, 121, 584, 165},
                         QStringLiteral("You can now print from any application, you no longer need to use this "
                                        "installer to print.\n"
                                        "\n"
                                        "If you are using the extraction feature you no longer need to save the PDF "
                                        "simply print directly from your app (web browser, etc..) to the printer you "
                                        "have just installed.\n"
                                        "\n"
                                        "Please make sure you have selected \"Extract From Page\" as the label size "
                                        "in the Page Setup or Print dialog if you are using extraction."),
                         2, {.align = Qt::AlignHCenter, .wrap = true, .size = 13});
    instAnotherBtn = pushButton(this, "instAnotherBtn", {230, 346, 127, 20}, QStringLiteral("Install another"), 3,
                                {.size = 12});
    backBtn81111 = pushButton(this, "backBtn81111", {379, 346, 127, 20}, QStringLiteral("Quit"), 4, {.size = 12});

    finishPage(this);
    connectHandlers();
}

void CompletePage::connectHandlers()
{
    connect(instAnotherBtn, &QPushButton::clicked, this, &CompletePage::instAnotherBtn_Action);
    connect(backBtn81111, &QPushButton::clicked, this, &CompletePage::backBtn81111_Action);
}

void CompletePage::instAnotherBtn_Action()
{
    MainWindowPort *window = MainWindowPort::current();
    // Without a main window there is no wizard to restart.
    if (!window)
        return;
    // Resets the settings record before the wizard restarts, so the next printer does not inherit
    // the last one's choices.
    UtilityMod::SetPrintSetDefaults();
    // The name page keeps its last name for the next printer, but not one it would refuse.
    if (NameRule::check(window->proposedPrinterName()) != NameRule::Verdict::Accepted)
        window->prefillPrinterName(QString());
    window->showWizardPage(WizardFlow::startPage);
}

void CompletePage::backBtn81111_Action()
{
    if (!MainWindowPort::current())
        return;
    // The zero-delay timer lets the click handler return to the event loop before quit runs.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
