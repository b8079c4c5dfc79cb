#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// Wizard page 10: the courier web site whose set-up instructions apply.
// The controls are created in the order below, which is also their stacking order.
class CourierPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit CourierPage(QWidget *panel);

    QLabel *locationLbl112;
    QPushButton *nextBtn821;
    QPushButton *backBtn81131;
    QComboBox *courierPop;

    // Handlers.
    void nextBtn821_Action();
    void backBtn81131_Action();

private:
    void connectHandlers();
};
