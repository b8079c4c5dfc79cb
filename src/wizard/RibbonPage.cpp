/*
 * Asks whether a printing ribbon is used. Yes stores true and No stores false under "Ribbon" in
 * printerVars, and either answer then opens the label type page. Back goes through Wizard::back;
 * the constructor connects the three buttons after finishPage.
 */
#include "wizard/RibbonPage.h"

#include "widgets/WindowLayout.h"
#include "settings/UtilityMod.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

RibbonPage::RibbonPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "ribbonPage");

    backBtn6 = pushButton(this, "backBtn6", {317, 271, 100, 20}, QStringLiteral("Back"), 0, {.cancel = true});
    ribbonNoBtn = pushButton(this, "ribbonNoBtn", {248, 181, 100, 20}, QStringLiteral("No"), 3, {.cancel = true});
    infoLblRibbon = label(this, "infoLblRibbon", {101, 103, 533, 66},
                          QStringLiteral("Are you going to use a printing ribbon in your printer?\n"
                                         "\n"
                                         "Some labels are direct thermal and do not need a ribbon."),
                          4, {.align = Qt::AlignHCenter, .wrap = true});
    ribbonYesBtn = pushButton(this, "ribbonYesBtn", {389, 181, 100, 20}, QStringLiteral("Yes"), 5,
                              {.cancel = true});

    finishPage(this);
    connectHandlers();
}

void RibbonPage::connectHandlers()
{
    connect(ribbonYesBtn, &QPushButton::clicked, this, &RibbonPage::ribbonYesBtn_Action);
    connect(ribbonNoBtn, &QPushButton::clicked, this, &RibbonPage::ribbonNoBtn_Action);
    connect(backBtn6, &QPushButton::clicked, this, &RibbonPage::backBtn6_Action);
}

void RibbonPage::ribbonYesBtn_Action()
{
    // Written before the page changes, so the label type page and later pages find it in the
    // record.
    UtilityMod::printerVars.set(QStringLiteral("Ribbon"), true);
    Wizard::showPage(WizardFlow::labelTypePage);
}

void RibbonPage::ribbonNoBtn_Action()
{
    // An explicit false, so going back and answering No replaces an earlier Yes.
    UtilityMod::printerVars.set(QStringLiteral("Ribbon"), false);
    Wizard::showPage(WizardFlow::labelTypePage);
}

void RibbonPage::backBtn6_Action()
{
    Wizard::back(backBtn6);
}
