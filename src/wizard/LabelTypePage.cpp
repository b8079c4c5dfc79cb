/*
 * Builds the page that picks the kind of label stock, which becomes the default label type. Next
 * stores the popup's row index under defEdge and shows the dither page. Back does not use
 * Wizard::back like the other pages: it asks WizardFlow for the previous page from the stored
 * Type, so the way back depends on the printer type.
 */
#include "wizard/LabelTypePage.h"

#include "widgets/WindowLayout.h"
#include "settings/UtilityMod.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

LabelTypePage::LabelTypePage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "labelTypePage");

    // Created first at index 0, although it sits to the left of Next.
    backBtn8113111 = pushButton(this, "backBtn8113111", {257, 271, 100, 20}, QStringLiteral("Back"), 0,
                                {.size = 12});
    // This page's Next button, whatever its name says.
    backBtn82111 = pushButton(this, "backBtn82111", {379, 271, 100, 20}, QStringLiteral("Next"), 1, {.size = 12});
    // Four rows, stored by index, so inserting a row shifts the meaning of every value after it.
    labeltypepop = popupMenu(this, "labeltypepop", {164, 221, 407, 20},
                             QStringLiteral("Die Cut Standard Labels On Rolls (with backing between each label)\r"
                                            "Continuous Paper (Not Labels)\r"
                                            "See Through Reflective Sensed Labels (very rare)\r"
                                            "Black Marked on underside of backing or Slotted Labels"),
                             2, {.size = 12});
    locationLbl11211 = label(this, "locationLbl11211", {47, 103, 641, 95},
                             QStringLiteral("Please choose below what sort of labels you are printing onto.\n"
                                            "\n"
                                            "This will be set as the default label type in your settings.\n"
                                            "\n"
                                            "Choosing the wrong setting may cause unexpected results."),
                             3, {.align = Qt::AlignHCenter, .wrap = true});

    finishPage(this);
    connectHandlers();
}

void LabelTypePage::connectHandlers()
{
    connect(backBtn82111, &QPushButton::clicked, this, &LabelTypePage::backBtn82111_Action);
    connect(backBtn8113111, &QPushButton::clicked, this, &LabelTypePage::backBtn8113111_Action);
}

void LabelTypePage::backBtn82111_Action()
{
    // The row's place is the stored value: the row order is part of the settings.
    UtilityMod::printerVars.set(QStringLiteral("defEdge"), QString::number(labeltypepop->currentIndex()));
    Wizard::showPage(WizardFlow::ditherPage);
}

void LabelTypePage::backBtn8113111_Action()
{
    // Type is the one ModelChoice::accept writes, so the page before this one is chosen from the
    // same value that led the wizard forward.
    Wizard::showPage(WizardFlow::labelTypeBack(UtilityMod::printerVars.text(QStringLiteral("Type"))));
}
