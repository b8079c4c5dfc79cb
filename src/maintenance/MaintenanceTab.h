#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ProgressWheel;
class Rectangle;

// The Maintenance tab: the printer chooser strip across the top, one row per action (a
// right-aligned caption ending in " >" beside its button), and below y 534 the debug section,
// which lies outside the window unless the window is made tall enough for it.
// The controls are created in the order below, which is also their stacking order.
class MaintenanceTab : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the tab panel TabPanel1, already at its final geometry.
    explicit MaintenanceTab(QWidget *panel);

    // The debug section: every control starts hidden, its three buttons disabled.
    Rectangle *Rectangle6;
    QPushButton *pauseSaveBtn;
    QLineEdit *pauseTxt;
    QLabel *pauseLbl;
    QPushButton *delChunkSaveBtn;
    QLineEdit *chunkTxt;
    QLabel *chunkLbl;
    QLineEdit *delayTxt;
    QLabel *delayLbl;
    QCheckBox *debugChk;
    QLabel *debugLbl;
    QPushButton *sendBtn;
    QLineEdit *sendTxt;
    QLabel *sendLbl;

    // The action rows.
    QPushButton *maintTestBtn;
    QLabel *StaticText322;
    QPushButton *maintQueueBtn;
    QLabel *StaticText3221;
    QPushButton *maintIntNameBtn;
    QLabel *StaticText32211;
    QPushButton *maintDelBtn;
    QLabel *uninstLbl;
    QPushButton *uninstBtn;
    QLabel *StaticText3222;
    QPushButton *maintAdjDefBtn;
    QLabel *StaticText32221;
    QPushButton *maintAdjExtracBtn;
    QLabel *StaticText32212;
    QPushButton *maintExportBtn;
    QPushButton *maintImportBtn;
    QLabel *StaticText32222;
    QPushButton *maintAdjPageBtn;

    // The Test caption and the Calibrate and Reset rows; Label10 and Label11 stay dimmed.
    QLabel *StaticText32;
    QLabel *Label10;
    QPushButton *maintCalibrateBtn;
    QLabel *Label11;
    QPushButton *maintResetPrinterBtn;

    // The printer chooser strip.
    Rectangle *Rectangle4;
    QPushButton *refrBtn;
    QComboBox *port;
    QLabel *StaticText31;
    ProgressWheel *portloader;
};
