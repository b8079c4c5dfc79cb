#include "sizes/editSizesWin.h"

#include "app/Window1.h"
#include "app/WindowLayout.h"
#include "sizes/SizesPage.h"
#include "widgets/Sheet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

using namespace WindowLayout;

namespace {

// Done and Cancel keep their distances to the right and bottom edges.
constexpr int kDoneRight = editSizesWin::kWidth - 594;
constexpr int kCancelRight = editSizesWin::kWidth - 502;
constexpr int kButtonsBottom = editSizesWin::kHeight - 148;

// Replaces the rows of `to` by copies of the cells of `from`; row tags are not copied.
void copyRows(const ListBox *from, ListBox *to)
{
    to->setRowCount(0);
    for (int r = 0; r < from->rowCount(); ++r) {
        to->insertRow(r);
        for (int c = 0; c < from->columnCount() && c < to->columnCount(); ++c) {
            const QTableWidgetItem *cell = from->item(r, c);
            to->setItem(r, c, new QTableWidgetItem(cell ? cell->text() : QString()));
        }
    }
}

} // namespace

editSizesWin::editSizesWin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("editSizesWin"));
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    sizeDesclbl = label(this, "sizeDesclbl", {20, 31, 326, 78}, presetModeText(), 12,
                        {.align = Qt::AlignHCenter, .wrap = true, .size = kStandardSize});
    sizesPop = popupMenu(this, "sizesPop", {20, 115, 239, 20}, QString(), 0);
    sizeAddBtn = pushButton(this, "sizeAddBtn", {271, 115, 60, 20}, QStringLiteral("Add"), 1);
    widTxt = textField(this, "widTxt", {20, 75, 105, 25}, QString(), 2,
                       {.align = Qt::AlignRight, .cue = QStringLiteral("Width (mm)"), .focusRing = false,
                        .hidden = true});
    heiTxt = textField(this, "heiTxt", {136, 75, 105, 25}, QString(), 3,
                       {.align = Qt::AlignRight, .cue = QStringLiteral("Height (mm)"), .focusRing = false,
                        .hidden = true});
    sizNameFld = textField(this, "sizNameFld", {20, 113, 174, 25}, QString(), 4,
                           {.align = Qt::AlignHCenter, .cue = QStringLiteral("Name"), .focusRing = false,
                            .hidden = true});
    measPop = popupMenu(this, "measPop", {252, 77, 79, 20}, QStringLiteral("mm\rin"), 5, {.hidden = true});
    sizeCancelBtn = pushButton(this, "sizeCancelBtn", {206, 115, 60, 20}, QStringLiteral("Cancel"), 6,
                               {.hidden = true});
    labelSizeListLbl = label(this, "labelSizeListLbl", {362, 11, 100, 20}, QStringLiteral("Label Sizes"), 7,
                             {.size = kStandardSize});
    sizesLst = listBox(this, "sizesLst", {362, 42, 312, 92}, 8,
                       {.columns = 4, .widths = QStringLiteral("85%,0,0,15%")});
    Label1 = label(this, "Label1", {20, 4, 302, 23}, QStringLiteral("Label/Page Sizes"), 9,
                   {.align = Qt::AlignHCenter, .size = 16, .bold = true});
    defLblSizBtn = pushButton(this, "defLblSizBtn", {580, 12, 93, 20}, QStringLiteral("Make Default"), 10);
    custsizebut = pushButton(this, "custsizebut", {20, 148, 152, 20}, QStringLiteral("Add Other Size Label"), 11,
                             {.size = 12});
    doneBtn = pushButton(this, "doneBtn", {594, 148, 80, 20}, QStringLiteral("Done"), 13,
                         {.family = Family::System});
    cancelBtn = pushButton(this, "cancelBtn", {502, 148, 80, 20}, QStringLiteral("Cancel"), 14,
                           {.family = Family::System});
    remLblSizBtn = pushButton(this, "remLblSizBtn", {509, 12, 66, 20}, QStringLiteral("Remove"), 15);

    finishPage(this);
    connectHandlers();
}

void editSizesWin::connectHandlers()
{
    connectSizeEditor(this);
    connect(doneBtn, &QPushButton::clicked, this, &editSizesWin::doneBtn_Action);
    connect(cancelBtn, &QPushButton::clicked, this, &editSizesWin::cancelBtn_Action);
}

void editSizesWin::fill()
{
    SizeList::Editor e = editor();
    SizeList::loadSizes(e);
    showEditor(e);
    selectPresetRow(0);
}

void editSizesWin::ShowModalWithin(QWidget *window)
{
    attachSheet(this, window);
    exec();
}

void editSizesWin::doneBtn_Action()
{
    if (sizesLst->rowCount() == 0)
        return;
    copyRows(sizesLst, Window1::instance()->sizesPage()->sizesLst);
    accept();
}

void editSizesWin::cancelBtn_Action()
{
    Window1::instance()->retval = 1;
    done(QDialog::Rejected);
}

void editSizesWin::reject()
{
}

void editSizesWin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int top = height() - kButtonsBottom;
    doneBtn->move(width() - kDoneRight, top);
    cancelBtn->move(width() - kCancelRight, top);
}
