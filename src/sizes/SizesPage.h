#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ListBox;

// Wizard page 9: the printer's label sizes. The custom-size controls (name, width, height, unit,
// Cancel) start hidden and share places with the preset controls.
// The controls are created in the order below, which is also their stacking order.
class SizesPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit SizesPage(QWidget *panel);

    QComboBox *sizesPop;
    QPushButton *nextBtn9;
    QPushButton *backBtn81;
    QPushButton *sizeAddBtn;
    QLabel *sizeDesclbl;
    QComboBox *measPop;
    QLineEdit *heiTxt;
    QLineEdit *widTxt;
    QLineEdit *sizNameFld;
    QPushButton *sizeCancelBtn;
    QLabel *labelSizeListLbl;
    ListBox *sizesLst;
    QLabel *Label3;
    QPushButton *defLblSizBtn;
    QPushButton *custsizebut;
    QPushButton *remLblSizBtn;
};
