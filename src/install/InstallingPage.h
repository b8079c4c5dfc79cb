#pragma once

#include <QWidget>

class MainWindowPort;
class QLabel;
class QPushButton;
class ProgressWheel;

// Wizard page 15: "Installing Printer" with a progress wheel, then "Did the test label print?".
// The controls are created in the order below, which is also their stacking order.
class InstallingPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit InstallingPage(QWidget *panel);

    QLabel *checkingInstallLbl1;
    ProgressWheel *printInstallSpin;
    QPushButton *didPrintBtn;
    QPushButton *didNotPrintBtn;

    // Yes to "Did the test label print?": finished, then the Debug folder's items made
    // readable by the driver again.
    void didPrintBtn_Action();
    // No: the support message, or the network message first on a network printer.
    void didNotPrintBtn_Action();

    // Moves the install pages along on `window` (installStatusStep: 2 printing, 0 sent,
    // 1 finished).
    void installStatus(MainWindowPort &window, qint32 state);
    // The progress wheel: true shows it turning, false stops it where it stands.
    void spinWheel(bool on);

private:
    void connectHandlers();
};
