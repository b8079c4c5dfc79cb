/*
 * Asks a yes-or-no question about printing from a web site. Yes stores true and No stores false
 * under "SalesForce" in printerVars, and both answers then open the connection page, so the answer
 * changes only the stored value. Back goes through Wizard::back, and the constructor connects the
 * three buttons after finishPage.
 */
#include "wizard/QzprintPage.h"

#include "widgets/WindowLayout.h"
#include "settings/UtilityMod.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

QzprintPage::QzprintPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "qzprintPage");

    printFromSalesForceNoBtn = pushButton(this, "printFromSalesForceNoBtn", {256, 197, 100, 20},
                                          QStringLiteral("No"), 0, {.cancel = true});
    printFromSalesForceLbl = label(this, "printFromSalesForceLbl", {101, 130, 533, 45},
                                   QStringLiteral("Do you wish to print from the Salesforce / Magneto / Stamps.com\n"
                                                  "website using qzprint to your printer?"),
                                   1, {.align = Qt::AlignHCenter, .wrap = true});
    printFromSalesForceYesBtn = pushButton(this, "printFromSalesForceYesBtn", {379, 197, 100, 20},
                                           QStringLiteral("Yes"), 2, {.cancel = true});
    printFromSalesForceBackBtn = pushButton(this, "printFromSalesForceBackBtn", {318, 271, 100, 20},
                                            QStringLiteral("Back"), 3, {.cancel = true});

    finishPage(this);
    connectHandlers();
}

void QzprintPage::connectHandlers()
{
    connect(printFromSalesForceYesBtn, &QPushButton::clicked, this, &QzprintPage::printFromSalesForceYesBtn_Action);
    connect(printFromSalesForceNoBtn, &QPushButton::clicked, this, &QzprintPage::printFromSalesForceNoBtn_Action);
    connect(printFromSalesForceBackBtn, &QPushButton::clicked, this, &QzprintPage::printFromSalesForceBackBtn_Action);
}

void QzprintPage::printFromSalesForceYesBtn_Action()
{
    // Stored before the page changes, so the connection page and later pages find the answer
    // already in the record.
    UtilityMod::printerVars.set(QStringLiteral("SalesForce"), true);
    Wizard::showPage(WizardFlow::connectionPage);
}

void QzprintPage::printFromSalesForceNoBtn_Action()
{
    // No writes false instead of leaving the key untouched, so going back and answering again
    // always replaces an earlier Yes.
    UtilityMod::printerVars.set(QStringLiteral("SalesForce"), false);
    Wizard::showPage(WizardFlow::connectionPage);
}

void QzprintPage::printFromSalesForceBackBtn_Action()
{
    Wizard::back(printFromSalesForceBackBtn);
}
