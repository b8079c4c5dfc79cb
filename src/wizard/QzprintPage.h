#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Wizard page 2: printing from the Salesforce, Magneto or Stamps.com web site through qzprint.
// The controls are created in the order below, which is also their stacking order.
class QzprintPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit QzprintPage(QWidget *panel);

    QPushButton *printFromSalesForceNoBtn;
    QLabel *printFromSalesForceLbl;
    QPushButton *printFromSalesForceYesBtn;
    QPushButton *printFromSalesForceBackBtn;

    // Handlers.
    void printFromSalesForceYesBtn_Action();
    void printFromSalesForceNoBtn_Action();
    void printFromSalesForceBackBtn_Action();

private:
    void connectHandlers();
};
