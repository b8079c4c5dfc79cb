/*
 * Builds the wizard page asking whether the labels carry barcodes and text or multi-colour images.
 * Next stores the popup's row index, as a decimal string, under dithermode and shows the name
 * page. Back goes through Wizard::back.
 */
#include "wizard/DitherPage.h"

#include "widgets/WindowLayout.h"
#include "settings/UtilityMod.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

DitherPage::DitherPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "ditherPage");

    backBtn20 = pushButton(this, "backBtn20", {257, 271, 100, 20}, QStringLiteral("Back"), 0, {.size = 12});
    nextBtn20 = pushButton(this, "nextBtn20", {379, 271, 100, 20}, QStringLiteral("Next"), 1, {.size = 12});
    // The first row is stored with its ampersand doubled, as the system stores it.
    ditherpop = popupMenu(this, "ditherpop", {164, 221, 407, 20},
                          QStringLiteral("Barcodes && Text\rImages with more than one colour (Dither)"), 2,
                          {.size = 12});
    // Created after the popup, so it stacks above it; the two rectangles do not overlap.
    locationLbl112111 = label(this, "locationLbl112111", {47, 103, 641, 94},
                              QStringLiteral("Please choose below what you are printing onto the labels.\n"
                                             "\n"
                                             "If you are printing any barcodes choose the \u201CBarcodes\" option.\n"
                                             "This will ensure that the barcodes printed are readable."),
                              3, {.align = Qt::AlignHCenter, .wrap = true});

    finishPage(this);
    connectHandlers();
}

void DitherPage::connectHandlers()
{
    connect(nextBtn20, &QPushButton::clicked, this, &DitherPage::nextBtn20_Action);
    connect(backBtn20, &QPushButton::clicked, this, &DitherPage::backBtn20_Action);
}

void DitherPage::nextBtn20_Action()
{
    // Barcodes and text, row 0, stores "0"; the dither row stores "1". Reordering the rows changes
    // what an earlier saved value means.
    UtilityMod::printerVars.set(QStringLiteral("dithermode"), QString::number(ditherpop->currentIndex()));
    Wizard::showPage(WizardFlow::namePage);
}

void DitherPage::backBtn20_Action()
{
    Wizard::back(backBtn20);
}
