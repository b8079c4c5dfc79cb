#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// Wizard page 8: an optional location.
// The controls are created in the order below, which is also their stacking order.
class LocationPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit LocationPage(QWidget *panel);

    QLabel *locationLbl;
    QLineEdit *EditField4;
    QPushButton *backBtn8;
    QPushButton *nextBtn8;

    // Handlers.
    void nextBtn8_Action();
    void backBtn8_Action();

private:
    void connectHandlers();
};
