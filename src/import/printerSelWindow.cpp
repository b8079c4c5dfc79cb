/*
 * Turns the settings an import placed in UtilityMod::printerVars into a new printer installation,
 * through a modal sheet of four pages that slide sideways. The constructor builds each page as a
 * child widget, parks all but the connection page outside the window, and connects each button to
 * a handler. Each Next handler writes its part of the record (Connection, Backend, Address,
 * isShared, Name) and calls slidePage, which moves one page in and the other out through the
 * animator; each page's buttons stay disabled until its slide finishes. The path runs from
 * connection, to device list or network form, to name, to install. Install hands the record to the
 * main window port, and closeWindow then ends the dialog and clears the shared instance, so the
 * next import builds a fresh window.
 */
#include "import/printerSelWindow.h"

#include "discovery/AddressCheckRun.h"
#include "discovery/BonjourDiscovery.h"
#include "discovery/DeviceRows.h"
#include "discovery/NetworkForm.h"
#include "discovery/UsbDiscovery.h"
#include "discovery/WizardDiscovery.h"
#include "platform/InputDrop.h"
#include "platform/Notifier.h"
#include "port/MainWindowPort.h"
#include "port/WizardFlow.h"
#include "settings/EntryRules.h"
#include "settings/PrinterModel.h"
#include "settings/UtilityMod.h"
#include "widgets/CloseHold.h"
#include "widgets/LumoCocoaAnimation.h"
#include "widgets/PageClicks.h"
#include "widgets/RuleFields.h"
#include "widgets/Sheet.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

using namespace WindowLayout;

namespace {

// Holds the one window in a function-local static QPointer. It turns null once the window is
// deleted, so instance() can tell that a new one is needed.
QPointer<printerSelWindow> &shared()
{
    static QPointer<printerSelWindow> window;
    return window;
}

// Every handler reads and writes this one imported record.
SettingsRecord &vars()
{
    return UtilityMod::printerVars;
}

// Returns an empty string for a key the record lacks, so callers never read an absent key.
QString setting(const QString &key)
{
    return vars().hasKey(key) ? vars().text(key) : QString();
}

// Compares case-insensitively, so the row text "usb" matches "USB".
bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A Bonjour device URI from the dnssd listing, fit to become the queue's device.
bool isDeviceUri(const QString &uri)
{
    // Rejects any other scheme and any URI over 1024 characters before it scans the characters.
    if (!uri.startsWith(QLatin1String("dnssd://"), Qt::CaseInsensitive) || uri.size() > 1024)
        return false;
    for (const QChar c : uri) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// A transparent page, 600 x 198, made at the top of the window so that its controls can
// be placed in window coordinates; moved to its waiting place afterwards.
QWidget *page(QWidget *window, const char *name)
{
    auto *p = new QWidget(window);
    p->setObjectName(QString::fromLatin1(name));
    // At y 51 with a height of 198, the page reaches y 249, just inside the 250-pixel window.
    p->setGeometry(0, printerSelWindow::kPageTop, printerSelWindow::kWidth, 198);
    return p;
}

// The connection, device and name pages all show this hint.
const QString kClickNext = QStringLiteral("Click next to proceed");

} // namespace

// Builds the window only when none exists. After closeWindow has cleared the pointer, the next
// call builds new controls and refills both popups.
printerSelWindow *printerSelWindow::instance()
{
    if (!shared())
        shared() = new printerSelWindow;
    return shared();
}

// Unlike instance(), this never creates a window.
printerSelWindow *printerSelWindow::existing()
{
    return shared();
}

bool printerSelWindow::showImport(QWidget *window)
{
    // Returns an empty key when every value passes. Otherwise the offending key is named in the
    // refusal and no window is built.
    const QString key = ImportedSettings::invalidKey(UtilityMod::printerVars);
    if (!key.isEmpty()) {
        Notifier::message(QString::fromLatin1(ImportedSettings::kRefusal).arg(key), window);
        return false;
    }
    printerSelWindow *sheet = instance();
    attachSheet(sheet, window);
    // exec() blocks until closeWindow calls done().
    sheet->exec();
    return true;
}

printerSelWindow::printerSelWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("printerSelWindow"));
    setWindowTitle(QStringLiteral("Untitled"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // The two one-pixel lines at y 49 and 50 separate the 49-pixel header bar from the pages,
    // which begin at kPageTop 51.
    Rectangle2 = rectangle(this, "Rectangle2", {0, 50, kWidth, 1}, 0, {.fill = QColor(0x225684), .border = 0});
    Rectangle3 = rectangle(this, "Rectangle3", {0, 49, kWidth, 1}, 1, {.fill = QColor(0x7DAFEC), .border = 0});
    buildConnectionPage();
    buildDevicePage();
    Rectangle5 = rectangle(this, "Rectangle5", {0, 0, kWidth, 49}, 4, {.fill = QColor(0x327BBC), .border = 0});
    Label2 = label(this, "Label2", {20, 15, 560, 23}, QStringLiteral("Select Printer To Install With Imported Settings"),
                   5, {.size = 18, .colour = Qt::white});
    buildInstallPage();
    Animator = new LumoCocoaAnimation(this);
    Animator->setObjectName(QStringLiteral("Animator"));
    buildNamePage();

    // The pages not in view wait beyond the right edge (the name and install pages also
    // below the bottom edge).
    Rectangle4->move(kWidth, kPageTop);
    // y 471 and y 261 both lie below the 250-pixel window. slidePage moves whichever page comes in
    // back to kPageTop, so the page's starting height does not matter.
    Rectangle6->move(kWidth, 471);
    Rectangle7->move(kWidth, 261);

    for (QWidget *p : {Rectangle1, Rectangle4, Rectangle6, Rectangle7})
        finishPage(p);
    connectHandlers();
    new PageClicks(this, {}, {Animator});
    // Both popups are filled only after the handlers are connected. connectionPop_Open calls its
    // change handler itself, once.
    connectionPop_Open();
    PopupMenu1_Open();
}

void printerSelWindow::buildConnectionPage()
{
    Rectangle1 = page(this, "Rectangle1");
    Label1 = label(Rectangle1, "Label1", {0, 71, kWidth, 20},
                   QStringLiteral("What type of connection is your printer using?"), 0,
                   {.align = Qt::AlignHCenter, .size = kStandardSize, .family = Family::System});
    nextlbl = label(Rectangle1, "nextlbl", {0, 176, kWidth, 17}, kClickNext, 1,
                    {.align = Qt::AlignHCenter, .family = Family::System});
    nextBtn = pushButton(Rectangle1, "nextBtn", {250, 212, 100, 20}, QStringLiteral("Next"), 3);
    connectionPop = popupMenu(Rectangle1, "connectionPop", {172, 111, 256, 20}, QString(), 2,
                              {.family = Family::System});
    cancelBtn = pushButton(Rectangle1, "cancelBtn", {20, 212, 100, 20}, QStringLiteral("Cancel"), 4,
                           {.cancel = true});
}

void printerSelWindow::buildDevicePage()
{
    Rectangle4 = page(this, "Rectangle4");
    nextBtn1 = pushButton(Rectangle4, "nextBtn1", {315, 212, 100, 20}, QStringLiteral("Next"), 2);
    nextLbl1 = label(Rectangle4, "nextLbl1", {0, 176, kWidth, 17}, kClickNext, 3,
                     {.align = Qt::AlignHCenter, .family = Family::System});
    // Face 0 holds the device list (printerPop) and face 1 the network form. nextBtn_Action picks
    // the face by the chosen connection.
    PagePanel1 = pagePanel(Rectangle4, "PagePanel1", {0, kPageTop, kWidth, 120}, 0, 2);
    QWidget *list = PagePanel1->widget(0);
    QWidget *form = PagePanel1->widget(1);

    Label6 = label(form, "Label6", {270, 66, 173, 15}, QStringLiteral("TCP-IP LPR"), 9,
                   {.family = Family::System, .hidden = true});
    printerPop = popupMenu(list, "printerPop", {130, 111, 340, 20}, QString(), 1, {.family = Family::System});
    Label3 = label(list, "Label3", {0, 71, kWidth, 20}, QStringLiteral("Please select your printer from the list below"),
                   0, {.align = Qt::AlignHCenter, .size = kStandardSize, .family = Family::System});
    collected = label(list, "collected", {0, 113, kWidth, 20}, QStringLiteral("Collecting printers please wait..."),
                      2, {.align = Qt::AlignHCenter, .size = kStandardSize, .family = Family::System,
                          .hidden = true});
    Label7 = label(form, "Label7", {50, 67, 210, 19}, QStringLiteral("Choose Network Connection Type"), 0,
                   {.family = Family::System});
    Label5 = label(form, "Label5", {50, 99, 210, 19}, QStringLiteral("Type an address for the printer."), 2,
                   {.family = Family::System});
    TextField2 = textField(form, "TextField2", {270, 96, 256, 22}, QString(), 3, {.size = 12});
    PopupMenu1 = popupMenu(form, "PopupMenu1", {270, 64, 256, 20}, QString(), 1, {.family = Family::System});
    valIPCanv = canvas(form, "valIPCanv", {535, 94, 25, 25}, 8);
    Label4 = label(form, "Label4", {50, 131, 210, 19}, QStringLiteral("Type a queue name."), 4,
                   {.family = Family::System});
    // nextBtn_Action replaces this "Printer_0" default with "9100", and PopupMenu1_Change then
    // sets the protocol's queue text.
    TextField1 = textField(form, "TextField1", {270, 128, 150, 22}, QStringLiteral("Printer_0"), 5, {.size = 12});
    CheckBox1 = checkBox(form, "CheckBox1", {430, 129, 110, 20}, QStringLiteral("Use Default"), 6,
                         {.size = 12, .checked = true});
    cancelBtn1 = pushButton(Rectangle4, "cancelBtn1", {185, 212, 100, 20}, QStringLiteral("Back"), 1,
                            {.cancel = true});
}

void printerSelWindow::buildInstallPage()
{
    Rectangle6 = page(this, "Rectangle6");
    RoundRectangle1 = roundRectangle(Rectangle6, "RoundRectangle1", {223, 120, 154, 41}, 0,
                                     {.fill = Qt::white, .border = 3, .borderColour = QColor(0x008400),
                                      .ovalWidth = 16, .ovalHeight = 16});
    addPrinterBtn = pushButton(Rectangle6, "addPrinterBtn", {233, 130, 134, 20}, QStringLiteral("Install Printer"), 1,
                               {.family = Family::System, .isDefault = true});
    Label8 = label(Rectangle6, "Label8", {40, 71, 520, 40},
                   QStringLiteral("Click \"Install Printer\" to finish the printer installation."), 2,
                   {.align = Qt::AlignHCenter, .wrap = true, .size = kStandardSize, .family = Family::System});
    cancelBtn2 = pushButton(Rectangle6, "cancelBtn2", {250, 212, 100, 20}, QStringLiteral("Back"), 3,
                            {.cancel = true});
}

void printerSelWindow::buildNamePage()
{
    Rectangle7 = page(this, "Rectangle7");
    Label9 = label(Rectangle7, "Label9", {60, 66, 480, 40},
                   QStringLiteral("Please type a name for your printer below, or use the default one shown."), 0,
                   {.align = Qt::AlignHCenter, .wrap = true, .size = kStandardSize, .family = Family::System});
    cancelBtn3 = pushButton(Rectangle7, "cancelBtn3", {185, 212, 100, 20}, QStringLiteral("Back"), 3,
                            {.cancel = true});
    nextBtn2 = pushButton(Rectangle7, "nextBtn2", {315, 212, 100, 20}, QStringLiteral("Next"), 4);
    TextField3 = textField(Rectangle7, "TextField3", {150, 116, 300, 22}, QStringLiteral("My Printer"), 1,
                           {.size = 12});
    nextlbl2 = label(Rectangle7, "nextlbl2", {0, 176, kWidth, 17}, kClickNext, 2,
                     {.align = Qt::AlignHCenter, .family = Family::System});
}

void printerSelWindow::connectHandlers()
{
    connect(nextBtn, &QPushButton::clicked, this, &printerSelWindow::nextBtn_Action);
    connect(connectionPop, &QComboBox::currentIndexChanged, this, &printerSelWindow::connectionPop_Change);
    connect(cancelBtn, &QPushButton::clicked, this, &printerSelWindow::cancelBtn_Action);
    connect(nextBtn1, &QPushButton::clicked, this, &printerSelWindow::nextBtn1_Action);
    connect(printerPop, &QComboBox::currentIndexChanged, this, &printerSelWindow::printerPop_Change);
    // Return in the address field is caught by the event filter instead of a signal, so it runs
    // the address check before the dialog sees the key.
    TextField2->installEventFilter(this);
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &printerSelWindow::PopupMenu1_Change);
    connect(cancelBtn1, &QPushButton::clicked, this, &printerSelWindow::cancelBtn1_Action);
    connect(addPrinterBtn, &QPushButton::clicked, this, &printerSelWindow::addPrinterBtn_Action);
    connect(cancelBtn2, &QPushButton::clicked, this, &printerSelWindow::cancelBtn2_Action);
    connect(Animator, &LumoCocoaAnimation::AnimationFinished, this, &printerSelWindow::Animator_AnimationFinished);
    connect(cancelBtn3, &QPushButton::clicked, this, &printerSelWindow::cancelBtn3_Action);
    connect(nextBtn2, &QPushButton::clicked, this, &printerSelWindow::nextBtn2_Action);
}

// ---------------------------------------------------------------------------------------
// Sliding

QList<QPushButton *> printerSelWindow::buttonsOf(const QWidget *p) const
{
    // Each page's Back or Cancel button and its forward button. Any other widget yields an empty
    // list, so setButtonsEnabled does nothing for it.
    if (p == Rectangle1)
        return {cancelBtn, nextBtn};
    if (p == Rectangle4)
        return {cancelBtn1, nextBtn1};
    if (p == Rectangle6)
        return {cancelBtn2, addPrinterBtn};
    if (p == Rectangle7)
        return {cancelBtn3, nextBtn2};
    return {};
}

void printerSelWindow::setButtonsEnabled(const QWidget *p, bool enabled)
{
    for (QPushButton *b : buttonsOf(p))
        b->setEnabled(enabled);
}

void printerSelWindow::slidePage(QWidget *incoming, QWidget *outgoing, bool forward, int number)
{
    if (Animator->isRunning()) {
        // A slide is under way: this one does not start, and its page stays usable.
        setButtonsEnabled(outgoing, true);
        return;
    }
    // The incoming page starts one window width off the side it enters from: x 600 going forward,
    // x -600 going back.
    incoming->move(forward ? width() : -width(), kPageTop);
    // Animator_AnimationFinished reads this Tag to re-enable the outgoing page's buttons.
    Animator->Tag = number;
    // Until it stands in place, the incoming page's buttons cannot start another slide.
    setButtonsEnabled(incoming, false);
    // Kept in a QPointer, so a page deleted before the slide ends is skipped when the slide
    // finishes.
    m_incoming = incoming;
    Animator->Move(incoming, 0, kPageTop);
    // The outgoing page leaves by its own width to the opposite side, so the two pages move
    // together.
    Animator->Move(outgoing, forward ? -outgoing->width() : outgoing->width(), kPageTop);
    Animator->StartAnimation(kSlideSeconds, LumoCocoaAnimation::Linear, false, {});
}

void printerSelWindow::Animator_AnimationFinished(bool stopped)
{
    // A stopped animation re-enables nothing, and both pages' buttons stay disabled.
    if (stopped)
        return;
    bool known = false;
    const int number = Animator->Tag.toInt(&known);
    // The array follows PageNumber order (Connection 0, Device 1, Install 2, Name 3), so the Tag
    // indexes it directly. For example, Back from the device page stores DevicePage 1, which
    // selects Rectangle4.
    const QWidget *pages[] = {Rectangle1, Rectangle4, Rectangle6, Rectangle7};
    // Re-enables the outgoing page's buttons while that page is off-screen, so they work when the
    // page slides back. For example, nextBtn, which nextBtn_Action turned off, comes back on here
    // after the ConnectionPage slide.
    if (known && number >= ConnectionPage && number <= NamePage)
        setButtonsEnabled(pages[number], true);
    if (m_incoming)
        setButtonsEnabled(m_incoming, true);
}

void printerSelWindow::cancelBtn_Action()
{
    // The connection page's Cancel rejects the whole window.
    closeWindow(QDialog::Rejected);
}

void printerSelWindow::cancelBtn1_Action()
{
    setButtonsEnabled(Rectangle4, false);
    // Back on the device page returns to the connection page and leaves the record as it stands.
    slidePage(Rectangle1, Rectangle4, false, DevicePage);
}

void printerSelWindow::cancelBtn2_Action()
{
    setButtonsEnabled(Rectangle6, false);
    // Back on the install page returns to the name page.
    slidePage(Rectangle7, Rectangle6, false, InstallPage);
}

void printerSelWindow::cancelBtn3_Action()
{
    setButtonsEnabled(Rectangle7, false);
    // Back on the name page returns to the device page, showing whichever face was last set.
    slidePage(Rectangle4, Rectangle7, false, NamePage);
}

// The empty body means QDialog's reject path never closes or rejects the window. The only way out
// is closeWindow.
void printerSelWindow::reject()
{
}

void printerSelWindow::closeEvent(QCloseEvent *event)
{
    // Hidden, it is handing its record over to the main window's installation.
    if (isVisible())
        cancelBtn_Action();
    // A visible window has already been cancelled by cancelBtn_Action, which schedules its
    // deletion. A hidden one is being closed by addPrinterBtn_Action.
    event->accept();
}

void printerSelWindow::keyPressEvent(QKeyEvent *event)
{
    // Return is the install page's own (its shortcut): the dialog's default button must
    // not install from another page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys, Escape included, go to QDialog, whose Escape ends in the empty reject().
    QDialog::keyPressEvent(event);
}

void printerSelWindow::closeWindow(int result)
{
    // done() ends the exec() loop in showImport with `result`.
    done(result);
    hide();
    // The next import starts afresh.
    if (shared() == this)
        shared() = nullptr;
    // deleteLater lets the handler that called this, such as addPrinterBtn_Action, finish before
    // the window is destroyed.
    deleteLater();
}

// ---------------------------------------------------------------------------------------
// The connection page

void printerSelWindow::connectionPop_Open()
{
    {
        // Blocks signals so that clearing, adding and selecting do not call connectionPop_Change
        // once per step.
        const QSignalBlocker quiet(connectionPop);
        connectionPop->clear();
        connectionPop->addItems({QLatin1String(Discovery::kUsbRow), QLatin1String(Discovery::kNetworkRow),
                                 QLatin1String(Discovery::kBonjourRow)});
        connectionPop->setCurrentIndex(0);
    }
    connectionPop_Change();
}

void printerSelWindow::connectionPop_Change()
{
    // The choice takes effect on Next.
}

void printerSelWindow::nextBtn_Action()
{
    using namespace Discovery;
    // The device list is painted with the event loop running: a Cancel or close meanwhile
    // waits until the page is turned.
    const CloseHold hold(this);
    // One listing per press: Next stays off until this one has turned the page or failed.
    nextBtn->setEnabled(false);
    const QString row = connectionPop->currentText();
    // Stores the raw row text first. The USB and Bonjour branches overwrite it with a short name,
    // and the network branch leaves it until PopupMenu1_Change sets the protocol's connection.
    vars().set(QStringLiteral("Connection"), row);

    bool found = true;
    if (same(row, kUsbRow)) {
        vars().set(QStringLiteral("Connection"), "USB");
        // When no USB printer is found, a message is shown, Next is re-enabled below and no slide
        // starts, although the list face is already chosen.
        found = UtilityMod::GetAvailableUSBPrinters();
        if (found) {
            printerPop->clear();
            FillPrinterPop(printerPop, *UtilityMod::AvailablePrinters, DeviceSource::Usb);
            const InputDrop busy;
            // Lets the refilled list paint before the page slides.
            QApplication::processEvents();
        } else {
            Notifier::message(NoPrintersMessage(DiscoveryKind::Usb), this);
        }
        PagePanel1->setCurrentIndex(kDeviceListFace);
    } else if (same(row, kBonjourRow)) {
        vars().set(QStringLiteral("Connection"), "Bonjour");
        found = listBonjourPrinters();
        if (!found)
            Notifier::message(NoPrintersMessage(DiscoveryKind::Bonjour), this);
        PagePanel1->setCurrentIndex(kDeviceListFace);
    } else {
        // The network branch leaves found true, so it always slides on to the form.
        PagePanel1->setCurrentIndex(kNetworkFace);
        TextField1->setText(QStringLiteral("9100"));
        {
            const QSignalBlocker quiet(PopupMenu1);
            // Blocked so the explicit call below runs the change handler exactly once.
            PopupMenu1->setCurrentIndex(0);
        }
        // Also when the first item was chosen already: RAW's settings hold on the form.
        PopupMenu1_Change();
    }
    if (!found) {
        nextBtn->setEnabled(true);
        return;
    }
    setButtonsEnabled(Rectangle1, false);
    slidePage(Rectangle4, Rectangle1, true, ConnectionPage);
}

bool printerSelWindow::listBonjourPrinters()
{
    QStringList uris;
    // The listing fills printerPop and uris in the same row order.
    const bool found = Discovery::getbackendsbonjour(printerPop, &uris);
    // Each row carries its device, so that Next takes this row's URI and name.
    const qsizetype suffix = qsizetype(qstrlen(Discovery::kBonjourSuffix));
    // Bounded by both counts, so rows beyond the URI list, and rows whose URI fails isDeviceUri,
    // carry no device data.
    for (int row = 0; row < printerPop->count() && row < uris.size(); ++row) {
        if (!isDeviceUri(uris.at(row)))
            continue;
        auto entry = std::make_shared<UtilityMod::AvailablePrinter>();
        entry->BonjourBackend = uris.at(row);
        // Drops the display suffix so the stored name is the bare service name.
        entry->Name = printerPop->itemText(row).chopped(suffix);
        printerPop->setItemData(row, QVariant::fromValue(entry));
    }
    return found;
}

void printerSelWindow::printerPop_Change()
{
    // An index of -1 (an empty or cleared list) leaves the name field and the record alone.
    if (printerPop->currentIndex() < 0)
        return;
    // UPS counts only when the key is present and equals 1.
    const bool ups = vars().hasKey(QStringLiteral("UPS")) && vars().integer(QStringLiteral("UPS")) == 1;
    const Discovery::NamePrefill prefill =
        Discovery::PrefillFromRow(printerPop->currentText(), ups, setting(QStringLiteral("Connection")));
    TextField3->setText(prefill.printerName);
    // The record's QueueName changes only when the prefill supplies one.
    if (prefill.queueName)
        vars().set(QStringLiteral("QueueName"), *prefill.queueName);
}

// ---------------------------------------------------------------------------------------
// The device page

void printerSelWindow::PopupMenu1_Open()
{
    // Blocked because the form's state is set later, when nextBtn_Action turns to the network
    // face.
    const QSignalBlocker quiet(PopupMenu1);
    PopupMenu1->clear();
    for (const Discovery::NetworkProtocol &protocol : Discovery::NetworkProtocols())
        PopupMenu1->addItem(protocol.item);
    PopupMenu1->setCurrentIndex(0);
}

void printerSelWindow::PopupMenu1_Change()
{
    // On the list face the record's Connection already holds "USB" or "Bonjour", and a protocol
    // change must not overwrite it.
    if (PagePanel1->currentIndex() != Discovery::kNetworkFace)
        return;
    const Discovery::NetworkProtocol *protocol = Discovery::ProtocolForItem(PopupMenu1->currentText());
    // An item with no matching protocol falls back to the first protocol, the same one
    // nextBtn_Action selects.
    if (!protocol)
        protocol = &Discovery::NetworkProtocols().first();
    vars().set(QStringLiteral("Connection"), protocol->connection);
    TextField1->setText(protocol->queueText);
    // The queue field, its label and Use Default are shown or hidden together.
    TextField1->setVisible(protocol->showsQueue);
    Label4->setVisible(protocol->showsQueue);
    CheckBox1->setVisible(protocol->showsQueue);
}

bool printerSelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TextField2 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Return and Enter both become a single carriage-return character, and other keys pass
        // their text. The result is always false, so the key still reaches the field.
        return TextField2_KeyDown(isReturn ? QString(QChar(13)) : key->text());
    }
    return QDialog::eventFilter(watched, event);
}

bool printerSelWindow::TextField2_KeyDown(const QString &key)
{
    if (key == QChar(13))
        checkprinterip();
    return false;
}

QString printerSelWindow::checkprinterip()
{
    // Back waits too: the page must not slide away under the check.
    const auto check = Discovery::runAddressCheck(this, TextField2->text(), PopupMenu1->currentText(), valIPCanv,
                                                  {nextBtn1, cancelBtn1}, addressCheckTimeoutMs);
    // An empty help tag means the check gave no result.
    return check ? check->helpTag : QString();
}

void printerSelWindow::nextBtn1_Action()
{
    const QString connection = setting(QStringLiteral("Connection"));
    // Any Connection other than USB or Bonjour is the protocol name PopupMenu1_Change stored, and
    // goes to the network form.
    if (same(connection, "USB") || same(connection, "Bonjour"))
        nextFromDeviceList(connection);
    else
        nextFromNetworkForm();
}

void printerSelWindow::nextFromDeviceList(const QString &connection)
{
    const int row = printerPop->currentIndex();
    // row >= 0 tells ChooseDevice whether any row is chosen. RowTag gives it the device data that
    // listBonjourPrinters attached.
    Discovery::DeviceChoice choice = Discovery::ChooseDevice(row >= 0, printerPop->currentText(),
                                                             Discovery::RowTag(printerPop, row), connection);
    // A device the row's backend did not list has no URI to install on.
    if (choice.ok() && choice.backend.isEmpty())
        choice.message = QLatin1String(Discovery::kChoosePrinter);
    // A refused choice shows its message and the record keeps its earlier values.
    if (!choice.ok()) {
        Notifier::message(choice.message, this);
        return;
    }
    vars().set(QStringLiteral("Backend"), choice.backend);
    vars().set(QStringLiteral("Address"), choice.address);
    // An exported shared printer's flag must not follow the queue onto another device.
    vars().set(QStringLiteral("isShared"), choice.shared);
    setButtonsEnabled(Rectangle4, false);
    slidePage(Rectangle7, Rectangle4, true, DevicePage);
}

void printerSelWindow::nextFromNetworkForm()
{
    // Back waits too: the page must not slide away under the check.
    const Discovery::NetworkForm form{this, TextField2->text(), PopupMenu1->currentText(), CheckBox1->isChecked(),
                                      TextField1->text(), valIPCanv, {nextBtn1, cancelBtn1}, addressCheckTimeoutMs};
    // Any outcome other than Answered keeps the form in view, and the record is not marked
    // unshared.
    if (Discovery::nextOnNetworkForm(form, vars()) != Discovery::NetworkFormOutcome::Answered)
        return;
    vars().set(QStringLiteral("isShared"), false);
    setButtonsEnabled(Rectangle4, false);
    slidePage(Rectangle7, Rectangle4, true, DevicePage);
}

// ---------------------------------------------------------------------------------------
// The name and install pages

void printerSelWindow::nextBtn2_Action()
{
    // A name the rule refuses keeps the name page in view and the record's Name unchanged.
    if (!NameRule::apply(TextField3))
        return;
    vars().set(QStringLiteral("Name"), TextField3->text());
    setButtonsEnabled(Rectangle7, false);
    slidePage(Rectangle6, Rectangle7, true, NamePage);
}

void printerSelWindow::useImportedModel()
{
    // The install takes its model from the model page's row, which belongs to whatever the
    // wizard last showed: choose the imported record's model there instead.
    const QString name = setting(QStringLiteral("Model"));
    PrinterModelRef found;
    // The loop does not stop at the first match, so the last case-insensitive match wins. Null
    // entries are skipped, and no match leaves the model null.
    for (const PrinterModelRef &entry : std::as_const(UtilityMod::printerModels)) {
        if (entry && entry->Model.compare(name, Qt::CaseInsensitive) == 0)
            found = entry;
    }
    UtilityMod::model = found;
    MainWindowPort::current()->chooseModel(name);
}

void printerSelWindow::addPrinterBtn_Action()
{
    // Only from the install page standing in the window: the name was seen before.
    if (Animator->isRunning() || Rectangle6->pos() != QPoint(0, kPageTop))
        return;
    MainWindowPort *port = MainWindowPort::current();
    // Without a main window there is nowhere to install, so the sheet stays open.
    if (!port)
        return;
    // Hidden first, so a close arriving during the install finds the window invisible and does not
    // cancel.
    hide();
    port->showWizardPage(WizardFlow::installingPage);
    port->flags().dontReload = true;
    port->selectTab(MainWindowPort::kInstallTab);
    useImportedModel();
    // Runs to its end, its questions included; it starts the installing page's wheel.
    port->installPrinter();
    // Reached only after installPrinter returns. The import then reports Accepted and the window
    // is deleted.
    closeWindow(QDialog::Accepted);
}
