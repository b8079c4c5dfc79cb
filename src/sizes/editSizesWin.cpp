/*
 * Builds the maintenance sheet from the shared size-editor controls plus Done and Cancel, and
 * keeps Done and Cancel at fixed distances from the right and bottom edges when resized. fill
 * loads the shared sizes into the controls before ShowModalWithin shows the sheet. Its exec loop
 * ends only through Done or Cancel, because reject does nothing. Done hands the list's cell texts
 * to the current main window.
 */
#include "sizes/editSizesWin.h"

#include "widgets/WindowLayout.h"
#include "port/MainWindowPort.h"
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
// Worked values: kDoneRight is 694 - 594 = 100, kCancelRight 694 - 502 = 192, and kButtonsBottom
// 177 - 148 = 29.
constexpr int kCancelRight = editSizesWin::kWidth - 502;
constexpr int kButtonsBottom = editSizesWin::kHeight - 148;

// Replaces the rows of `to` by copies of the cells of `from`; row tags are not copied.
// The list's cells as text, row by row.
QList<QStringList> rowsOf(const ListBox *list)
{
    // A missing item reads as an empty text, so every row keeps columnCount cells.
    QList<QStringList> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c) {
            const QTableWidgetItem *cell = list->item(r, c);
            cells << (cell ? cell->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

} // namespace

editSizesWin::editSizesWin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("editSizesWin"));
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    makeSizeDesclbl(this, {20, 31, 326, 78}, 12);
    makeSizesPop(this, {20, 115, 239, 20}, 0);
    makeSizeAddBtn(this, {271, 115, 60, 20}, 1);
    makeWidTxt(this, {20, 75, 105, 25}, 2);
    makeHeiTxt(this, {136, 75, 105, 25}, 3);
    makeSizNameFld(this, {20, 113, 174, 25}, 4);
    makeMeasPop(this, {252, 77, 79, 20}, 5);
    makeSizeCancelBtn(this, {206, 115, 60, 20}, 6);
    labelSizeListLbl = makeListTitle(this, {362, 11, 100, 20}, 7);
    makeSizesLst(this, {362, 42, 312, 92}, 8);
    Label1 = makeTitle(this, "Label1", {20, 4, 302, 23}, 9);
    makeDefLblSizBtn(this, {580, 12, 93, 20}, 10);
    makeCustsizebut(this, {20, 148, 152, 20}, 11);
    doneBtn = pushButton(this, "doneBtn", {594, 148, 80, 20}, QStringLiteral("Done"), 13,
                         {.family = Family::System});
    cancelBtn = pushButton(this, "cancelBtn", {502, 148, 80, 20}, QStringLiteral("Cancel"), 14,
                           {.family = Family::System});
    makeRemLblSizBtn(this, {509, 12, 66, 20}, 15);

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
    // Runs the popup's change handler after showEditor, so the mode matches the first popup row.
    selectPresetRow(0);
}

bool editSizesWin::ShowModalWithin(QWidget *window)
{
    attachSheet(this, window);
    // Blocks in exec's local event loop until accept or done(Rejected).
    return exec() == QDialog::Accepted;
}

void editSizesWin::doneBtn_Action()
{
    // With an empty list Done does nothing, and the sheet stays open.
    if (sizesLst->rowCount() == 0)
        return;
    // Without a current main window the rows are not copied, but the sheet still closes as
    // accepted.
    if (MainWindowPort *window = MainWindowPort::current())
        window->replaceWizardSizeRows(rowsOf(sizesLst));
    accept();
}

void editSizesWin::cancelBtn_Action()
{
    // done(Rejected) is used because reject is overridden to do nothing; calling reject here would
    // leave the sheet open.
    done(QDialog::Rejected);
}

void editSizesWin::reject()
{
}

void editSizesWin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // At the start height of 177 the buttons stay at y 148; at height 200 they move to 171.
    const int top = height() - kButtonsBottom;
    doneBtn->move(width() - kDoneRight, top);
    cancelBtn->move(width() - kCancelRight, top);
}
