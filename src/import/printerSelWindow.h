#pragma once

#include "discovery/AddressCheck.h"

#include <QDialog>
#include <QPointer>

class Canvas;
class LumoCocoaAnimation;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class Rectangle;
class RoundRectangle;

// The settings import sheet: installs a new queue from the settings an export file put
// into printerVars (and its sizes). Four pages slide sideways: the connection type, the
// device or network address, the queue's name, and Install Printer, which hands the
// record to the main window's own installation. Nothing but its Next handlers writes
// printerVars; Back changes nothing.
//
// The Maintenance tab's Import, once the file is read:
//   if (QueueSettingsReader::getprinteroptions(queue, text, true) == 0)
//       printerSelWindow::showImport(window);
class printerSelWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 250;
    static constexpr int kPageTop = 51;
    static constexpr double kSlideSeconds = 0.3;

    // The numbers a slide leaving a page stores in the animator's Tag.
    enum PageNumber { ConnectionPage = 0, DevicePage = 1, InstallPage = 2, NamePage = 3 };

    // The one open window, made when none is; closing it ends it.
    static printerSelWindow *instance();
    // The window while it is open, else null.
    static printerSelWindow *existing();

    // Checks what the import put into printerVars: a value a setting may not hold is
    // refused with a message (false, no window). Otherwise shows the window as a modal
    // sheet within `window` and returns true once it has closed.
    static bool showImport(QWidget *window);

    // Window-level controls.
    Rectangle *Rectangle2;
    Rectangle *Rectangle3;
    Rectangle *Rectangle5;
    QLabel *Label2;
    LumoCocoaAnimation *Animator;

    // The connection page.
    QWidget *Rectangle1;
    QLabel *Label1;
    QLabel *nextlbl;
    QPushButton *nextBtn;
    QComboBox *connectionPop;
    QPushButton *cancelBtn;

    // The device page: PagePanel1 page 0 the device list, page 1 the network form.
    QWidget *Rectangle4;
    QPushButton *nextBtn1;
    QLabel *nextLbl1;
    QStackedWidget *PagePanel1;
    QLabel *Label6;
    QComboBox *printerPop;
    QLabel *Label3;
    QLabel *collected;
    QLabel *Label7;
    QLabel *Label5;
    QLineEdit *TextField2;
    QComboBox *PopupMenu1;
    Canvas *valIPCanv;
    QLabel *Label4;
    QLineEdit *TextField1;
    QCheckBox *CheckBox1;
    QPushButton *cancelBtn1;

    // The install page.
    QWidget *Rectangle6;
    RoundRectangle *RoundRectangle1;
    QPushButton *addPrinterBtn;
    QLabel *Label8;
    QPushButton *cancelBtn2;

    // The name page.
    QWidget *Rectangle7;
    QLabel *Label9;
    QPushButton *cancelBtn3;
    QPushButton *nextBtn2;
    QLineEdit *TextField3;
    QLabel *nextlbl2;

    // How long the address check waits for a connection (tests shorten it).
    int addressCheckTimeoutMs = Discovery::kProbeTimeoutMs;

    // Slides `incoming` in from the right (forward) or the left while `outgoing` leaves
    // on the other side; `page` is the outgoing page's number. The caller has disabled
    // the outgoing page's buttons; the incoming page's stay disabled until the slide ends.
    void slidePage(QWidget *incoming, QWidget *outgoing, bool forward, int page);

    void connectionPop_Open();
    void connectionPop_Change();
    void nextBtn_Action();
    void cancelBtn_Action();
    void printerPop_Change();
    void PopupMenu1_Open();
    void PopupMenu1_Change();
    bool TextField2_KeyDown(const QString &key);
    void nextBtn1_Action();
    void cancelBtn1_Action();
    void nextBtn2_Action();
    void cancelBtn3_Action();
    void addPrinterBtn_Action();
    void cancelBtn2_Action();
    void Animator_AnimationFinished(bool stopped);

    // Probes the typed address on the protocol's port while a wait window shows and the
    // device page's buttons are disabled; sets valIPCanv and returns its help tag.
    QString checkprinterip();

public Q_SLOTS:
    // Escape answers through the page in view (its Back or Cancel), never by itself.
    void reject() override;

protected:
    // The window manager's close (Alt+F4) is the window's Cancel.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    printerSelWindow();
    void buildConnectionPage();
    void buildDevicePage();
    void buildInstallPage();
    void buildNamePage();
    void connectHandlers();
    QList<QPushButton *> buttonsOf(const QWidget *page) const;
    void setButtonsEnabled(const QWidget *page, bool enabled);
    bool listBonjourPrinters();
    void nextFromDeviceList(const QString &connection);
    void nextFromNetworkForm();
    void useImportedModel();
    void closeWindow(int result);

    QPointer<QWidget> m_incoming;
};
