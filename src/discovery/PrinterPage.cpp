/*
 * Builds the wizard's printer page. Its two faces in PagePanel4 are a list of found devices
 * (printerPop) and a network address form. collectPrinters fills the list from a USB or Bonjour
 * run, or starts the shared-printer query, whose answers arrive later through
 * sharedPrintersChanged. A row change pre-fills the printer name through MainWindowPort. On Next,
 * the Connection setting picks the device-list path (ChooseDevice) or the network-form path
 * (nextOnNetworkForm). The chosen values land in UtilityMod::printerVars, then the model page is
 * shown. printerVars and AvailablePrinters are state that is shared with other code.
 */
#include "discovery/PrinterPage.h"

#include "discovery/AddressCheckRun.h"
#include "discovery/BonjourDiscovery.h"
#include "discovery/DeviceRows.h"
#include "discovery/NetworkForm.h"
#include "discovery/SharedPrinterQuery.h"
#include "discovery/UsbDiscovery.h"
#include "platform/Notifier.h"
#include "port/MainWindowPort.h"
#include "port/Wizard.h"
#include "settings/EntryRules.h"
#include "settings/UtilityMod.h"
#include "widgets/CloseHold.h"
#include "widgets/Label.h"
#include "widgets/Pictures.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

using namespace WindowLayout;

namespace {

// A setting as text; empty while the record does not hold it.
QString setting(const QString &key)
{
    return UtilityMod::printerVars.hasKey(key) ? UtilityMod::printerVars.text(key) : QString();
}

bool flagSetting(const QString &key)
{
    // A missing key reads as false instead of asking the record for a flag it does not hold.
    return UtilityMod::printerVars.hasKey(key) && UtilityMod::printerVars.flag(key);
}

} // namespace

PrinterPage::PrinterPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "printerPage");

    // Face 0 is the found-printers list and face 1 is the network form; PopupMenu5_Change compares
    // against kNetworkFace to tell them apart.
    PagePanel4 = pagePanel(this, "PagePanel4", {55, 103, 625, 119}, 0, 2);
    QWidget *found = PagePanel4->widget(0);     // the printers found
    QWidget *network = PagePanel4->widget(1);   // the network address form

    printerPop = popupMenu(found, "printerPop", {239, 155, 256, 20}, QStringLiteral("No Printers Available\r"), 0,
                           {.size = 12});
    StaticText1311 = label(found, "StaticText1311", {134, 112, 467, 31},
                           QStringLiteral("Please select your printer from the list below"), 1,
                           {.align = Qt::AlignHCenter});

    EditField6 = textField(network, "EditField6", {360, 178, 142, 20}, QStringLiteral("Printer_0"), 0, {.size = 12});
    StaticText20 = label(network, "StaticText20", {148, 181, 217, 17}, QStringLiteral("Type a queue name."), 1);
    EditField5 = textField(network, "EditField5", {359, 146, 256, 20}, QString(), 2, {.size = 12});
    StaticText17 = label(network, "StaticText17", {148, 147, 208, 19},
                         QStringLiteral("Type an address for the printer."), 3);
    // Stands where the protocol popup is; hidden until used.
    StaticText18 = label(network, "StaticText18", {360, 117, 173, 15}, QStringLiteral("TCP-IP LPR"), 4,
                         {.family = Family::System, .hidden = true});
    CheckBox1 = checkBox(network, "CheckBox1", {514, 178, 102, 20}, QStringLiteral("Use Default"), 5,
                         {.size = 12, .checked = true});
    valIPCanv = canvas(network, "valIPCanv", {623, 143, 25, 25}, 6);
    PopupMenu5 = popupMenu(network, "PopupMenu5", {360, 113, 256, 20}, QString(), 7);
    StaticText171 = label(network, "StaticText171", {148, 115, 208, 19},
                          QStringLiteral("Choose Network Connection Type"), 8);

    collected = label(found, "collected", {134, 150, 467, 31}, QStringLiteral("Collecting printers please wait..."),
                      2, {.align = Qt::AlignHCenter, .size = kStandardSize, .hidden = true});
    nextBtn4 = pushButton(this, "nextBtn4", {379, 271, 100, 20}, QStringLiteral("Next"), 1, {.cancel = true});
    backBtn4 = pushButton(this, "backBtn4", {257, 271, 100, 20}, QStringLiteral("Back"), 3, {.cancel = true});

    finishPage(this);
    connectHandlers();
}

void PrinterPage::connectHandlers()
{
    // This fires on changes made in code too, so refills that must not pre-fill block signals
    // first.
    connect(printerPop, &QComboBox::currentIndexChanged, this, &PrinterPage::printerPop_Change);
    connect(PopupMenu5, &QComboBox::currentIndexChanged, this, &PrinterPage::PopupMenu5_Change);
    // The filter catches Return in the address field and runs the address check.
    EditField5->installEventFilter(this);
    connect(nextBtn4, &QPushButton::clicked, this, &PrinterPage::nextBtn4_Action);
    connect(backBtn4, &QPushButton::clicked, this, &PrinterPage::backBtn4_Action);
}

bool PrinterPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditField5 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Return and Enter both become CR, the key EditField5_KeyDown checks for. That handler
        // returns false, so the key still reaches the field.
        return EditField5_KeyDown(isReturn ? QString(QChar(13)) : key->text());
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// The device list

bool PrinterPage::collectPrinters(Discovery::DiscoveryKind kind)
{
    using Discovery::DiscoveryKind;
    // A close of the main window asked during the listing acts once it and its message are done.
    const CloseHold hold(window());
    // Next is hidden while the list is built, so it cannot act on a half-filled popup.
    nextBtn4->hide();
    printerPop->hide();
    collected->show();
    // FillPrinterPop only appends, so rows from an earlier run are removed first.
    printerPop->clear();
    // Painted at once: the listing starts before the event loop turns again.
    collected->repaint();

    bool found = true;
    switch (kind) {
    case DiscoveryKind::Usb:
        found = UtilityMod::GetAvailableUSBPrinters();
        // When nothing is found, the popup stays empty and the message below says why. For shared
        // printers, found stays true and no message is shown here.
        if (found)
            Discovery::FillPrinterPop(printerPop, *UtilityMod::AvailablePrinters, Discovery::DeviceSource::Usb);
        break;
    case DiscoveryKind::Bonjour:
        found = UtilityMod::GetAvailableBonjourPrinters();
        if (found)
            Discovery::FillPrinterPop(printerPop, *UtilityMod::AvailablePrinters, Discovery::DeviceSource::Bonjour);
        break;
    case DiscoveryKind::Brevan:
        // The answers fill the list as they arrive.
        UtilityMod::GetAvailableBrevanPrinters();
        break;
    }
    if (!found)
        Notifier::message(Discovery::NoPrintersMessage(kind), window());

    printerPop->show();
    collected->hide();
    nextBtn4->show();
    // With exactly one row, AddDeviceRow has already chosen it.
    if (printerPop->count() > 1)
        printerPop->setCurrentIndex(0);
    return found;
}

void PrinterPage::printerPop_Change()
{
    prefillFromRow(false);
}

void PrinterPage::sharedPrintersChanged()
{
    // Pre-fills only when the rebuild chose the first row itself. It passes true so that a name
    // the user has since typed is kept.
    if (UtilityMod::AvailablePrinters && Discovery::loadBrevanPrinterList(printerPop, *UtilityMod::AvailablePrinters))
        prefillFromRow(true);
}

void PrinterPage::prefillFromRow(bool keepTypedName)
{
    // Emptying the list chooses no row; the name field keeps what it holds.
    if (printerPop->currentIndex() < 0)
        return;
    const Discovery::NamePrefill prefill =
        Discovery::PrefillFromRow(printerPop->currentText(), flagSetting(QStringLiteral("UPS")),
                                  setting(QStringLiteral("Connection")));
    MainWindowPort *window = MainWindowPort::current();
    // m_proposedName holds the last name this page proposed. A different current name means the
    // user typed one. Example: the page proposed "Lab Jet" and the user typed "Office"; a rebuild
    // then keeps "Office", but the user's own row choice replaces it.
    const bool typed = m_proposedName && window && window->proposedPrinterName() != *m_proposedName;
    if (window && !(keepTypedName && typed)) {
        window->prefillPrinterName(prefill.printerName);
        m_proposedName = prefill.printerName;
    }
    // Set only on a Bonjour connection, and written straight into printerVars.
    if (prefill.queueName)
        UtilityMod::printerVars.set(QStringLiteral("QueueName"), *prefill.queueName);
}

// ---------------------------------------------------------------------------------------
// The network form

void PrinterPage::PopupMenu5_Open()
{
    {
        // Signals are blocked during the refill, so the change handler runs once below, after row
        // 0 is chosen.
        const QSignalBlocker quiet(PopupMenu5);
        PopupMenu5->clear();
        for (const Discovery::NetworkProtocol &protocol : Discovery::NetworkProtocols())
            PopupMenu5->addItem(protocol.item);
        PopupMenu5->setCurrentIndex(0);
    }
    PopupMenu5_Change();
}

void PrinterPage::PopupMenu5_Change()
{
    // Only the network face sets Connection from this popup, so a refill while the device list
    // shows leaves it alone.
    if (PagePanel4->currentIndex() != Discovery::kNetworkFace)
        return;
    const Discovery::NetworkProtocol *protocol = Discovery::ProtocolForItem(PopupMenu5->currentText());
    if (!protocol)
        return;
    // nextBtn4_Action later reads this to choose between the list and the form.
    UtilityMod::printerVars.set(QStringLiteral("Connection"), protocol->connection);
    EditField6->setText(protocol->queueText);
    EditField6->setVisible(protocol->showsQueue);
    StaticText20->setVisible(protocol->showsQueue);
    CheckBox1->setVisible(protocol->showsQueue);
}

bool PrinterPage::EditField5_KeyDown(const QString &key)
{
    // Only Return starts the check; its result is not used here.
    if (key == QChar(13))
        checkprinterip();
    return false;
}

QString PrinterPage::checkprinterip()
{
    const auto check = Discovery::runAddressCheck(this, EditField5->text(), PopupMenu5->currentText(), valIPCanv,
                                                  {nextBtn4}, addressCheckTimeoutMs);
    // Empty when the check gave no verdict because the page was left.
    return check ? check->helpTag : QString();
}

// ---------------------------------------------------------------------------------------
// Next

void PrinterPage::nextBtn4_Action()
{
    const QString connection = setting(QStringLiteral("Connection"));
    // UsesDeviceList decides the path from the Connection setting alone, whichever face is
    // showing.
    if (Discovery::UsesDeviceList(connection))
        nextFromDeviceList(connection);
    else
        nextFromNetworkForm();
}

void PrinterPage::nextFromDeviceList(const QString &connection)
{
    const int row = printerPop->currentIndex();
    const Discovery::DeviceChoice choice = Discovery::ChooseDevice(
        row >= 0, printerPop->currentText(), Discovery::RowTag(printerPop, row), connection);
    if (!choice.ok()) {
        Notifier::message(choice.message, window());
        return;
    }
    UtilityMod::printerVars.set(QStringLiteral("Backend"), choice.backend);
    UtilityMod::printerVars.set(QStringLiteral("Address"), choice.address);
    // The flag follows the device chosen last, not one chosen before Back.
    UtilityMod::printerVars.set(QStringLiteral("isShared"), choice.shared);
    MainWindowPort *window = MainWindowPort::current();
    // The three settings are already stored when no main window is found; only the location and
    // the page change are skipped.
    if (!window)
        return;
    window->prefillLocation(choice.location);
    window->showWizardPage(WizardFlow::modelPage);
}

void PrinterPage::nextFromNetworkForm()
{
    const Discovery::NetworkForm form{this, EditField5->text(), PopupMenu5->currentText(), CheckBox1->isChecked(),
                                      EditField6->text(), valIPCanv, {nextBtn4}, addressCheckTimeoutMs};
    if (Discovery::nextOnNetworkForm(form, UtilityMod::printerVars) != Discovery::NetworkFormOutcome::Answered)
        return;

    if (const Discovery::NetworkProtocol *protocol = Discovery::ProtocolForItem(PopupMenu5->currentText()))
        UtilityMod::printerVars.set(QStringLiteral("Connection"), protocol->connection);
    // A printer reached through the network form is never the shared Bonjour kind, so an earlier
    // true value is cleared.
    UtilityMod::printerVars.set(QStringLiteral("isShared"), false);
    if (MainWindowPort *window = MainWindowPort::current())
        window->showWizardPage(WizardFlow::modelPage);
}

void PrinterPage::backBtn4_Action()
{
    Wizard::back(backBtn4);
}
