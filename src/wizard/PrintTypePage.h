#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class Canvas;
class ListBox;

// Wizard page 23: the type of label of the chosen site; no page change of the wizard leads here.
// The controls are created in the order below, which is also their stacking order.
class PrintTypePage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit PrintTypePage(QWidget *panel);

    QLabel *Label7;
    Canvas *Canvas1;
    QPushButton *printingLabelTypeBackBtn;
    QPushButton *printingLabelTypeNextBtn;
    ListBox *printTypeLst;
    QLabel *Label8;
    Canvas *selCourImg;
};
