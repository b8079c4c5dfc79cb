#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// Wizard page 3: the type of connection.
// The controls are created in the order below, which is also their stacking order.
class ConnectionPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit ConnectionPage(QWidget *panel);

    QComboBox *connectionPop;
    QLabel *StaticText131;
    QPushButton *nextBtn3;
    QPushButton *backBtn3;

    // Fills the popup with the connection types and chooses the first; the main window
    // runs it once, when all its controls exist.
    void connectionPop_Open();
    // Prepares the printer page's inner panel for the chosen type.
    void connectionPop_Change();
    // Stores the choice in printerVars and shows the printer page, whose page change
    // runs the discovery.
    void nextBtn3_Action();
    void backBtn3_Action();

private:
    void connectHandlers();
};
