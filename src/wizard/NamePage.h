#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// Wizard page 7: the printer's name.
// The controls are created in the order below, which is also their stacking order.
class NamePage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit NamePage(QWidget *panel);

    QLineEdit *EditField3;
    QLabel *StaticText9;
    QPushButton *nextBtn7;
    QPushButton *backBtn7;

    // Handlers.
    void nextBtn7_Action();
    void backBtn7_Action();

private:
    void connectHandlers();
};
