#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// Wizard page 20: what is printed onto the labels (barcodes and text, or pictures).
// The controls are created in the order below, which is also their stacking order.
class DitherPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit DitherPage(QWidget *panel);

    QPushButton *backBtn20;
    QPushButton *nextBtn20;
    QComboBox *ditherpop;
    QLabel *locationLbl112111;

    // Handlers.
    void nextBtn20_Action();
    void backBtn20_Action();

private:
    void connectHandlers();
};
