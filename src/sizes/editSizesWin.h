#pragma once

#include "sizes/SizeEditor.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The size editor sheet of maintenance: edits the label sizes of an installed queue, already
// loaded into UtilityMod::sizes and defaultSizeIndex, in place. A new sheet for every use:
//   editSizesWin sheet;
//   sheet.fill();
//   if (sheet.ShowModalWithin(window)) ... regenerate and reinstall the queue
// Done copies the sheet's rows into the wizard's size list; Cancel copies nothing.
// Either way the shared sizes stay as the sheet's editing left them.
class editSizesWin : public QDialog, public SizeEditor
{
    Q_OBJECT
public:
    static constexpr int kWidth = 694;
    static constexpr int kHeight = 177;

    explicit editSizesWin(QWidget *parent = nullptr);

    // The controls in creation order; the size editor's are members of SizeEditor.
    // sizeDesclbl, sizesPop, sizeAddBtn, widTxt, heiTxt, sizNameFld, measPop, sizeCancelBtn
    QLabel *labelSizeListLbl;
    // sizesLst
    QLabel *Label1;
    // defLblSizBtn, custsizebut
    QPushButton *doneBtn;
    QPushButton *cancelBtn;
    // remLblSizBtn

    // Lists UtilityMod::sizes (the default size marked), offers the presets not among them and
    // chooses the popup's first row, which sets the mode.
    void fill();

    // Shows the sheet modally within the window; returns once it has closed: true after
    // Done, false after Cancel.
    bool ShowModalWithin(QWidget *window);

    void doneBtn_Action();
    void cancelBtn_Action();

public Q_SLOTS:
    // Escape closes nothing: only Done and Cancel end the sheet.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectHandlers();
};
