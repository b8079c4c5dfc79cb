/*
 * Builds the wizard page that lets the user give the printer being set up another name, then moves
 * on to the install page. The constructor lays out the text, the name field and two buttons on the
 * wizard panel between beginPage and finishPage, and then connects the buttons. Next checks the
 * name with NameRule, stores it under Name in the printer settings and shows the install page.
 * Back hands its button to Wizard::back.
 */
#include "wizard/AliasPage.h"

#include "port/Wizard.h"
#include "port/WizardFlow.h"
#include "settings/UtilityMod.h"
#include "widgets/RuleFields.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace WindowLayout;

AliasPage::AliasPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "aliasPage");

    // Raised and heightened from 118, 62 high, which hid the text's last line; its bottom edge
    // stays above the name field.
    locationLbl111 = label(this, "locationLbl111", {121, 96, 493, 84},
                           QStringLiteral("You can set up the same printer with different names to allow quick and "
                                          "easy access to different presets for extraction and printer settings "
                                          "simply by selecting the printer in the print dialog. i.e. Label Printer "
                                          "for Fed Ex\n"
                                          "\n"
                                          "\n"
                                          "If you would like you can edit the printer name now."),
                           0, {.align = Qt::AlignHCenter, .wrap = true});
    nameFld2 = textField(this, "nameFld2", {227, 192, 281, 22}, QString(), 1);
    nextBtn12 = pushButton(this, "nextBtn12", {379, 271, 100, 20}, QStringLiteral("Next"), 2, {.size = 12});
    backBtn8112 = pushButton(this, "backBtn8112", {257, 271, 100, 20}, QStringLiteral("Back"), 3, {.size = 12});

    finishPage(this);
    // Connected only after finishPage, once every button this page connects exists.
    connectHandlers();
}

void AliasPage::connectHandlers()
{
    connect(nextBtn12, &QPushButton::clicked, this, &AliasPage::nextBtn12_Action);
    connect(backBtn8112, &QPushButton::clicked, this, &AliasPage::backBtn8112_Action);
}

void AliasPage::nextBtn12_Action()
{
    // A refused name stores nothing and keeps the wizard on this page.
    if (!NameRule::apply(nameFld2))
        return;
    // Written only after the rule has passed, and read from the field after apply, so Name holds
    // whatever text the field has once the rule is done with it.
    UtilityMod::printerVars.set(QStringLiteral("Name"), nameFld2->text());
    // The install page is named directly rather than found through the flow, so this page always
    // leads there.
    Wizard::showPage(WizardFlow::installPage);
}

void AliasPage::backBtn8112_Action()
{
    Wizard::back(backBtn8112);
}
