#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class RoundRectangle;

// Wizard page 14: a note on later changes, then Install Printer.
// The controls are created in the order below, which is also their stacking order.
class InstallPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit InstallPage(QWidget *panel);

    QLabel *StaticText16;
    QPushButton *AddPrinterBackBtn;
    RoundRectangle *RoundRectangle1;
    QPushButton *addPrinterBtn;

    // Install Printer: makes the PPD, installs the queue and prints a test label; for a
    // model with a language probe, asks whether the label had text and, on no, installs
    // again in the other printer language.
    void addPrinterBtn_Action();
    // Back to the page of the source application.
    void AddPrinterBackBtn_Action();

private:
    void connectHandlers();
};
