#pragma once

#include "discovery/AddressCheck.h"
#include "discovery/WizardDiscovery.h"

#include <QWidget>

#include <optional>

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

    // How long the address check waits for a connection (tests shorten it).
    int addressCheckTimeoutMs = Discovery::kProbeTimeoutMs;

    // The page change's device-list run: hides the list and Next behind "collected",
    // runs the discovery of that kind and lists its devices; when none was found, shows
    // the message and returns false (the wizard then goes back to the connection page).
    // A shared-printer query returns true at once; its answers fill the list later.
    bool collectPrinters(Discovery::DiscoveryKind kind);

    // A device row was chosen: pre-fills the name page's field and, for Bonjour, the
    // proposed queue name.
    void printerPop_Change();
    // The shared-printer answers changed: rebuilds the list, keeping the chosen device.
    // When the rebuild chose the first row, the name field takes its name only while it
    // still holds the name this page proposed last (never one the user typed).
    void sharedPrintersChanged();
    // Adds the protocols and shows the first; the main window runs it once, when all its
    // controls exist.
    void PopupMenu5_Open();
    // Applies the chosen protocol while the network form is shown.
    void PopupMenu5_Change();
    // Return in the address field checks the address; no key is swallowed.
    bool EditField5_KeyDown(const QString &key);
    // Next: takes the chosen device or the network form's answers and shows the model
    // page, or says what is missing.
    void nextBtn4_Action();
    void backBtn4_Action();

    // Probes the typed address on the chosen protocol's port while a wait window shows
    // and Next is disabled; sets valIPCanv's picture and help tag and returns the tag
    // (empty when the page was left during the check).
    QString checkprinterip();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHandlers();
    void nextFromDeviceList(const QString &connection);
    void nextFromNetworkForm();
    void prefillFromRow(bool keepTypedName);

    // The name last put into the name page's field from a row; none before the first.
    std::optional<QString> m_proposedName;
};
