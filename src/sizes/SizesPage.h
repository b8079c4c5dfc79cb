#pragma once

#include "sizes/SizeEditor.h"

#include <QWidget>

class QLabel;
class QPushButton;

// Wizard page 9: the printer's label sizes. The custom-size controls (name, width, height, unit,
// Cancel) start hidden and share places with the preset controls.
// The controls are created in the order below, which is also their stacking order; the size
// editor's controls are members of SizeEditor.
class SizesPage : public QWidget, public SizeEditor
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit SizesPage(QWidget *panel);

    // sizesPop
    QPushButton *nextBtn9;
    QPushButton *backBtn81;
    // sizeAddBtn, sizeDesclbl, measPop, heiTxt, widTxt, sizNameFld, sizeCancelBtn
    QLabel *labelSizeListLbl;
    // sizesLst
    QLabel *Label3;
    // defLblSizBtn, custsizebut, remLblSizBtn

    // Offers every preset again: the popup holds the presets' names and "Add Other Label Size",
    // its first row chosen. Runs when the page is made; a new set-up runs it again after
    // emptying the list.
    void sizesPop_Open();
    void nextBtn9_Action();
    void backBtn81_Action();

private:
    void connectHandlers();
    void showWizardPage(int page);
};
