#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class Canvas;

// Wizard page 1: printing from the UPS web site with a Zebra, UPS or Ostrel 4 printer (Yes/No).
// The controls are created in the order below, which is also their stacking order.
class UpsPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit UpsPage(QWidget *panel);

    Canvas *upsCanv;
    QPushButton *printFromUPSNoBtn;
    QPushButton *printFromUPSYesBtn;
    QLabel *printFromUPSLbl;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
