#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class Canvas;

// Wizard page 4: the printer. PagePanel4 page 0 lists the printers found, page 1 is the network
// address form.
// The controls are created in the order below, which is also their stacking order.
class PrinterPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit PrinterPage(QWidget *panel);

    QStackedWidget *PagePanel4;
    QComboBox *printerPop;
    QLabel *StaticText1311;
    QLineEdit *EditField6;
    QLabel *StaticText20;
    QLineEdit *EditField5;
    QLabel *StaticText17;
    QLabel *StaticText18;
    QCheckBox *CheckBox1;
    Canvas *valIPCanv;
    QComboBox *PopupMenu5;
    QLabel *StaticText171;
    QLabel *collected;
    QPushButton *nextBtn4;
    QPushButton *backBtn4;
};
