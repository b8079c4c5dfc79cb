#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Wizard page 6: whether a printing ribbon is used.
// The controls are created in the order below, which is also their stacking order.
class RibbonPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit RibbonPage(QWidget *panel);

    QPushButton *backBtn6;
    QPushButton *ribbonNoBtn;
    QLabel *infoLblRibbon;
    QPushButton *ribbonYesBtn;

    // Handlers.
    void ribbonYesBtn_Action();
    void ribbonNoBtn_Action();
    void backBtn6_Action();

private:
    void connectHandlers();
};
