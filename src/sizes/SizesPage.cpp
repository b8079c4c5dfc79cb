/*
 * Builds wizard page 9 from the shared size-editor controls plus Next and Back, then connects them
 * and fills the popup with every preset. Next moves on only when the list holds at least one size;
 * Back returns to the location page.
 */
#include "sizes/SizesPage.h"

#include "widgets/WindowLayout.h"
#include "platform/Notifier.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace WindowLayout;

SizesPage::SizesPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "sizesPage");

    makeSizesPop(this, {20, 199, 239, 20}, 0);
    nextBtn9 = pushButton(this, "nextBtn9", {379, 271, 100, 20}, QStringLiteral("Next"), 2, {.size = 12});
    backBtn81 = pushButton(this, "backBtn81", {257, 271, 100, 20}, QStringLiteral("Back"), 3, {.size = 12});
    makeSizeAddBtn(this, {271, 199, 60, 20}, 7);
    makeSizeDesclbl(this, {20, 118, 326, 75}, 4);
    // The custom-size entry lies over the description and over the preset row; created after
    // them, it shows above them.
    makeMeasPop(sizeDesclbl, {252, 162, 79, 20}, 0);
    makeHeiTxt(sizeDesclbl, {136, 160, 105, 25}, 2);
    makeWidTxt(sizeDesclbl, {20, 160, 105, 25}, 1);
    makeSizNameFld(this, {20, 197, 174, 25}, 5);
    makeSizeCancelBtn(this, {206, 199, 60, 20}, 6);
    labelSizeListLbl = makeListTitle(this, {379, 104, 100, 20}, 8);
    makeSizesLst(this, {379, 131, 337, 85}, 9);
    Label3 = makeTitle(this, "Label3", {20, 89, 302, 23}, 10);
    makeDefLblSizBtn(this, {623, 104, 92, 20}, 11);
    makeCustsizebut(this, {20, 232, 152, 20}, 12);
    makeRemLblSizBtn(this, {553, 104, 66, 20}, 100);

    finishPage(this);
    connectHandlers();
}

void SizesPage::connectHandlers()
{
    connectSizeEditor(this);
    connect(nextBtn9, &QPushButton::clicked, this, &SizesPage::nextBtn9_Action);
    connect(backBtn81, &QPushButton::clicked, this, &SizesPage::backBtn81_Action);
    // The popup is filled after every handler is connected, so selectPresetRow's run of
    // sizesPop_Change sets the initial mode.
    sizesPop_Open();
}

void SizesPage::sizesPop_Open()
{
    // Starts from the controls' current state, so list rows survive; offerPresets replaces only
    // the popup and its choice.
    SizeList::Editor e = editor();
    SizeList::offerPresets(e);
    showEditor(e);
    // showEditor sets the chosen row without the change handler, so this call is needed to run it
    // and set the mode.
    selectPresetRow(0);
}

void SizesPage::nextBtn9_Action()
{
    // An empty returned text means the list holds at least one size.
    const QString refused = SizeList::checkNext(editor());
    if (!refused.isEmpty()) {
        Notifier::message(refused, window());
        return;
    }
    showWizardPage(WizardFlow::whatAppPage);
}

void SizesPage::backBtn81_Action()
{
    showWizardPage(WizardFlow::locationPage);
}

void SizesPage::showWizardPage(int page)
{
    Wizard::showPage(page);
}
