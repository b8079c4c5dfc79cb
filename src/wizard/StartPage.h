#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Wizard page 0: turn on the printer and wait for it, then Next.
// The controls are created in the order below, which is also their stacking order.
class StartPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit StartPage(QWidget *panel);

    QLabel *startLbl2;
    QPushButton *startNextBtn;
    QLabel *startLbl;

    // Handlers.
    void startNextBtn_Action();

private:
    void connectHandlers();
};
