#pragma once

#include <QWidget>

#include <functional>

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
// The handlers ask and show; what an action does to files, folders and queues is
// QueueMaintenance's, so that it can be tested without the tab.
class MaintenanceTab : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the tab panel TabPanel1, already at its final geometry.
    explicit MaintenanceTab(QWidget *panel);

    // Windows of other subsystems the tab opens, registered where they exist. Each shows
    // its window modally and returns once it has closed; the advanced settings return 0
    // when the user saved and 1 when cancelled, the extraction window true when it saved.
    // Unset: the button does nothing.
    using Opener = std::function<void()>;
    using EditorOpener = std::function<qint32()>;
    static EditorOpener &advancedSettingsOpener();   // Adjust Default Settings
    // Adjust Extraction Settings, prepared for adjusting: true when the window saved.
    static std::function<bool()> &extractionOpener();
    static Opener &importOpener();             // the settings import window

    // The file dialogs of Export (given the proposed path) and Import; the chosen path,
    // empty when cancelled. Tests replace them.
    using PathChooser = std::function<QString(const QString &proposed)>;
    static PathChooser &exportPathChooser();
    static PathChooser &importPathChooser();

    // The handlers.
    void port_Change();
    void refrBtn_Action();
    void maintTestBtn_Action();
    void maintIntNameBtn_Action();
    void maintAdjDefBtn_Action();
    void maintAdjPageBtn_Action();
    void maintAdjExtracBtn_Action();
    void delChunkSaveBtn_Action();
    void pauseSaveBtn_Action();
    void maintCalibrateBtn_Action();
    void maintResetPrinterBtn_Action();
    void sendBtn_Action();
    void maintQueueBtn_Action();
    void maintExportBtn_Action();
    void maintImportBtn_Action();
    void maintDelBtn_Action();
    void debugChk_Open();
    void debugChk_Action();
    void uninstBtn_Action();
    // The status screen's OK after an uninstall: shows the application's folder and quits.
    static void unCompBtn_Action();

    // Lists the installed queues in `port` again with `fill`, the refresh button hidden and
    // the wheel turning meanwhile. Entering the tab and Refresh List both refill this way.
    using QueueFiller = std::function<void(QComboBox *)>;
    void refillQueueList(const QueueFiller &fill);

    // Reloads the chosen queue's settings from the PPD it was made from; 0 when loaded.
    qint32 reloadChosen();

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

private:
    void connectHandlers();
    // Writes the PPD again and re-creates the queue under the wait sheet.
    void reapply(bool printTest);
    void sendRaw(const QByteArray &bytes);
    // The reload at the start of the actions that check the popup's text first.
    bool checkAndReload();
};
