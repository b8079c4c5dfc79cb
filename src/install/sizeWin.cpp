/*
 * Builds the size-choice sheet: a white body with the prompt, a popup and the Print and Cancel
 * buttons, under a blue title band edged by two one-pixel lines. The constructor fills the popup
 * from UtilityMod::sizes at once, so it lists the sizes as they stand when the sheet is made.
 * Print stores the popup's current row as decimal text in response and accepts. Cancel calls
 * QDialog::reject directly, because this class's own reject does nothing, and response stays
 * empty.
 */
#include "install/sizeWin.h"

#include "widgets/WindowLayout.h"
#include "settings/LabelSize.h"
#include "widgets/PopupList.h"
#include "widgets/Sheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

sizeWin::sizeWin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("sizeWin"));
    setFixedSize(670, 176);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(255, 255, 255)));

    Rectangle2 = rectangle(this, "Rectangle2", {0, 0, 670, 176}, 0, {.fill = QColor(255, 255, 255), .border = 0});
    doneBtn = pushButton(Rectangle2, "doneBtn", {301, 142, 69, 20}, QStringLiteral("Print"), 1,
                         {.size = 12, .isDefault = true});
    mainLbl = label(Rectangle2, "mainLbl", {17, 47, 630, 50},
                    QStringLiteral("Please select the type of test label you wish to print from the popup and\n"
                                   "click the print button."),
                    4, {.align = Qt::AlignHCenter, .wrap = true, .size = 16});
    // The label fills its background from its own palette, set to white here, rather than being
    // drawn transparent.
    mainLbl->setAutoFillBackground(true);
    QPalette white = mainLbl->palette();
    white.setColor(QPalette::Window, QColor(255, 255, 255));
    mainLbl->setPalette(white);
    sizesPop = popupMenu(Rectangle2, "sizesPop", {204, 105, 262, 20}, QString(), 2, {.family = Family::System});
    cancelBtn = pushButton(Rectangle2, "cancelBtn", {17, 142, 69, 20}, QStringLiteral("Cancel"), 3, {.size = 12});
    Rectangle1 = rectangle(this, "Rectangle1", {0, 0, 670, 37}, 5, {.fill = QColor(50, 123, 188), .border = 0});
    Label2 = label(Rectangle1, "Label2", {15, 8, 637, 23}, QStringLiteral("Select Current Label Size"), 6,
                   {.size = 18, .colour = QColor(255, 255, 255)});
    Rectangle3 = rectangle(Rectangle1, "Rectangle3", {0, 36, 670, 1}, 7, {.fill = QColor(34, 86, 132), .border = 0});
    Rectangle4 = rectangle(Rectangle1, "Rectangle4", {0, 35, 670, 1}, 8, {.fill = QColor(125, 175, 236), .border = 0});
    finishPage(this);

    connect(doneBtn, &QPushButton::clicked, this, &sizeWin::doneBtn_Action);
    connect(cancelBtn, &QPushButton::clicked, this, &sizeWin::cancelBtn_Action);
    Event_Open();
}

void sizeWin::ShowModalWithin(QWidget *window)
{
    attachSheet(this, window);
    doneBtn->setFocus();
    exec();
}

void sizeWin::Event_Open()
{
    sizesPop->clear();
    for (const LabelSizeRef &size : UtilityMod::sizes)
        sizesPop->addItem(size->Name + QStringLiteral(" Test Label"));
    // With no sizes the popup is empty and keeps no current row, so Print would then store "-1" in
    // response.
    sizesPop->setCurrentIndex(0);
    fitListToRows(sizesPop);
}

void sizeWin::doneBtn_Action()
{
    response = QString::number(sizesPop->currentIndex());
    accept();
}

void sizeWin::cancelBtn_Action()
{
    // The base class is named because sizeWin::reject is empty so that Escape is ignored; calling
    // that would leave the sheet open.
    QDialog::reject();
}
