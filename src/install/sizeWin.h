#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class Rectangle;

// The sheet on which the user picks the label size of a test label: one popup row per
// size of UtilityMod::sizes, in order. A new one is made for each use:
//   sizeWin chooser(window);
//   chooser.cancelBtn->hide();
//   chooser.ShowModalWithin(window);
//   chooser.response   // the chosen row's index as decimal text; empty after Cancel
class sizeWin : public QDialog
{
    Q_OBJECT
public:
    explicit sizeWin(QWidget *parent = nullptr);

    // Shows the sheet modally within the window and returns once it has closed.
    void ShowModalWithin(QWidget *window);

    QString response;

    Rectangle *Rectangle2;
    QPushButton *doneBtn;
    QLabel *mainLbl;
    QComboBox *sizesPop;
    QPushButton *cancelBtn;
    Rectangle *Rectangle1;
    QLabel *Label2;
    Rectangle *Rectangle3;
    Rectangle *Rectangle4;

    // Fills sizesPop from UtilityMod::sizes and selects the first row; run when made.
    void Event_Open();
    void doneBtn_Action();
    void cancelBtn_Action();

public Q_SLOTS:
    // Only Print and Cancel close the sheet; Escape does not.
    void reject() override {}
};
