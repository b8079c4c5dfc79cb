#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Wizard page 11: what page extraction is, with an example; no page change of the wizard leads
// here.
// The controls are created in the order below, which is also their stacking order.
class ExtractionIntroPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit ExtractionIntroPage(QWidget *panel);

    QLabel *locationLbl1;
    QPushButton *PushButton10;
    QPushButton *nextBtn10;
    QPushButton *backBtn82;
    QLabel *Label1;
    QPushButton *backBtn8113;

    // Show Example: the example picture window, modal within the main window.
    void PushButton10_Action();
};
