#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class Canvas;

// Wizard page 16: "Installation Complete", Install another or Quit.
// The controls are created in the order below, which is also their stacking order.
class CompletePage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit CompletePage(QWidget *panel);

    Canvas *completeIcon;
    QLabel *instCompLbl;
    QLabel *instCompLbl2;
    QPushButton *instAnotherBtn;
    QPushButton *backBtn81111;

    // Install another: a fresh settings record and the wizard's first page.
    void instAnotherBtn_Action();
    // Quit: ends the application.
    void backBtn81111_Action();

private:
    void connectHandlers();
};
