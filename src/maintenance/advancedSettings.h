#pragma once

#include "maintenance/AdvancedSettingsRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class Canvas;
class Rectangle;
class SegmentedControl;
class UpDownArrows;

// The advanced settings dialog: edits the default print settings of the printer in
// UtilityMod::printerVars within the ranges its model allows. The Maintenance tab's
// "Adjust Default Settings" opens it after loading the queue's settings:
//   if (advancedSettings::ShowModal() == 0) ... regenerate the PPD and reinstall the queue
// Save writes the keys into printerVars and closes the dialog accepted; Cancel writes
// nothing and closes it rejected.
class advancedSettings : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 570;
    static constexpr int kHeight = 607;

    // The shared instance: the open dialog, or a new one filled from printerVars.
    static advancedSettings *instance();
    // The open dialog or null.
    static advancedSettings *existing();
    // Opens the shared instance modally within the main window and waits for it to close.
    // Returns 0 after Save, 1 after Cancel.
    static qint32 ShowModal();

    explicit advancedSettings(QWidget *parent = nullptr);
    ~advancedSettings() override;

    // Properties.
    bool isCustCut = false;
    bool peel = true;
    qint32 peelRewSel = 0;
    bool Rew = true;

    // The controls in creation order.
    Rectangle *Rectangle2;
    QPushButton *saveBtn;
    QLineEdit *offLeftFld;
    QLineEdit *offTopFld;
    QLabel *offDescLbl;
    QPushButton *cancelBtn;
    QLabel *oriDescLbl;
    QComboBox *oriPop;
    QComboBox *ditherPop;
    QLabel *dithDescLbl;
    QLabel *gapLbl;
    SegmentedControl *peelRewSeg;
    QCheckBox *rewinderCheck;
    QCheckBox *peelCheck;
    QCheckBox *cutterCheck;
    QLabel *cutterLbl;
    UpDownArrows *cutterUpDown;
    QComboBox *cutterCombo;
    QLabel *barOffLbl;
    QSlider *barOffSlider;
    QSlider *gapSlider;
    QComboBox *edgePop;
    QLabel *barOffDescLbl;
    QLabel *gapDescLbl;
    QLabel *EdgeDescLbl;
    QLabel *darknessLbl;
    QLabel *darkDescLbl;
    QSlider *darknessSlider;
    QLabel *speedLbl;
    QLabel *speedDescLbl;
    QSlider *speedSlider;
    QComboBox *revPop;
    QLabel *revDescLbl;
    QSlider *darkThreshSlider;
    QLabel *darkThreshDescLbl;
    Canvas *darkThreshCanv;
    QLabel *darkThreshLbl;
    QCheckBox *printerSetCheck;
    QLabel *printerSetDescLbl;
    QLabel *ThermalTransferLbl;
    QComboBox *ThermalTransfer;
    QPushButton *darkThreshBtn;
    QPushButton *barOffBtn;
    QLabel *oOPDescLbl;
    QCheckBox *oOPCheck;
    Rectangle *Rectangle1;
    QLabel *Label1;
    Rectangle *Rectangle4;
    Rectangle *Rectangle3;

    // Fills the controls from printerVars and stacks the visible rows.
    void Event_Open();

    // Handlers.
    void edgePop_Change();
    void sliderValueChanged(QSlider *slider);
    void darkThreshCanv_Paint(QPainter &g);
    void cutterCheck_Action();
    void cutterCombo_TextChanged();
    void cutterUpDown_Up();
    void cutterUpDown_Down();
    void peelCheck_Action();
    void rewinderCheck_Action();
    void peelRewSeg_Action(int index);
    void darkThreshBtn_Action();
    void barOffBtn_Action();
    void saveBtn_Action();
    void cancelBtn_Action();

    // What the controls hold, as Save reads them.
    AdvancedSettings::Values values() const;
    // The rows whose main control is shown.
    std::array<bool, AdvancedSettings::RowCount> visibleRows() const;

public Q_SLOTS:
    // Escape presses Cancel.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend void setadvanced(advancedSettings &dialog);

    void createControls();
    void connectHandlers();
    void placeRows();
    // Keeps a chosen segment after the segments change; "Tear" when it went away.
    void keepSegmentChoice(const QString &caption);

    bool m_filling = false;
    bool m_orientChanged = false;
    // What the controls held when the dialog opened: Save writes only what differs.
    AdvancedSettings::Values m_opened;
};

// Fills the dialog's controls from UtilityMod::printerVars and hides the rows that do not
// apply; adds dithermode to a record that lacks it.
void setadvanced(advancedSettings &dialog);
