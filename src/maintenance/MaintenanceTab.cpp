/*
 * Builds the Maintenance tab's widgets and runs each button against the queue chosen in the port
 * popup. Choosing a row stores the queue name and description in the main window's RunFlags and
 * reloads that queue's settings into the shared record UtilityMod::printerVars. Most handlers
 * reload again before acting, then hand the work to QueueMaintenance, the raw-command helpers or a
 * settings window. Every button handler runs under a CloseHold, and long steps show the main
 * window's wait sheet through WaitSheet. The editor, extraction and import openers and the two
 * file choosers are process-wide hooks that handlers call only when set.
 */
#include "maintenance/MaintenanceTab.h"

#include "admin/MainMod.h"
#include "install/TestLabel.h"
#include "maintenance/MaintenanceRules.h"
#include "maintenance/QueueList.h"
#include "maintenance/QueueMaintenance.h"
#include "maintenance/QueueSettingsReader.h"
#include "maintenance/SettingsExport.h"
#include "maintenance/returneddata.h"
#include "platform/Notifier.h"
#include "platform/PlatformWords.h"
#include "port/MainWindowPort.h"
#include "settings/AppState.h"
#include "settings/EntryRules.h"
#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/UtilityMod.h"
#include "sizes/editSizesWin.h"
#include "widgets/CloseHold.h"
#include "widgets/FileDialogs.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WindowLayout.h"
#include "widgets/answerwin.h"
#include "widgets/loadingWin.h"
#include "widgets/waitWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <exception>

using namespace WindowLayout;

namespace {

// Fill and edge colours shared by both grey bands, Rectangle6 and Rectangle4.
const QColor kBandFill(0xE8E8E8);
const QColor kBandBorder(0xCECECE);

// An action row's caption: right-aligned, one line.
const LabelStyle kCaption{.align = Qt::AlignRight};

// The first message is for a blank popup text and the second for an empty one. The third covers
// caught errors and failed exports and imports.
const QString kSelectFromPopup = QStringLiteral("Please select a printer from the popup.");
const QString kSelectPrinter = QStringLiteral("You need to select a printer");
const QString kCaught = QStringLiteral("Error in test connect action");

// Null when no main window exists; each caller treats that as nothing to do.
RunFlags *flags()
{
    MainWindowPort *window = MainWindowPort::current();
    return window ? &window->flags() : nullptr;
}

// The widget that sheets and messages attach to; null without a main window.
QWidget *sheetParent()
{
    MainWindowPort *window = MainWindowPort::current();
    return window ? window->sheetParent() : nullptr;
}

void say(const QString &text)
{
    Notifier::message(text, sheetParent());
}

// False, after telling the user why, when no command may name the queue.
bool usable(const QString &queue)
{
    const QString why = Maintenance::unusableQueueMessage(queue);
    if (!why.isEmpty())
        say(why);
    return why.isEmpty();
}

// The main window's wait sheet while it lives (showWaitSheet).
class WaitSheet
{
public:
    // Only a main window with a loader gets a sheet. Otherwise m_loader stays null and the
    // destructor does nothing. The loader is hidden before showWaitSheet shows it again.
    WaitSheet()
    {
        if (RunFlags *f = flags(); f && f->loader) {
            m_loader = f->loader;
            m_loader->hide();
            showWaitSheet(m_loader, sheetParent());
            m_loader->loader->startAnimation();
        }
    }
    // Runs at scope end, also while an exception unwinds, so the animation stops however the
    // wrapped step ends.
    ~WaitSheet()
    {
        if (m_loader) {
            m_loader->loader->stopAnimation();
            m_loader->hide();
        }
    }
    // Copying is deleted so no second object stops and hides the same sheet.
    WaitSheet(const WaitSheet &) = delete;
    WaitSheet &operator=(const WaitSheet &) = delete;

private:
    loadingWin *m_loader = nullptr;
};

// Runs a handler's body; a run-time error ends it with the one message.
template <typename F>
void caught(F &&body)
{
    // Only std::exception is caught here; anything else passes on to the caller.
    try {
        body();
    } catch (const std::exception &) {
        say(kCaught);
    }
}

// A caption's text centred on its button's caption: same top and height, centred.
void centreOn(QLabel *caption, const QWidget *button)
{
    // The caption keeps its own x and width, so only its vertical placement follows the button.
    caption->setGeometry(caption->x(), button->y(), caption->width(), button->height());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

MaintenanceTab::MaintenanceTab(QWidget *panel)
    : QWidget(panel)
{
    // Order matters: widgets first, then captions centred on their buttons, finishPage, the
    // handlers and last the debug tick. Because handlers are connected only after the popup is
    // filled with its placeholder, no handler runs on a half-built page.
    beginPage(this, panel, "maintenanceTab");

    // The hidden debug row holds the delay, chunk size, pause and send fields, each with its Save
    // or Send button.
    Rectangle6 = rectangle(this, "Rectangle6", {-1, 534, 738, 150}, 36,
                           {.fill = kBandFill, .border = 1, .topLeft = kBandBorder, .bottomRight = kBandBorder});
    pauseSaveBtn = pushButton(Rectangle6, "pauseSaveBtn", {502, 610, 80, 20}, QStringLiteral("Save"), 0,
                              {.family = Family::System, .hidden = true, .disabled = true});
    pauseTxt = textField(Rectangle6, "pauseTxt", {385, 611, 105, 22}, QString(), 1,
                         {.family = Family::System, .hidden = true});
    pauseLbl = label(Rectangle6, "pauseLbl", {246, 610, 135, 22}, QStringLiteral("Pause Between Labels:"), 2,
                     {.align = Qt::AlignRight, .hidden = true});
    delChunkSaveBtn = pushButton(Rectangle6, "delChunkSaveBtn", {502, 577, 80, 20}, QStringLiteral("Save"), 3,
                                 {.family = Family::System, .hidden = true, .disabled = true});
    chunkTxt = textField(Rectangle6, "chunkTxt", {385, 578, 105, 22}, QString(), 4,
                         {.family = Family::System, .hidden = true});
    chunkLbl = label(Rectangle6, "chunkLbl", {314, 577, 67, 22}, QStringLiteral("Chunk Size:"), 5,
                     {.align = Qt::AlignRight, .hidden = true});
    delayTxt = textField(Rectangle6, "delayTxt", {229, 578, 80, 22}, QString(), 6,
                         {.family = Family::System, .hidden = true});
    delayLbl = label(Rectangle6, "delayLbl", {184, 577, 40, 22}, QStringLiteral("Delay:"), 7,
                     {.align = Qt::AlignRight, .hidden = true});
    debugChk = checkBox(Rectangle6, "debugChk", {418, 543, 21, 20}, QString(), 8,
                        {.family = Family::System, .hidden = true});
    debugLbl = label(Rectangle6, "debugLbl", {19, 541, 387, 20}, QStringLiteral("Enable Debug Mode >"), 9,
                     {.align = Qt::AlignRight, .hidden = true});
    sendBtn = pushButton(Rectangle6, "sendBtn", {502, 642, 80, 20}, QStringLiteral("Send"), 10,
                         {.family = Family::System, .hidden = true, .disabled = true});
    sendTxt = textField(Rectangle6, "sendTxt", {385, 643, 105, 22}, QString(), 11,
                        {.family = Family::System, .hidden = true});
    sendLbl = label(Rectangle6, "sendLbl", {246, 642, 135, 22}, QStringLiteral("Send Command:"), 12,
                    {.align = Qt::AlignRight, .hidden = true});

    // Every action button starts disabled except Import and Uninstall: the others need a queue.
    const ButtonStyle action{.size = 12, .disabled = true};
    maintTestBtn = pushButton(this, "maintTestBtn", {419, 141, 171, 28}, QStringLiteral("Test"), 4, action);
    StaticText322 = label(this, "StaticText322", {20, 303, 387, 28},
                          QStringLiteral("Click Check Queue Status to see if the Queue is OK >"), 5, kCaption);
    maintQueueBtn = pushButton(this, "maintQueueBtn", {419, 306, 171, 28}, QStringLiteral("Check Queue Status"), 6,
                               action);
    StaticText3221 = label(this, "StaticText3221", {20, 336, 387, 28},
                           QStringLiteral("Get the internal name for apps such as SalesForce >"), 7, kCaption);
    maintIntNameBtn = pushButton(this, "maintIntNameBtn", {419, 339, 171, 28}, QStringLiteral("Get Internal Name"),
                                 8, action);
    StaticText32211 = label(this, "StaticText32211", {20, 437, 387, 28},
                            QStringLiteral("Delete this printer for reinstallation >"), 9, kCaption);
    maintDelBtn = pushButton(this, "maintDelBtn", {419, 439, 171, 28}, QStringLiteral("Delete This Printer"), 10,
                             action);
    uninstLbl = label(this, "uninstLbl", {20, 484, 387, 28}, QStringLiteral("Uninstall And Remove All Drivers >"), 11,
                      kCaption);
    uninstBtn = pushButton(this, "uninstBtn", {419, 487, 171, 28}, QStringLiteral("Uninstall"), 14);
    StaticText3222 = label(this, "StaticText3222", {80, 171, 327, 28},
                           QStringLiteral("Click to adjust the default printer settings >"), 16, kCaption);
    maintAdjDefBtn = pushButton(this, "maintAdjDefBtn", {419, 174, 171, 28}, QStringLiteral("Adjust Default Settings"),
                                17, action);
    StaticText32221 = label(this, "StaticText32221", {80, 237, 327, 28},
                            QStringLiteral("Click to adjust the extraction settings >"), 18, kCaption);
    maintAdjExtracBtn = pushButton(this, "maintAdjExtracBtn", {419, 240, 171, 28},
                                   QStringLiteral("Adjust Extraction Settings"), 19, action);
    StaticText32212 = label(this, "StaticText32212", {20, 369, 387, 28},
                            QStringLiteral("Export / Import printer settings for another computer >"), 20, kCaption);
    maintExportBtn = pushButton(this, "maintExportBtn", {419, 372, 80, 28}, QStringLiteral("Export"), 21, action);
    maintImportBtn = pushButton(this, "maintImportBtn", {510, 372, 80, 28}, QStringLiteral("Import"), 22,
                                {.size = 12});
    StaticText32222 = label(this, "StaticText32222", {80, 204, 327, 28},
                            QStringLiteral("Click to adjust the available page/label sizes >"), 23, kCaption);
    maintAdjPageBtn = pushButton(this, "maintAdjPageBtn", {419, 207, 171, 28}, QStringLiteral("Edit Page/Label Sizes"),
                                 24, action);

    StaticText32 = label(this, "StaticText32", {80, 138, 327, 28}, QStringLiteral("Click Test to print a test label >"),
                         100, kCaption);
    // Label10 and Label11 start disabled like the calibrate and reset buttons they caption.
    Label10 = label(this, "Label10", {80, 271, 327, 28},
                    QStringLiteral("Click to calibrate the printer to the label size >"), 101,
                    {.align = Qt::AlignRight, .disabled = true});
    maintCalibrateBtn = pushButton(this, "maintCalibrateBtn", {419, 273, 171, 28}, QStringLiteral("Calibrate Media"),
                                   102, action);
    Label11 = label(this, "Label11", {80, 404, 327, 28},
                    QStringLiteral("Click to reset the printer to it\u2019s factory default settings >"), 103,
                    {.align = Qt::AlignRight, .disabled = true});
    maintResetPrinterBtn = pushButton(this, "maintResetPrinterBtn", {419, 404, 171, 28},
                                      QStringLiteral("Reset Printer To Defaults"), 104, action);

    Rectangle4 = rectangle(this, "Rectangle4", {-1, 83, 737, 46}, 105,
                           {.fill = kBandFill, .border = 1, .topLeft = kBandBorder, .bottomRight = kBandBorder});
    // Hidden at first; refillQueueList shows it once a fill has run.
    refrBtn = pushButton(Rectangle4, "refrBtn", {602, 94, 93, 28}, QStringLiteral("Refresh List"), 0,
                         {.size = 12, .hidden = true});
    // A placeholder until the tab lists the installed queues.
    port = popupMenu(Rectangle4, "port", {199, 96, 391, 20},
                     QStringLiteral("No Printers Found Using Tolvane Thermal Driver\r"), 1);
    StaticText31 = label(Rectangle4, "StaticText31", {76, 96, 111, 20}, QStringLiteral("Choose Printer >"), 2,
                         kCaption);
    // Shown but still; the tab starts it while it fills `port`.
    portloader = progressWheel(Rectangle4, "portloader", {593, 98, 26, 16}, 3);

    // Each caption is paired with the control it labels, including the popup's own caption.
    const std::pair<QLabel *, QWidget *> rows[] = {
        {StaticText32, maintTestBtn},       {StaticText3222, maintAdjDefBtn},  {StaticText32222, maintAdjPageBtn},
        {StaticText32221, maintAdjExtracBtn}, {Label10, maintCalibrateBtn},    {StaticText322, maintQueueBtn},
        {StaticText3221, maintIntNameBtn},  {StaticText32212, maintExportBtn}, {Label11, maintResetPrinterBtn},
        {StaticText32211, maintDelBtn},     {uninstLbl, uninstBtn},         {StaticText31, port},
    };
    for (const auto &[caption, button] : rows)
        centreOn(caption, button);

    finishPage(this);
    connectHandlers();
    // Shows the current debug state in the box without running debugChk_Action.
    debugChk_Open();
}

// One opener per process, shared by every tab. It starts default-constructed, and
// maintAdjDefBtn_Action goes on only when it tests true and its call returns 0.
MaintenanceTab::EditorOpener &MaintenanceTab::advancedSettingsOpener()
{
    static EditorOpener opener;
    return opener;
}

std::function<bool()> &MaintenanceTab::extractionOpener()
{
    // Starts empty, and maintAdjExtracBtn_Action does nothing until one is set. A true result
    // means the window closed with Save.
    static std::function<bool()> opener;
    return opener;
}

MaintenanceTab::Opener &MaintenanceTab::importOpener()
{
    // Called after a successful import, when set.
    static Opener opener;
    return opener;
}

MaintenanceTab::PathChooser &MaintenanceTab::exportPathChooser()
{
    // Defaults to the save dialog over the main window; an empty path cancels the export.
    static PathChooser chooser = [](const QString &proposed) {
        return FileDialogs::save(sheetParent(), QStringLiteral("Choose a location to save the printer settings"),
                                 proposed, QStringLiteral("Printer Prefs (*.PPrf *.pprf *.PPRF)"));
    };
    return chooser;
}

MaintenanceTab::PathChooser &MaintenanceTab::importPathChooser()
{
    // Defaults to the open dialog. The import reads whatever path it returns, an empty one
    // included.
    static PathChooser chooser = [](const QString &proposed) {
        return FileDialogs::open(sheetParent(), QStringLiteral("Select your printer settings file"), proposed,
                                 QStringLiteral("Printer Prefs (*.pprf *.PPrf *.PPRF)"));
    };
    return chooser;
}

void MaintenanceTab::connectHandlers()
{
    // A selection change runs without a CloseHold, unlike the buttons.
    connect(port, &QComboBox::currentIndexChanged, this, &MaintenanceTab::port_Change);
    // An action's commands and questions run to their end: a close of the main window
    // asked meanwhile acts once the action is done.
    const auto held = [this](void (MaintenanceTab::*handler)()) {
        // The CloseHold on the top-level window lives for the whole handler call and is released
        // when it returns.
        return [this, handler] {
            const CloseHold hold(window());
            (this->*handler)();
        };
    };
    const auto on = [this, held](QPushButton *button, void (MaintenanceTab::*handler)()) {
        connect(button, &QPushButton::clicked, this, held(handler));
    };
    on(refrBtn, &MaintenanceTab::refrBtn_Action);
    on(maintTestBtn, &MaintenanceTab::maintTestBtn_Action);
    on(maintIntNameBtn, &MaintenanceTab::maintIntNameBtn_Action);
    on(maintAdjDefBtn, &MaintenanceTab::maintAdjDefBtn_Action);
    on(maintAdjPageBtn, &MaintenanceTab::maintAdjPageBtn_Action);
    on(maintAdjExtracBtn, &MaintenanceTab::maintAdjExtracBtn_Action);
    on(delChunkSaveBtn, &MaintenanceTab::delChunkSaveBtn_Action);
    on(pauseSaveBtn, &MaintenanceTab::pauseSaveBtn_Action);
    on(maintCalibrateBtn, &MaintenanceTab::maintCalibrateBtn_Action);
    on(maintResetPrinterBtn, &MaintenanceTab::maintResetPrinterBtn_Action);
    on(sendBtn, &MaintenanceTab::sendBtn_Action);
    on(maintQueueBtn, &MaintenanceTab::maintQueueBtn_Action);
    on(maintExportBtn, &MaintenanceTab::maintExportBtn_Action);
    on(maintImportBtn, &MaintenanceTab::maintImportBtn_Action);
    on(maintDelBtn, &MaintenanceTab::maintDelBtn_Action);
    on(uninstBtn, &MaintenanceTab::uninstBtn_Action);
    // The user's tick only: debugChk_Open ticks it quietly.
    connect(debugChk, &QCheckBox::clicked, this, held(&MaintenanceTab::debugChk_Action));
}

// ---------------------------------------------------------------------------------------
// The queue list

void MaintenanceTab::port_Change()
{
    try {
        const QString text = port->currentText();
        // A choice needs a row, non-empty text and text other than the no-printers row. Otherwise
        // all thirteen queue-bound buttons, reset and calibrate included, are disabled.
        const bool chosen = port->currentIndex() >= 0 && !text.isEmpty()
                            && text != QLatin1String(Maintenance::kNoPrinters);
        if (!chosen) {
            for (QPushButton *b : {maintTestBtn, maintAdjDefBtn, maintAdjExtracBtn, maintAdjPageBtn, maintDelBtn,
                                   maintExportBtn, maintIntNameBtn, maintQueueBtn, pauseSaveBtn, maintResetPrinterBtn,
                                   maintCalibrateBtn, sendBtn, delChunkSaveBtn})
                b->setEnabled(false);
            return;
        }
        if (RunFlags *f = flags()) {
            // The item's data is the queue name other handlers pass to CUPS, stored as gport; the
            // shown text is its description, stored as gname.
            f->gport = port->currentData().toString();
            f->gname = text;
        }
        // Reset and calibrate are left out here; only the printer's language, read below, turns
        // them on.
        for (QPushButton *b : {maintTestBtn, maintAdjDefBtn, maintAdjExtracBtn, maintAdjPageBtn, maintDelBtn,
                               maintExportBtn, maintIntNameBtn, maintQueueBtn, pauseSaveBtn, sendBtn, delChunkSaveBtn})
            b->setEnabled(true);

        MainWindowPort *window = MainWindowPort::current();
        // Settings are reloaded only while the Maintenance tab is the one shown.
        if (!window || window->shownTab() != MainWindowPort::kMaintenanceTab || text.trimmed().isEmpty())
            return;
        // A non-zero reader status leaves the fields and both language buttons as they were.
        if (reloadChosen() != 0)
            return;
        const SettingsRecord &vars = UtilityMod::printerVars;
        delayTxt->setText(vars.hasKey(QStringLiteral("slowdown")) ? vars.text(QStringLiteral("slowdown")) : QString());
        chunkTxt->setText(vars.hasKey(QStringLiteral("bufsize")) ? vars.text(QStringLiteral("bufsize")) : QString());
        // A missing pause shows "0", while a missing delay or chunk size shows an empty field.
        pauseTxt->setText(vars.hasKey(QStringLiteral("slowPage")) ? vars.text(QStringLiteral("slowPage"))
                                                                   : QStringLiteral("0"));
        // With no Language key, reset and calibrate keep whatever state they had.
        if (vars.hasKey(QStringLiteral("Language"))) {
            const Maintenance::LanguageButtons allowed =
                Maintenance::languageButtons(vars.text(QStringLiteral("Language")));
            maintResetPrinterBtn->setEnabled(allowed.reset);
            maintCalibrateBtn->setEnabled(allowed.calibrate);
        }
    } catch (const std::exception &) {
        // The selection step ends quietly.
    }
}

void MaintenanceTab::refillQueueList(const QueueFiller &fill)
{
    // The refresh button hides and the wheel spins only while fill runs; both return to rest as
    // soon as it returns. An empty filler just flips them.
    refrBtn->hide();
    portloader->show();
    portloader->startAnimation();
    if (fill)
        fill(port);
    refrBtn->show();
    portloader->stopAnimation();
    portloader->hide();
}

void MaintenanceTab::refrBtn_Action()
{
    refillQueueList(QueueList::fillprintmenu);
    // After refilling, the first row is selected so port_Change can load it.
    port->setCurrentIndex(0);
}

qint32 MaintenanceTab::reloadChosen()
{
    // The PPD the listed queue was made from, whatever its description says.
    const QString ppd = port->currentIndex() >= 0 ? port->currentData(QueueList::kPPDRole).toString() : QString();
    // A row without PPD role data falls back to reading options by the shown text. The result is
    // the reader's status, where 0 means the record now holds this queue's settings.
    if (!ppd.isEmpty())
        return QueueSettingsReader::loadPPD(ppd);
    return QueueSettingsReader::getprinteroptions(port->currentText(), QString(), false);
}

bool MaintenanceTab::checkAndReload()
{
    // Blank text means nothing is chosen, so the user is told and nothing is reloaded.
    if (port->currentText().trimmed().isEmpty()) {
        say(kSelectFromPopup);
        return false;
    }
    return reloadChosen() == 0;
}

// ---------------------------------------------------------------------------------------
// Re-applying settings

void MaintenanceTab::reapply(bool printTest)
{
    // The wait sheet covers the whole reapply and closes when it returns or throws.
    const WaitSheet wait;
    QueueMaintenance::reapply(printTest);
}

void MaintenanceTab::maintAdjDefBtn_Action()
{
    // The action needs a main window, an opener and a successful reload, and ends silently without
    // any of them. A blank selection still gets checkAndReload's message.
    if (!flags() || !advancedSettingsOpener() || !checkAndReload())
        return;
    // A non-zero result from the settings window means nothing is reapplied.
    if (advancedSettingsOpener()() != 0)
        return;
    reapply(false);
    if (MainWindowPort *window = MainWindowPort::current())
        window->animateHeight(533);
}

void MaintenanceTab::maintAdjPageBtn_Action()
{
    if (!flags() || !checkAndReload())
        return;
    // The sheet edits the record loaded just above, and a true result from ShowModalWithin applies
    // the sizes.
    editSizesWin sheet(sheetParent());
    sheet.fill();
    if (!sheet.ShowModalWithin(sheetParent())) {
        // The editor changed the sizes as the user went; a cancel must not leave them for a
        // later Save.
        reloadChosen();
        return;
    }
    reapply(false);
}

void MaintenanceTab::maintAdjExtracBtn_Action()
{
    RunFlags *f = flags();
    // Reloads without checkAndReload, so a blank selection gives no message here.
    if (!f || !extractionOpener() || reloadChosen() != 0)
        return;
    // Only the window's Save goes on.
    if (!extractionOpener()())
        return;
    if (!UtilityMod::printerVars.flag(QStringLiteral("extrac"))) {
        // The window found no extraction needed: the queue stays as it was.
        reloadChosen();
        return;
    }
    reapply(false);
}

void MaintenanceTab::delChunkSaveBtn_Action()
{
    if (port->currentText().trimmed().isEmpty())
        return;
    SettingsRecord &vars = UtilityMod::printerVars;
    const std::pair<QLineEdit *, QString> fields[] = {{delayTxt, QStringLiteral("slowdown")},
                                                      {chunkTxt, QStringLiteral("bufsize")}};
    for (const auto &[field, key] : fields) {
        const QString text = field->text();
        // Both fields are checked before either is written, so one bad value leaves the record
        // untouched.
        if (!text.isEmpty() && !Maintenance::isDebugNumber(text)) {
            say(Maintenance::debugNumberMessage(field == delayTxt ? QStringLiteral("Delay") : QStringLiteral("Chunk Size")));
            return;
        }
    }
    for (const auto &[field, key] : fields) {
        const QString text = field->text();
        // Empty or "0" removes the key instead of storing it. Example: Delay "250" and Chunk Size
        // "0" leave slowdown=250 and no bufsize.
        if (text.isEmpty() || text == QLatin1String("0"))
            vars.remove(key);
        else
            vars.set(key, text);
    }
    // Works on the record loaded by the last selection, then reapplies it and prints a test label.
    reapply(true);
}

void MaintenanceTab::pauseSaveBtn_Action()
{
    if (port->currentText().trimmed().isEmpty())
        return;
    const QString text = pauseTxt->text();
    if (!text.isEmpty() && !Maintenance::isDebugNumber(text)) {
        say(Maintenance::debugNumberMessage(QStringLiteral("Pause Between Labels")));
        return;
    }
    // Unlike delay and chunk size, an empty or "0" pause is stored as given, not removed.
    UtilityMod::printerVars.set(QStringLiteral("slowPage"), text);
    reapply(true);
}

// ---------------------------------------------------------------------------------------
// Test and the internal name

void MaintenanceTab::maintTestBtn_Action()
{
    RunFlags *f = flags();
    if (!f || !checkAndReload())
        return;
    // The freshly reloaded record decides the queue, with the selected row's queue name as the
    // fallback.
    const QString queue = Maintenance::testQueueName(UtilityMod::printerVars, f->gport);
    // Empty when the record yields no usable name and no row queue is stored.
    if (queue.isEmpty()) {
        say(kSelectFromPopup);
        return;
    }
    // Marks the run as started from the Test button before the label is printed.
    f->fromTest = true;
    // The label has gone to the scheduler when this returns.
    UtilityMod::PrintTestLabel(queue);
    // Any loader sheet still up after printing is stopped and hidden.
    if (f->loader) {
        f->loader->loader->stopAnimation();
        f->loader->hide();
    }
}

void MaintenanceTab::maintIntNameBtn_Action()
{
    caught([this] {
        // Reports the pair stored by the last port_Change, not a fresh reading.
        if (port->currentText().isEmpty()) {
            say(kSelectPrinter);
            return;
        }
        if (RunFlags *f = flags())
            say(QStringLiteral("The internal name for ") + f->gname + QStringLiteral(" is ") + f->gport);
    });
}

// ---------------------------------------------------------------------------------------
// Raw commands

void MaintenanceTab::sendRaw(const QByteArray &bytes)
{
    RunFlags *f = flags();
    // The stored queue name must pass unusableQueueMessage before any bytes are sent.
    if (!f || !usable(f->gport))
        return;
    QString failure;
    bool sent = false;
    {
        const WaitSheet wait;
        sent = QueueMaintenance::sendRaw(f->gport, bytes, &failure);
    }
    // Said only when lpr ran and failed; a refusal, or no file to send, is not.
    if (!sent && !failure.isEmpty())
        say(MainMod::told(QStringLiteral("The command could not be sent to the printer."), failure));
}

void MaintenanceTab::maintCalibrateBtn_Action()
{
    if (!checkAndReload())
        return;
    // A language rawCommand does not know still sends CR LF alone.
    sendRaw(Maintenance::rawCommand(UtilityMod::printerVars.text(QStringLiteral("Language")),
                                    Maintenance::RawAction::Calibrate));
}

void MaintenanceTab::maintResetPrinterBtn_Action()
{
    if (!checkAndReload())
        return;
    sendRaw(Maintenance::rawCommand(UtilityMod::printerVars.text(QStringLiteral("Language")),
                                    Maintenance::RawAction::Reset));
}

void MaintenanceTab::sendBtn_Action()
{
    if (!checkAndReload())
        return;
    // An empty field still sends a lone CR.
    sendRaw(Maintenance::typedCommand(sendTxt->text()));
}

// ---------------------------------------------------------------------------------------
// The print queue window

void MaintenanceTab::maintQueueBtn_Action()
{
    caught([this] {
        if (port->currentText().isEmpty()) {
            say(kSelectPrinter);
            return;
        }
        if (RunFlags *f = flags())
            returneddata::instance()->check(f->gport, f->gname);
    });
}

// ---------------------------------------------------------------------------------------
// Export and import

void MaintenanceTab::maintExportBtn_Action()
{
    caught([this] {
        if (port->currentText().isEmpty()) {
            say(kSelectPrinter);
            return;
        }
        // Without the PPD folder the export stops without a message.
        if (!QFileInfo(UtilityMod::PPDFolder()).isDir())
            return;
        // Only a queue with a settings file, found by its PPD data or its description, can be
        // exported.
        if (!QueueMaintenance::hasSettingsFile(port->currentData(QueueList::kPPDRole).toString(),
                                               port->currentText())) {
            say(QStringLiteral("This printer is not compatible with this installer"));
            return;
        }
        // The export holds this queue's record alone, nothing of a queue loaded before.
        const SettingsRecord before = UtilityMod::printerVars;
        // Defaults go in first, so keys from a queue loaded earlier do not survive into this
        // record. On a failed reload the earlier record is put back.
        UtilityMod::SetPrintSetDefaults();
        if (reloadChosen() != 0) {
            UtilityMod::printerVars = before;
            say(QStringLiteral("Error retrieving settings"));
            return;
        }
        // The export names the file its queue was read from.
        if (const QString ppd = port->currentData(QueueList::kPPDRole).toString(); !ppd.isEmpty())
            UtilityMod::printerVars.set(QStringLiteral("PPDLoc"), ppd);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The proposal is the queue's Name plus .PPrf in Documents. fileName() drops any directory
        // part, so Name "a/b" proposes "b.PPrf".
        const QString proposed = QDir(documents).filePath(
            QFileInfo(UtilityMod::printerVars.text(QStringLiteral("Name")) + QStringLiteral(".PPrf")).fileName());
        // With no chooser, or a cancelled one, the export ends quietly.
        const QString path = exportPathChooser() ? exportPathChooser()(proposed) : QString();
        if (path.isEmpty())
            return;
        // A non-empty result means the write failed, and the user sees the generic error.
        if (const QString why = QueueMaintenance::exportTo(path); !why.isEmpty()) {
            say(kCaught);
            return;
        }
        // On success the folder holding the file is opened before the message.
        Notifier::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()).toString());
        say(QStringLiteral("Export Successful"));
    });
}

void MaintenanceTab::maintImportBtn_Action()
{
    caught([this] {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Proposes Printer.PPrf in Documents; the path may come back empty.
        const QString path = importPathChooser() ? importPathChooser()(QDir(documents).filePath(QStringLiteral("Printer.PPrf")))
                                                 : QString();
        bool unreadable = false;
        const std::optional<QByteArray> bytes = QueueMaintenance::readSettingsFile(path, &unreadable);
        // An unreadable file is reported; with no bytes there is nothing to import.
        if (unreadable)
            say(kCaught);
        if (!bytes)
            return;
        // The file's name and bytes go to the importer, and a non-zero status stops before the
        // opener runs.
        if (SettingsExport::importSettings(QFileInfo(path).fileName(), *bytes) != 0)
            return;
        if (importOpener())
            importOpener()();
    });
}

// ---------------------------------------------------------------------------------------
// Deleting a queue

void MaintenanceTab::maintDelBtn_Action()
{
    caught([this] {
        RunFlags *f = flags();
        if (port->currentText().isEmpty()) {
            say(kSelectPrinter);
            return;
        }
        // Only a name CUPS could hold is offered for deleting.
        if (!f || !usable(f->gport))
            return;
        // retstr is cleared before the question so an earlier answer cannot decide. Any answer but
        // "no", in any case, goes on to delete, an empty answer included.
        AppState::instance()->retstr.clear();
        answerwin::instance()->ShowModalWithin(sheetParent());
        if (AppState::instance()->retstr.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
            return;
        QString failure;
        // Stopped ends without a message and Failed shows the reason. Only Deleted refreshes the
        // list.
        switch (QueueMaintenance::deleteQueue(f->gport, &failure)) {
        case QueueMaintenance::DeleteResult::Stopped:
            return;
        case QueueMaintenance::DeleteResult::Failed:
            say(MainMod::told(QStringLiteral("Unable to delete printer"), failure));
            return;
        case QueueMaintenance::DeleteResult::Deleted:
            break;
        }
        // The deleted queue leaves the list, and the first row is chosen.
        QueueList::fillprintmenu(port);
        port->setCurrentIndex(0);
        say(QStringLiteral("Printer deleted"));
    });
}

// ---------------------------------------------------------------------------------------
// Debug mode

void MaintenanceTab::debugChk_Open()
{
    if (QueueMaintenance::debugIsOn()) {
        // Signals are blocked so ticking the box at start-up emits nothing.
        const QSignalBlocker quiet(debugChk);
        debugChk->setChecked(true);
    }
}

void MaintenanceTab::debugChk_Action()
{
    // A non-empty result is the reason the change failed, shown to the user.
    if (const QString why = QueueMaintenance::setDebugMode(debugChk->isChecked()); !why.isEmpty())
        say(why);
}

// ---------------------------------------------------------------------------------------
// Uninstalling

void MaintenanceTab::uninstBtn_Action()
{
    MainWindowPort *window = MainWindowPort::current();
    if (!window)
        return;
    // Answer 0 is the first button, Uninstall; anything else cancels.
    const int answer = Notifier::dialog(QStringLiteral("Uninstall"),
                                        QStringLiteral("Are you sure you wish to uninstall the Tolvane Thermal Printer Driver?"),
                                        {QStringLiteral("Uninstall"), QStringLiteral("Cancel")}, sheetParent());
    if (answer != 0)
        return;
    window->animateHeight(290);
    window->showStatusScreen(QStringLiteral("Uninstalling Components\n\nPlease Wait"), 30, true);
    // Each failure uninstall reports gets its own message before the completion screens.
    for (const QString &failure : QueueMaintenance::uninstall())
        say(MainMod::told(QStringLiteral("Failed to uninstall correctly"), failure));
    window->showStatusScreen(QStringLiteral("Completing Uninstallation\n\nPlease Wait"), 30, true);
    // The last screen names the application and the bundle path for the user to delete.
    window->showStatusScreen(
        QStringLiteral("Uninstallation Complete\n\nPlease delete %1 from %2")
            .arg(QLatin1String(PlatformWords::kApplicationName), UtilityMod::applicationBundle()),
        20, false);
}

void MaintenanceTab::unCompBtn_Action()
{
    // Opens the bundle's location, then ends the application with status 0.
    Notifier::openUrl(QUrl::fromLocalFile(UtilityMod::applicationBundle()).toString());
    QCoreApplication::exit(0);
}
