#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Wizard page 21: two labels on one sheet (Yes/No); no page change of the wizard leads here.
// The controls are created in the order below, which is also their stacking order.
class AmazonPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit AmazonPage(QWidget *panel);

    QLabel *locationLbl112112;
    QPushButton *amazNoBtn;
    QPushButton *amazYesBtn;
};
