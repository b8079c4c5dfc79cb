#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// Wizard page 17: test a printer through the Apple USB backend; no page change of the wizard leads
// here.
// The controls are created in the order below, which is also their stacking order.
class AppleUsbPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit AppleUsbPage(QWidget *panel);

    QLabel *StaticText13112;
    QComboBox *printerPop1;
    QPushButton *testAppleBtn;
};
