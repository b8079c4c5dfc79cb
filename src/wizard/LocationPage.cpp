/*
 * Builds the optional printer location page. Next runs LocationRule on the field, and only if it
 * passes stores the field's text under Location and shows the sizes page. Back goes through
 * Wizard::back.
 */
#include "wizard/LocationPage.h"

#include "port/Wizard.h"
#include "port/WizardFlow.h"
#include "settings/UtilityMod.h"
#include "widgets/RuleFields.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace WindowLayout;

LocationPage::LocationPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "locationPage");

    locationLbl = label(this, "locationLbl", {121, 110, 493, 55},
                        QStringLiteral("Optional : Type a Location for the printer if you want one.\n"
                                       "\n"
                                       "This is a physical location i.e. Velko's Room"),
                        0, {.align = Qt::AlignHCenter, .wrap = true});
    EditField4 = textField(this, "EditField4", {240, 177, 256, 24}, QString(), 1, {.size = 12});
    backBtn8 = pushButton(this, "backBtn8", {257, 271, 100, 20}, QStringLiteral("Back"), 4, {.size = 12});
    nextBtn8 = pushButton(this, "nextBtn8", {379, 271, 100, 20}, QStringLiteral("Next"), 5, {.size = 12});

    finishPage(this);
    connectHandlers();
}

void LocationPage::connectHandlers()
{
    connect(nextBtn8, &QPushButton::clicked, this, &LocationPage::nextBtn8_Action);
    connect(backBtn8, &QPushButton::clicked, this, &LocationPage::backBtn8_Action);
}

void LocationPage::nextBtn8_Action()
{
    // apply may rewrite the field before refusing, so pressing Next again after its dialog can
    // pass with the cleaned text.
    if (!LocationRule::apply(EditField4))
        return;
    // Read after apply, so the stored value is the tidied text; an empty field stores an empty
    // location.
    UtilityMod::printerVars.set(QStringLiteral("Location"), EditField4->text());
    Wizard::showPage(WizardFlow::sizesPage);
}

void LocationPage::backBtn8_Action()
{
    Wizard::back(backBtn8);
}
