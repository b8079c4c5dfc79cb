#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// Wizard page 19: the kind of labels printed onto.
// The controls are created in the order below, which is also their stacking order.
class LabelTypePage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit LabelTypePage(QWidget *panel);

    QPushButton *backBtn8113111;
    QPushButton *backBtn82111;
    QComboBox *labeltypepop;
    QLabel *locationLbl11211;

    // Handlers.
    void backBtn82111_Action();
    void backBtn8113111_Action();

private:
    void connectHandlers();
};
