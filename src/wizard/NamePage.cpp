/*
 * Asks for the printer's name in a field prefilled with "My Printer". On Next, NameRule::apply
 * checks the text and reports any problem itself; only a name it accepts is stored under "Name" in
 * printerVars, and then the location page opens. Back goes through Wizard::back.
 */
#include "wizard/NamePage.h"

#include "port/Wizard.h"
#include "port/WizardFlow.h"
#include "settings/UtilityMod.h"
#include "widgets/RuleFields.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace WindowLayout;

NamePage::NamePage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "namePage");

    EditField3 = textField(this, "EditField3", {240, 164, 256, 24}, QStringLiteral("My Printer"), 0, {.size = 12});
    StaticText9 = label(this, "StaticText9", {88, 121, 559, 31},
                        QStringLiteral("Please type a name for your printer below, or use the default one shown."),
                        1, {.align = Qt::AlignHCenter});
    nextBtn7 = pushButton(this, "nextBtn7", {379, 271, 100, 20}, QStringLiteral("Next"), 3, {.cancel = true});
    backBtn7 = pushButton(this, "backBtn7", {257, 271, 100, 20}, QStringLiteral("Back"), 4, {.cancel = true});

    finishPage(this);
    connectHandlers();
}

void NamePage::connectHandlers()
{
    connect(nextBtn7, &QPushButton::clicked, this, &NamePage::nextBtn7_Action);
    connect(backBtn7, &QPushButton::clicked, this, &NamePage::backBtn7_Action);
}

void NamePage::nextBtn7_Action()
{
    // On refusal apply has already shown its message and may have filtered the field, so the user
    // presses Next again.
    if (!NameRule::apply(EditField3))
        return;
    // The text is stored as typed, blanks around it included.
    UtilityMod::printerVars.set(QStringLiteral("Name"), EditField3->text());
    Wizard::showPage(WizardFlow::locationPage);
}

void NamePage::backBtn7_Action()
{
    Wizard::back(backBtn7);
}
