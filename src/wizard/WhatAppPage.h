#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// Wizard page 18: the application the labels are printed from.
// The controls are created in the order below, which is also their stacking order.
class WhatAppPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit WhatAppPage(QWidget *panel);

    QPushButton *whatAppBackBtn;
    QPushButton *whatAppNextBtn;
    QComboBox *courierPop1;
    QLabel *locationLbl1121;

    // Handlers.
    void whatAppNextBtn_Action();
    void whatAppBackBtn_Action();

private:
    void connectHandlers();
};
