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

    // The page change's run for this page: lists the USB devices, or shows the USB
    // message and returns false (the wizard then goes back to the connection page).
    bool collectPrinters();
    // Pre-fills the name page's field from the chosen row.
    void printerPop1_Change();
    // Installs the printer set up so far as a USB queue and prints a test label, with the
    // installing page's wheel turning.
    void testAppleBtn_Action();

private:
    void connectHandlers();
};
