#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class ListBox;

// Wizard page 22: the web site or application printed from; no page change of the wizard leads
// here.
// The controls are created in the order below, which is also their stacking order.
class PrintFromPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit PrintFromPage(QWidget *panel);

    QLabel *Label6;
    QPushButton *printingFromBackBtn;
    QPushButton *printingFromNextBtn;
    ListBox *printFromLst;
    QLabel *Label9;
};
