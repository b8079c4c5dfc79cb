#include "sizes/SizesPage.h"

#include "app/Window1.h"
#include "app/WindowLayout.h"
#include "platform/Notifier.h"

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

    sizesPop = popupMenu(this, "sizesPop", {20, 199, 239, 20}, QString(), 0);
    nextBtn9 = pushButton(this, "nextBtn9", {379, 271, 100, 20}, QStringLiteral("Next"), 2, {.size = 12});
    backBtn81 = pushButton(this, "backBtn81", {257, 271, 100, 20}, QStringLiteral("Back"), 3, {.size = 12});
    sizeAddBtn = pushButton(this, "sizeAddBtn", {271, 199, 60, 20}, QStringLiteral("Add"), 7);
    sizeDesclbl = label(this, "sizeDesclbl", {20, 118, 326, 75}, presetModeText(), 4,
                        {.align = Qt::AlignHCenter, .wrap = true, .size = kStandardSize});
    // The custom-size entry lies over the description and over the preset row; created after
    // them, it shows above them.
    measPop = popupMenu(sizeDesclbl, "measPop", {252, 162, 79, 20}, QStringLiteral("mm\rin"), 0, {.hidden = true});
    heiTxt = textField(sizeDesclbl, "heiTxt", {136, 160, 105, 25}, QString(), 2,
                       {.align = Qt::AlignRight, .cue = QStringLiteral("Height (mm)"), .focusRing = false,
                        .hidden = true});
    widTxt = textField(sizeDesclbl, "widTxt", {20, 160, 105, 25}, QString(), 1,
                       {.align = Qt::AlignRight, .cue = QStringLiteral("Width (mm)"), .focusRing = false,
                        .hidden = true});
    sizNameFld = textField(this, "sizNameFld", {20, 197, 174, 25}, QString(), 5,
                           {.align = Qt::AlignHCenter, .cue = QStringLiteral("Name"), .focusRing = false,
                            .hidden = true});
    sizeCancelBtn = pushButton(this, "sizeCancelBtn", {206, 199, 60, 20}, QStringLiteral("Cancel"), 6,
                               {.hidden = true});
    labelSizeListLbl = label(this, "labelSizeListLbl", {379, 104, 100, 20}, QStringLiteral("Label Sizes"), 8,
                             {.size = kStandardSize});
    sizesLst = listBox(this, "sizesLst", {379, 131, 337, 85}, 9,
                       {.columns = 4, .widths = QStringLiteral("85%,0,0,15%")});
    Label3 = label(this, "Label3", {20, 89, 302, 23}, QStringLiteral("Label/Page Sizes"), 10,
                   {.align = Qt::AlignHCenter, .size = 16, .bold = true});
    defLblSizBtn = pushButton(this, "defLblSizBtn", {623, 104, 92, 20}, QStringLiteral("Make Default"), 11);
    custsizebut = pushButton(this, "custsizebut", {20, 232, 152, 20}, QStringLiteral("Add Other Size Label"), 12,
                             {.size = 12});
    remLblSizBtn = pushButton(this, "remLblSizBtn", {553, 104, 66, 20}, QStringLiteral("Remove"), 100);

    finishPage(this);
    connectHandlers();
}

void SizesPage::connectHandlers()
{
    connectSizeEditor(this);
    connect(nextBtn9, &QPushButton::clicked, this, &SizesPage::nextBtn9_Action);
    connect(backBtn81, &QPushButton::clicked, this, &SizesPage::backBtn81_Action);
    sizesPop_Open();
}

void SizesPage::sizesPop_Open()
{
    SizeList::Editor e = editor();
    SizeList::offerPresets(e);
    showEditor(e);
    selectPresetRow(0);
}

void SizesPage::nextBtn9_Action()
{
    const QString refused = SizeList::checkNext(editor());
    if (!refused.isEmpty()) {
        Notifier::message(refused, window());
        return;
    }
    showWizardPage(18);
}

void SizesPage::backBtn81_Action()
{
    showWizardPage(8);
}

void SizesPage::showWizardPage(int page)
{
    Window1::instance()->PagePanel3->setCurrentIndex(page);
}
