// The Maintenance tab against the private cupsd with the fake administrator runner: the
// queue list, raw commands, re-applying settings, export and import, deleting, the debug
// switch, uninstalling, and values that must never run as shell code.
#include "MaintenanceFixture.h"

#include "Artifacts.h"

#include "install/pdfSelect.h"
#include "maintenance/MaintenanceRules.h"
#include "maintenance/QueueStatus.h"
#include "maintenance/returneddata.h"
#include "settings/EntryRules.h"
#include "settings/LabelSize.h"
#include "settings/QuasiSets.h"
#include "settings/SettingsRecord.h"
#include "sizes/editSizesWin.h"
#include "widgets/answerwin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace {

using UtilityMod::printerVars;

class Maintenance : public MaintenanceFixture
{
};

// Five setups, two of them listed: the lowercase ".ppd" of MntPlain still counts. MntOffice has
// only a ".txt" file, MntGhost has a PPD but no queue, and MntSetup's description reads "tolvane
// thermal SETUP"; the expected rows show all three are left out.
TEST_F(Maintenance, QueueListTakesOnlyThisDriversQueues)
{
    plainQueue("MntShippingDesk", "Shipping Desk", "MntShippingDesk.PPD");
    plainQueue("MntPlain", "Labels", "MntPlain.ppd");
    plainQueue("MntOffice", "Office");
    writePPD("MntOffice.txt", "*QuasiSet0: \"Name=MntOffice;\"\r");
    writePPD("MntGhost.PPD", "*QuasiSet0: \"Name=MntGhost;\"\r");
    plainQueue("MntSetup", "tolvane thermal SETUP", "MntSetup.PPD");

    fill();
    // Rows read "description|queue" and come sorted by description, so "Labels" is first. The
    // first row is the chosen one, which is why gport and gname then name MntPlain.
    EXPECT_EQ(rows(), QStringList({"Labels|MntPlain", "Shipping Desk|MntShippingDesk"}));
    EXPECT_TRUE(tab->port->isEnabled());
    EXPECT_EQ(window->runFlags.gport, "MntPlain");
    EXPECT_EQ(window->runFlags.gname, "Labels");
    EXPECT_EQ(tab->pauseTxt->text(), "0");
    // The streamed text names the language the loaded settings carry when this button is expected
    // to be enabled.
    EXPECT_TRUE(tab->maintResetPrinterBtn->isEnabled()) << "language E";
    EXPECT_TRUE(tab->maintCalibrateBtn->isEnabled());

    // The chosen row stays chosen through a rebuild; Refresh List chooses the first.
    ASSERT_TRUE(chooses("Shipping Desk"));
    fill();
    EXPECT_EQ(tab->port->currentText(), "Shipping Desk");
    tab->refrBtn_Action();
    EXPECT_EQ(tab->port->currentText(), "Labels");

    // Shows the debug widgets before the grab so that they appear in the saved picture.
    for (QWidget *w : QList<QWidget *>{tab->debugLbl, tab->debugChk, tab->delayLbl, tab->delayTxt, tab->chunkLbl,
                                       tab->chunkTxt, tab->delChunkSaveBtn, tab->pauseTxt, tab->pauseLbl,
                                       tab->pauseSaveBtn, tab->sendTxt, tab->sendLbl, tab->sendBtn})
        w->show();
    // Saves a picture of the whole window for the artifacts; it checks nothing.
    TestSupport::saveGrab(&window->parent, "maintenance-tab-two-queues");
}

TEST_F(Maintenance, NoQueueDisablesEveryAction)
{
    writePPD("MntGhost.PPD", "*QuasiSet0: \"Name=MntGhost;\"\r");
    // Every action button is enabled first, so the checks below prove fill() disables them rather
    // than finding them disabled already.
    for (QPushButton *b : actionButtons())
        b->setEnabled(true);
    fill();
    // The only PPD has no queue, so the list holds just the placeholder row with an empty queue
    // part.
    EXPECT_EQ(rows(), QStringList({"No Printers Found Using Tolvane Thermal Driver|"}));
    EXPECT_EQ(tab->port->currentText(), "No Printers Found Using Tolvane Thermal Driver");
    EXPECT_FALSE(tab->port->isEnabled());
    for (QPushButton *b : actionButtons())
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Import and Uninstall need no queue, so they stay usable while every other action is
    // disabled.
    EXPECT_TRUE(tab->maintImportBtn->isEnabled());
    EXPECT_TRUE(tab->uninstBtn->isEnabled());
}

TEST_F(Maintenance, QueueWhoseNameLostCharactersIsListedAndCalibrated)
{
    // The queue name loses the spaces and the dot of the given name ("Mnt Desk 2.0" becomes
    // "MntDesk20"), while the PPD file keeps the dot. Listing must therefore still pair the queue
    // with "MntDesk2.0.PPD".
    const QString queue = installQueue("Mnt Desk 2.0", "Z");
    ASSERT_EQ(queue, "MntDesk20");
    ASSERT_TRUE(QFile::exists(ppdPath("MntDesk2.0.PPD")));
    messages.emplace();

    fill();
    EXPECT_EQ(rows(), QStringList({"Mnt Desk 2.0|MntDesk20"}));
    // No message means the queue's settings were found and read despite the two names differing.
    EXPECT_TRUE(messages->texts().isEmpty()) << "its settings load: " << messages->texts().join(" | ").toStdString();
    EXPECT_TRUE(tab->maintCalibrateBtn->isEnabled());

    tab->maintCalibrateBtn_Action();
    const QStringList jobs = jobsOf(queue, 1);
    ASSERT_EQ(jobs.size(), 1);
    // Compared as hex so that a stray or missing byte shows in the failure; the calibrate job must
    // be exactly these bytes, line end included.
    EXPECT_EQ(TestSupport::readFile(jobs[0]).toHex(), QByteArray("~JC\r\n").toHex());
    // The temporary raw command file lives in the support folder; any entry whose name contains
    // "reset" left behind fails here.
    EXPECT_TRUE(QDir(supportFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter("reset").isEmpty())
        << "the raw command file is gone";
}

TEST_F(Maintenance, SendWithoutASupportFolderPrintsNothing)
{
    const QString queue = installQueue("MntNoSupport", "Z");
    fill();
    // The folder goes after fill(), so the tab still believes in a queue when Send runs.
    QDir(supportFolder()).removeRecursively();
    logCommands();
    tab->sendTxt->setText("~HS");
    tab->sendBtn_Action();
    // Only the lpr lines matter here; other commands may run.
    EXPECT_TRUE(commandsRun().filter("lpr").isEmpty()) << commandsRun().join(" | ").toStdString();
}

TEST_F(Maintenance, PrintQueueWindowOnRealLpqAndLpstat)
{
    plainQueue("MntHeld", "Held", "MntHeld.PPD");
    plainQueue("MntNotes", "Notes", "MntNotes.PPD");
    // Disabling the queue keeps the two jobs waiting, so the window has rows to show and reports
    // the queue as paused.
    ASSERT_EQ(TestSupport::cups("cupsdisable", {"MntHeld"}).exitCode, 0);
    QTemporaryDir files;
    TestSupport::writeFile(files.filePath("a.txt"), "one\n");
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(TestSupport::cups("lp", {"-d", "MntHeld", "-t", QString("job %1").arg(i), files.filePath("a.txt")}).exitCode, 0);
    fill();
    ASSERT_TRUE(chooses("Held"));

    tab->maintQueueBtn_Action();
    QPointer<returneddata> w = returneddata::existing();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->queuename->text(), "Queue Held");
    EXPECT_EQ(w->queuestatus->text(), "The printer is paused");
    // gpaused mirrors the status text: 1 while the queue is disabled, 0 when it is ready.
    EXPECT_EQ(w->gpaused, 1);
    ASSERT_EQ(w->queuelist->rowCount(), 2);
    // Column 3 holds each job's title and column 2 its job id; the titles follow the order the
    // jobs were sent.
    EXPECT_EQ(w->queuelist->item(0, 3)->text(), "job 0");
    EXPECT_EQ(w->queuelist->item(1, 3)->text(), "job 1");
    TestSupport::saveGrab(w, "print-queue-window-jobs");

    // The cross of the first row cancels that job only.
    const QString firstJob = w->queuelist->item(0, 2)->text();
    // The click lands on the centre of the delete column's cell, as a user's would, rather than
    // calling the handler.
    const QRect cross = w->queuelist->visualItemRect(w->queuelist->item(0, returneddata::kDeleteColumn));
    QTest::mouseClick(w->queuelist->viewport(), Qt::LeftButton, {}, cross.center());
    ASSERT_EQ(w->queuelist->rowCount(), 1);
    // CUPS itself is asked afterwards: one job must remain, and its id must differ from the
    // cancelled one.
    const auto lpq = QueueStatus::readLpq(TestSupport::cups("lpq", {"-P", "MntHeld"}).output, "MntHeld");
    ASSERT_TRUE(lpq);
    ASSERT_EQ(lpq->jobs.size(), 1);
    EXPECT_NE(lpq->jobs[0][2], firstJob);
    EXPECT_EQ(lpq->jobs[0][3], "job 1");

    // Delete All Jobs empties the queue and then closes the window; the QPointer turns null once
    // the window is destroyed.
    w->PushButton2_Action();
    EXPECT_TRUE(TestSupport::cups("lpq", {"-P", "MntHeld"}).output.contains("no entries"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w; }));

    // Pause, then resume, on a ready queue whose name holds "not".
    ASSERT_TRUE(chooses("Notes"));
    tab->maintQueueBtn_Action();
    w = returneddata::existing();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->gpaused, 0);
    EXPECT_EQ(w->queuestatus->text(), "The printer is ready to print");
    // Each call toggles the queue. The check of lpstat shows the toggle reached the scheduler and
    // was not only a change of the flag.
    w->pauseCanv_MouseUp();
    EXPECT_EQ(w->gpaused, 1);
    EXPECT_TRUE(TestSupport::cups("lpstat", {"-p", "MntNotes"}).output.contains("disabled"));
    w->pauseCanv_MouseUp();
    EXPECT_EQ(w->gpaused, 0);
    EXPECT_TRUE(TestSupport::cups("lpstat", {"-p", "MntNotes"}).output.contains("is idle"));
    EXPECT_EQ(w->queuestatus->text(), "The printer is ready to print");
    w->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w; }));
}

TEST_F(Maintenance, ExportThenImportRestoresSettingsAndSizes)
{
    installQueue("MntExport", "Z");
    fill();
    const QTemporaryDir out;
    const QString file = out.filePath("Desk.PPrf");
    QString proposed;
    // The chooser hook stands in for the save dialog: it records the path the tab proposes and
    // returns the test's own file.
    MaintenanceTab::exportPathChooser() = [&](const QString &p) {
        proposed = p;
        return file;
    };
    messages.emplace();
    tab->maintExportBtn_Action();
    EXPECT_EQ(messages->texts(), QStringList({"Export Successful"}));
    EXPECT_TRUE(proposed.endsWith("/MntExport.PPrf")) << proposed.toStdString();
    const QByteArray bytes = TestSupport::readFile(file);
    // The export is the settings record line followed by the sizes, each size written as
    // "name!-!width!-!height". The file uses carriage returns alone, so any "\n" fails the check.
    EXPECT_TRUE(bytes.startsWith("*QuasiSet0: \""));
    EXPECT_TRUE(bytes.endsWith("\"\r\r\rLabel!-!2!-!1\r")) << bytes.right(40).toStdString();
    EXPECT_FALSE(bytes.contains('\n'));

    // Into a fresh state with an index left by another printer.
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::sizes.clear();
    UtilityMod::defaultSizeIndex = 4;
    QString importedName;
    QStringList importedSizes;
    MaintenanceTab::importPathChooser() = [&](const QString &) { return file; };
    // The opener hook runs where the import would open its window, so it captures the state at
    // that moment.
    MaintenanceTab::importOpener() = [&] {
        importedName = printerVars.text("Name");
        for (const LabelSizeRef &s : UtilityMod::sizes)
            importedSizes << s->Name + " " + s->InternalName();
    };
    tab->maintImportBtn_Action();
    EXPECT_EQ(importedName, "MntExport");
    EXPECT_EQ(printerVars.text("Language"), "Z");
    // The size "Label" of 2 by 1 reads back with internal name w144h72: 2 × 72 = 144 and 1 × 72 =
    // 72.
    EXPECT_EQ(importedSizes, QStringList({"Label w144h72"}));
    // The stale index 4 would point past the single imported size, so the import resets it to -1.
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);

    // A file whose numbers would reach the lpadmin line as anything but numbers is refused.
    const QString bad = out.filePath("Bad.pprf");
    // "bufsize=5&Opt=Z" is not a whole number, and it would carry an extra option onto the lpadmin
    // line.
    TestSupport::writeFile(bad, "*QuasiSet0: \"Name=X;bufsize=5&Opt=Z;\"\r\r\rLabel!-!2!-!1\r");
    MaintenanceTab::importPathChooser() = [&](const QString &) { return bad; };
    importedName.clear();
    messages.emplace();
    tab->maintImportBtn_Action();
    EXPECT_TRUE(importedName.isEmpty());
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].contains("bufsize"));
    // The refusal happens before anything is loaded, so the record of the exported queue is still
    // in memory.
    EXPECT_EQ(printerVars.text("Name"), "MntExport") << "nothing of the refused file is loaded";
}

TEST_F(Maintenance, FailedExportIsNoSuccess)
{
    installQueue("MntExportFails", "Z");
    fill();
    const QTemporaryDir out;
    // The folder "missing" does not exist, so writing the file must fail.
    const QString file = out.filePath("missing/Desk.PPrf");
    MaintenanceTab::exportPathChooser() = [&](const QString &) { return file; };
    messages.emplace();
    tab->maintExportBtn_Action();
    EXPECT_FALSE(messages->texts().contains("Export Successful")) << messages->texts().join(" | ").toStdString();
    // Exactly one message, the failure; the success message must not follow it.
    EXPECT_EQ(messages->texts().size(), 1);
    // urls collects the folders the tab would reveal; none may be shown for a failed export.
    EXPECT_TRUE(urls.isEmpty()) << "no folder is shown for a file that is not there";
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Export of one queue after another was chosen: the file holds the chosen queue's record,
// its own PPD's location, and nothing of the queue loaded before.
TEST_F(Maintenance, AnExportHoldsTheChosenQueueAlone)
{
    plainQueue("MntExpA", "MntExpA");
    plainQueue("MntExpB", "MntExpB");
    // A carries only a name and a language. B adds a location, a head width and a PPDLoc pointing
    // elsewhere, and any of these leaking into A's export would show in the checks below.
    writePPD("MntExpA.PPD", "*QuasiSet0: \"Name=MntExpA;Language=E;\"\r");
    writePPD("MntExpB.PPD", "*QuasiSet0: \"Name=MntExpB;Language=Z;Location=Shelf B;headwidth=6;"
                            "PPDLoc=/Library/Printers/Tolvane/PPDS/ShelfB.PPD;\"\r");
    fill();
    ASSERT_TRUE(chooses("MntExpB"));
    ASSERT_EQ(printerVars.text("Location"), "Shelf B") << "B is loaded";
    ASSERT_TRUE(chooses("MntExpA"));

    const QTemporaryDir out;
    const QString file = out.filePath("A.PPrf");
    MaintenanceTab::exportPathChooser() = [&](const QString &) { return file; };
    messages.emplace();
    tab->maintExportBtn_Action();
    ASSERT_EQ(messages->texts(), QStringList({"Export Successful"}));
    const QString text = QString::fromUtf8(TestSupport::readFile(file));
    EXPECT_TRUE(text.contains(";Name=MntExpA;")) << text.toStdString();
    for (const char *ofB : {"MntExpB", "Shelf B", "headwidth", "ShelfB", "Language=Z"})
        EXPECT_FALSE(text.contains(QLatin1String(ofB))) << ofB << " in " << text.toStdString();
    // PPDLoc in the export is A's real PPD path, not a value taken from whichever record was
    // loaded last.
    EXPECT_TRUE(text.contains("PPDLoc=" + ppdPath("MntExpA.PPD") + ";")) << text.toStdString();
}

// Through the tab: a hostile file is refused with its message, no window opens, and the
// next import carries nothing of it nor of the queue loaded before.
TEST_F(Maintenance, AHostileSettingsFileOpensNoWindowAndLeavesNothing)
{
    installQueue("MntLoaded", "Z");
    fill();
    ASSERT_EQ(printerVars.text("Name"), "MntLoaded");
    // A value set in memory only. The final import must not carry it over, which the whole-record
    // comparison at the end checks.
    printerVars.set("headwidth", "6");
    const QTemporaryDir out;
    // Repeated size lines push the file past 10 MiB, far beyond the import's size limit.
    QByteArray tenMB = "*QuasiSet0: \"Name=Big;Location=Planted;\"\r\r\r";
    while (tenMB.size() < 10 * 1024 * 1024)
        tenMB += "Planted!-!2!-!1\r";
    const struct {
        const char *file;
        QByteArray bytes;
        const char *refused;
    } cases[] = {
        {"x.PPrf", QByteArray(3000, '\xb7'), "it is not a printer settings file"},
        {"heat.PPrf", "*QuasiSet0: \"Name=Planted;Location=Planted;defHeat=999999999999;\"\r\r\r",
         "the value of \"defHeat\""},
        {"pause.PPrf", "*QuasiSet0: \"Location=Planted;slowPage=5&x;\"\r\r\r", "\"slowPage\""},
        {"big.PPrf", tenMB, "it is larger than 256 KB"},
    };
    int opened = 0;
    // Counts how often the import would open its window; a refused file must not reach it.
    MaintenanceTab::importOpener() = [&] { ++opened; };
    const QString fresh = out.filePath("Fresh.PPrf");
    TestSupport::writeFile(fresh, "*QuasiSet0: \"Name=Fresh;Model=OS-2140;\"\r\r\rLabel!-!2!-!1\r");
    for (const auto &c : cases) {
        const QString path = out.filePath(c.file);
        TestSupport::writeFile(path, c.bytes);
        MaintenanceTab::importPathChooser() = [&](const QString &) { return path; };
        messages.emplace();
        tab->maintImportBtn_Action();
        EXPECT_EQ(opened, 0) << c.file;
        ASSERT_EQ(messages->texts().size(), 1) << c.file;
        // Each refusal names both the file and the reason, in a single message.
        EXPECT_TRUE(messages->texts()[0].contains(QLatin1String(c.file))) << messages->texts()[0].toStdString();
        EXPECT_TRUE(messages->texts()[0].contains(QLatin1String(c.refused))) << messages->texts()[0].toStdString();
        EXPECT_EQ(printerVars.text("Name"), "MntLoaded") << c.file;
    }

    MaintenanceTab::importPathChooser() = [&](const QString &) { return fresh; };
    messages.emplace();
    tab->maintImportBtn_Action();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
    SettingsRecord expected = UtilityMod::PrintSetDefaults();
    expected.set("Name", "Fresh");
    expected.set("Model", "OS-2140");
    expected.set(QString(), QString()); // the reader's entry of the empty key
    // The whole record is compared. Anything kept from MntLoaded (such as headwidth) or from a
    // refused file would break the equality.
    EXPECT_TRUE(printerVars == expected) << QuasiSets::make(printerVars).toStdString();
    ASSERT_EQ(UtilityMod::sizes.size(), 1);
    // The sizes list is replaced by the file's single size, not added to.
    EXPECT_EQ(UtilityMod::sizes[0]->Name, "Label");
}

class Reapply : public MaintenanceFixture
{
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        // Its own queue: the tests may run side by side on the one cupsd.
        queue = installQueue(QString("MntRe") + ::testing::UnitTest::GetInstance()->current_test_info()->name(), "Z");
        fill();
        ASSERT_EQ(rows(), QStringList({queue + "|" + queue}));
        // The PPD as installed. Tests compare against it to prove that a cancelled action wrote
        // nothing.
        before = TestSupport::readFile(ppdPath(queue + ".PPD"));
        ASSERT_FALSE(before.isEmpty());
        // The debug Save buttons would print a test label otherwise.
        Modifiers::setForTesting(Modifiers::State{.option = true});
        // Logging starts only after the install, so commandsRun() holds only what the test's own
        // actions ran.
        logCommands();
    }
    // Reads the file again on each call, so every check sees the PPD as it is now.
    QByteArray ppd() const { return TestSupport::readFile(ppdPath(queue + ".PPD")); }
    QString queue;
    QByteArray before;
};

TEST_F(Reapply, AdjustDefaultSettingsSaveAndCancel)
{
    // The hook returns 1 here, and the tab treats that as a cancel: no file write, no command and
    // no resize, even though a value was changed.
    MaintenanceTab::advancedSettingsOpener() = [] {
        printerVars.set("defHeat", "12");
        return 1;
    };
    tab->maintAdjDefBtn_Action();
    EXPECT_EQ(ppd(), before);
    EXPECT_TRUE(commandsRun().isEmpty()) << commandsRun().join(" | ").toStdString();
    EXPECT_TRUE(window->heights.isEmpty());

    // Returning 0 saves. The PPD is rewritten, lpadmin runs once to hand it to CUPS, and the
    // window is resized once to 533.
    MaintenanceTab::advancedSettingsOpener() = [] {
        printerVars.set("defHeat", "12");
        return 0;
    };
    tab->maintAdjDefBtn_Action();
    EXPECT_TRUE(ppd().contains("defHeat=12;"));
    EXPECT_EQ(commandsRun().filter("lpadmin").size(), 1);
    EXPECT_TRUE(TestSupport::readFile(cupsPPD(queue)).contains("defHeat=12;")) << "CUPS holds the new PPD";
    EXPECT_EQ(window->heights, QList<int>({533}));
}

TEST_F(Reapply, WithoutTheAdvancedSettingsWindowNothingHappens)
{
    // No opener hook is set in this test, so the action ends without writing the PPD or running a
    // command.
    tab->maintAdjDefBtn_Action();
    EXPECT_EQ(ppd(), before);
    EXPECT_TRUE(commandsRun().isEmpty());
}

TEST_F(Reapply, EditSizesDoneCancelAndALaterDebugSave)
{
    // The handler must be registered before the action, because the editor is modal; whenModal
    // runs it once the sheet is up.
    const auto addSizeAndPress = [](bool done) {
        whenModal<editSizesWin>([done](editSizesWin *sheet) {
            // The editor edits the shared sizes in place, as its Add does.
            UtilityMod::sizes.append(std::make_shared<LabelSize>("Tall", 4.0, 6.0, false));
            (done ? sheet->doneBtn : sheet->cancelBtn)->click();
        });
    };
    addSizeAndPress(false);
    tab->maintAdjPageBtn_Action();
    EXPECT_EQ(ppd(), before);
    EXPECT_TRUE(commandsRun().isEmpty());

    // The cancelled size must not reach the queue through a debug Save.
    tab->pauseTxt->setText("3");
    tab->pauseSaveBtn_Action();
    // Tall is 4 by 6 inches, which gives w288h432 (4 × 72, 6 × 72). The cancelled edit of the
    // shared sizes must not survive into this later save.
    EXPECT_FALSE(ppd().contains("w288h432"));
    // The debug Save did write its own value, so the missing size is not a write that never
    // happened.
    EXPECT_TRUE(ppd().contains("slowPage=3;"));

    addSizeAndPress(true);
    tab->maintAdjPageBtn_Action();
    // After Done, the size reaches both the local PPD and the copy CUPS holds.
    EXPECT_TRUE(ppd().contains("*PageSize w288h432/Tall:"));
    EXPECT_TRUE(TestSupport::readFile(cupsPPD(queue)).contains("w288h432"));
}

TEST_F(Reapply, AdjustExtraction)
{
    // Closed with its close box, or "Extraction not required.": the queue stays.
    MaintenanceTab::extractionOpener() = [] { return false; };
    tab->maintAdjExtracBtn_Action();
    // The opener returns true but leaves extraction off. As the check below shows, this changes
    // nothing either.
    MaintenanceTab::extractionOpener() = [this] {
        printerVars.set("extrac", false);
        return true;
    };
    tab->maintAdjExtracBtn_Action();
    EXPECT_EQ(ppd(), before);
    EXPECT_TRUE(commandsRun().isEmpty());

    MaintenanceTab::extractionOpener() = [this] {
        printerVars.set("extrac", true);
        printerVars.set("extracPageWidth", "612");
        return true;
    };
    tab->maintAdjExtracBtn_Action();
    // With extraction on, the PPD's default page size becomes the extraction entry.
    EXPECT_TRUE(ppd().contains("*DefaultPageSize: tolExtrac"));
    EXPECT_TRUE(TestSupport::readFile(cupsPPD(queue)).contains("tolExtrac"));
}

TEST_F(Reapply, DebugValuesMustBeWholeNumbers)
{
    // The four cases are extra text, a negative number, a fraction and a number too large. Each
    // Save must be refused with one message of its own.
    for (const char *bad : {"5&Opt=Z", "-1", "1.5", "100000000"}) {
        messages.emplace();
        tab->delayTxt->setText(bad);
        tab->delChunkSaveBtn_Action();
        EXPECT_EQ(messages->texts().size(), 1) << bad;
        tab->delayTxt->clear();
        tab->pauseTxt->setText(bad);
        tab->pauseSaveBtn_Action();
        // The count reaches 2 because messages is reset only at the top of each pass, so each Save
        // adds one.
        EXPECT_EQ(messages->texts().size(), 2) << bad;
    }
    EXPECT_EQ(ppd(), before);
    EXPECT_TRUE(commandsRun().isEmpty());

    tab->delayTxt->setText("0");
    tab->chunkTxt->setText("512");
    tab->delChunkSaveBtn_Action();
    // A delay of 0 removes the "slowdown" key instead of storing a zero, while the chunk size is
    // stored as "bufsize".
    EXPECT_FALSE(printerVars.hasKey("slowdown"));
    EXPECT_EQ(printerVars.text("bufsize"), "512");
    EXPECT_EQ(commandsRun().filter("lpadmin").size(), 1);
}

class DeleteQueue : public MaintenanceFixture
{
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        // The test's name is part of the queue name, so each test deletes its own queue.
        gone = QString("MntGone") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        plainQueue(gone, "Gone", gone + ".PPD");
        fill();
        ASSERT_TRUE(chooses("Gone"));
    }
    void answer(bool yes, bool grab = false)
    {
        // Answers the modal confirm sheet: PushButton1 is yes and PushButton2 is no.
        whenModal<answerwin>([yes, grab](answerwin *sheet) {
            if (grab)
                TestSupport::saveGrab(sheet, "delete-sheet");
            (yes ? sheet->PushButton1 : sheet->PushButton2)->click();
        });
    }
    // lpstat exits 0 only while the scheduler still knows the queue.
    bool exists() { return TestSupport::cups("lpstat", {"-p", gone}).exitCode == 0; }
    QString gone;
};

TEST_F(DeleteQueue, YesRemovesTheQueueAndKeepsItsPPD)
{
    answer(true, true);
    tab->maintDelBtn_Action();
    EXPECT_FALSE(exists());
    // Deleting the queue leaves its PPD file on disk.
    EXPECT_TRUE(QFile::exists(ppdPath(gone + ".PPD")));
    EXPECT_EQ(rows(), QStringList({"No Printers Found Using Tolvane Thermal Driver|"}));
    EXPECT_TRUE(messages->texts().contains("Printer deleted"));
}

TEST_F(DeleteQueue, NoChangesNothing)
{
    answer(false);
    tab->maintDelBtn_Action();
    EXPECT_TRUE(exists());
    EXPECT_EQ(rows(), QStringList({"Gone|" + gone}));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(DeleteQueue, RefusalOfTheLastCommandIsReported)
{
    refuseCommandsStartingWith("lpadmin -x");
    answer(true);
    tab->maintDelBtn_Action();
    // All four delete commands run, the refused one last, and the queue survives.
    EXPECT_EQ(commandsRun().size(), 4) << commandsRun().join(" | ").toStdString();
    EXPECT_TRUE(exists());
    EXPECT_EQ(messages->texts(), QStringList({"Unable to delete printer"}));
    EXPECT_EQ(rows(), QStringList({"Gone|" + gone})) << "the list stays as it was";
}

// lpadmin -x exiting 0 is not the end of it: a runner that says it deleted without deleting,
// and a scheduler the utility cannot reach after the commands ran, are neither told as deleted.
TEST_F(DeleteQueue, DeletedOnlyWhenTheSchedulerNoLongerListsTheQueue)
{
    const QTemporaryDir nowhere;
    const struct {
        const char *what;
        std::optional<QByteArray> server;   // CUPS_SERVER of the utility; none: the private cupsd
        QString says;
    } cases[] = {
        {"the scheduler still lists the queue", std::nullopt, "The printer " + gone + " is still there."},
        {"the scheduler cannot be asked", nowhere.filePath("cups.sock").toUtf8(),
         "The print scheduler could not be asked whether " + gone + " is gone."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.emplace();
        // The runner reports success for lpadmin -x without running it.
        pretendDoneStartingWith("lpadmin -x");
        answer(true);
        {
            // The environment change covers only the delete action; after the block it is undone,
            // so the test's own lpstat still reaches the private cupsd.
            std::optional<TestSupport::ScopedEnv> away;
            if (c.server)
                away.emplace("CUPS_SERVER", c.server);
            tab->maintDelBtn_Action();
        }
        EXPECT_EQ(commandsRun().size(), 4) << commandsRun().join(" | ").toStdString();
        EXPECT_TRUE(exists());
        // The general failure is followed by a blank line and the specific reason.
        EXPECT_EQ(messages->texts(), QStringList({"Unable to delete printer\n\n" + c.says}));
        EXPECT_EQ(rows(), QStringList({"Gone|" + gone})) << "the list stays as it was";
    }
}

TEST_F(DeleteQueue, RefusalAtTheFirstCommandStops)
{
    // With true the runner refuses every command, so the first one fails.
    logCommands(true);
    answer(true);
    tab->maintDelBtn_Action();
    // The first step is lpoptions -x with the queue name in single quotes. After its refusal no
    // further command runs and no message is shown.
    EXPECT_EQ(commandsRun(), QStringList({"lpoptions -x '" + gone + "'"}));
    EXPECT_TRUE(exists());
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(Maintenance, DebugSwitch)
{
    const QString debug = root("/Library/Application Support/Tolvane/Debug");
    const QTemporaryDir outside;
    TestSupport::writeFile(outside.filePath("keep"), "keep");
    tab->debugChk->click();
    ASSERT_TRUE(tab->debugChk->isChecked());
    EXPECT_TRUE(QFile::exists(debug + "/On"));
    // The On marker is an empty file.
    EXPECT_EQ(QFileInfo(debug + "/On").size(), 0);

    TestSupport::writeFile(debug + "/trace.log", "x");
    // A link inside the debug folder points at a folder outside it, to show that clearing the
    // folder does not follow links.
    ASSERT_TRUE(QFile::link(outside.path(), debug + "/linked"));
    tab->debugChk->click();
    // System widens the listing to entries the other filters skip, so any leftover link or special
    // file fails the check.
    EXPECT_TRUE(QDir(debug).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    EXPECT_TRUE(QFile::exists(outside.filePath("keep"))) << "the link went, not what it points to";

    // A new tab reads the marker.
    tab->debugChk->click();
    // A second tab built from the same panel reads the marker when it is constructed.
    MaintenanceTab again(panel.get());
    EXPECT_TRUE(again.debugChk->isChecked());
}

class Uninstall : public MaintenanceFixture
{
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        stays = QString("MntStays") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        plainQueue(stays, "Stays", stays + ".PPD");
        // Creates the debug marker, a helper file that must survive, and an executable backend for
        // the uninstall to remove.
        TestSupport::writeFile(root("/Library/Application Support/Tolvane/Debug/On"), "");
        TestSupport::writeFile(root("/Library/Application Support/Tolvane/Helpers/helper"), "x");
        TestSupport::writeFile(root("/usr/lib/cups/backend/tusb"), "#!/bin/sh\n", 0755);
    }
    // Lists which of the three driver items no longer exist under the test root.
    QStringList removed() const
    {
        QStringList gone;
        for (const char *item : {"/usr/lib/cups/backend/tusb", "/Library/Application Support/Tolvane/Debug",
                                 "/Library/Printers/Tolvane"})
            if (!QFileInfo::exists(root(item)))
                gone << item;
        return gone;
    }
    QString stays;
};

TEST_F(Uninstall, RemovesTheDriverAndKeepsQueuesAndTheSupportFolder)
{
    // The queued answer 0 lets the uninstall proceed; CancelChangesNothing gives 1 instead.
    messages.emplace(0);
    logCommands();
    tab->uninstBtn_Action();
    EXPECT_EQ(removed().size(), 3);
    // One command for each of the three items the setup made present.
    EXPECT_EQ(commandsRun().size(), 3) << "missing items are skipped: " << commandsRun().join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(root("/Library/Application Support/Tolvane/Helpers/helper")));
    // The queue made in SetUp is still known to the scheduler after the uninstall.
    EXPECT_EQ(TestSupport::cups("lpstat", {"-p", stays}).exitCode, 0);
    ASSERT_FALSE(window->statusScreens.isEmpty());
    EXPECT_FALSE(window->statusScreens.last().working);
    EXPECT_EQ(window->statusScreens.last().textSize, 20);
    // The application by its name, and the folder it lies in (the one the OK button opens).
    EXPECT_EQ(window->statusScreens.last().text,
              "Uninstallation Complete\n\nPlease delete Tolvane Utility from "
                  + QFileInfo(QCoreApplication::applicationDirPath()).absolutePath());
    // The window is resized once, to 290, for the final status screen.
    EXPECT_EQ(window->heights, QList<int>({290}));
}

TEST_F(Uninstall, CancelChangesNothing)
{
    messages.emplace(1);
    tab->uninstBtn_Action();
    EXPECT_TRUE(removed().isEmpty());
    EXPECT_TRUE(window->statusScreens.isEmpty());
}

TEST_F(Uninstall, ADebugFolderLinkIsRemovedNotFollowed)
{
    const QTemporaryDir outside;
    TestSupport::writeFile(outside.filePath("keep"), "keep");
    QDir(root("/Library/Application Support/Tolvane/Debug")).removeRecursively();
    // The debug folder is replaced by a link to a folder outside the test root.
    ASSERT_TRUE(QFile::link(outside.path(), root("/Library/Application Support/Tolvane/Debug")));
    messages.emplace(0);
    tab->uninstBtn_Action();
    // The link itself is gone, and the folder it pointed to still holds its file.
    EXPECT_FALSE(QFileInfo(root("/Library/Application Support/Tolvane/Debug")).isSymLink());
    EXPECT_TRUE(QFile::exists(outside.filePath("keep")));
}

TEST_F(Uninstall, RefusingRunnerGivesOneMessagePerExistingItem)
{
    messages.emplace(0);
    logCommands(true);
    tab->uninstBtn_Action();
    // One failure message for each of the three items; the run still ends on the completion
    // screen.
    EXPECT_EQ(messages->texts().filter("Failed to uninstall correctly").size(), 3);
    EXPECT_TRUE(removed().isEmpty());
    EXPECT_TRUE(window->statusScreens.last().text.startsWith("Uninstallation Complete"));
}

// Names CUPS accepts that are shell code when pasted unquoted: a PPD whose queue CUPS does
// not know (read at listing), a queue of this driver (read by the queue window, printed on
// by Send), and typed text. The control run shows each payload runs when unquoted.
TEST_F(Maintenance, ValuesFromOutsideRunNothing)
{
    const QDir here = QDir::current();
    const QTemporaryDir work;
    // The payloads create their marker files in the current folder, so the test works inside a
    // temporary one and returns to the old folder before checking.
    QDir::setCurrent(work.path());
    // ${IFS} stands for the space a queue name cannot hold, which lets CUPS accept these names.
    const QString listed = "$(touch${IFS}X)";
    const QString queue = "`touch${IFS}Y`";
    const QString description = "$(touch${IFS}W)";
    ASSERT_TRUE(QueueRule::isCupsQueueName(listed));
    ASSERT_TRUE(QueueRule::isCupsQueueName(queue));
    for (const auto &[payload, marker] : {std::pair{listed, "X"}, std::pair{queue, "Y"}, std::pair{description, "W"}}) {
        // The control run pastes each payload unquoted, so its marker appears; this proves the
        // later checks can detect a run.
        MainMod::doSecureShellString("true " + payload);
        ASSERT_TRUE(QFile::exists(work.filePath(marker))) << "the payload must run when pasted unquoted: " << marker;
        QFile::remove(work.filePath(marker));
    }

    // The listed PPD has no queue, so its name is read only while the list is built.
    writePPD(listed + ".PPD", "*QuasiSet0: \"Name=a;Language=E;\"\r");
    plainQueue(queue, description, queue + ".PPD");
    fill();
    EXPECT_EQ(rows(), QStringList({description + "|" + queue}));
    // Each action reads the name in a different place: the internal name, the queue window, and
    // Send with typed text.
    tab->maintIntNameBtn_Action();
    tab->maintQueueBtn_Action();
    if (returneddata *w = returneddata::existing())
        w->close();
    tab->sendTxt->setText("$(touch Z)");
    tab->sendBtn_Action();
    QDir::setCurrent(here.path());
    for (const char *planted : {"X", "Y", "W", "Z"}) {
        EXPECT_FALSE(QFile::exists(work.filePath(planted))) << planted;
        // A marker may land either in the working folder or in the PPD folder, so both are
        // checked.
        EXPECT_FALSE(QFile::exists(root("/Library/Printers/Tolvane/PPDS/") + planted)) << planted;
    }
}

} // namespace

namespace {

TEST_F(Maintenance, TestPrintsOnTheChosenQueueWithNoModel)
{
    const QString queue = installQueue("MntTest", "Z");
    fill();
    // With no model loaded, Test must still print one job on the chosen queue.
    UtilityMod::model.reset();
    tab->maintTestBtn_Action();
    EXPECT_TRUE(window->runFlags.fromTest);
    EXPECT_EQ(jobsOf(queue, 1).size(), 1);
}

// Test on a queue that prints from a label file: the file sheet can be left with Escape,
// and when no label went out nothing asks whether it printed; the tab comes back.
TEST_F(Maintenance, TestWithoutALabelFileAsksNothing)
{
    const QString queue = installQueue("MntExtrac", "Z");
    // Extraction is switched on and the PPD rewritten, so Test asks for a label file.
    UtilityMod::printerVars.set("extrac", true);
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    fill();
    const struct {
        const char *what;
        bool escape;
        QStringList said;
    } cases[] = {
        {"Escape", true, {}},
        {"Print with no file", false, {"No label file was selected, so no test label was printed."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no image and an empty record of statuses and commands.
        UtilityMod::extractionImage.clear();
        window->statuses.clear();
        messages.emplace();
        logCommands();
        bool shown = false;
        whenModal<pdfSelect>([&](pdfSelect *sheet) {
            shown = true;
            QPointer<pdfSelect> open = sheet;
            if (c.escape)
                QTest::keyClick(sheet, Qt::Key_Escape);
            // Ends a sheet that Escape left up, so the test fails rather than hangs.
            if (open && open->isVisible())
                open->printBtn->click();
        });
        tab->maintTestBtn_Action();
        EXPECT_TRUE(shown);
        EXPECT_EQ(messages->texts(), c.said);
        // Both cases show status 2, then 1, and skip the 0 that asks whether the label printed.
        EXPECT_EQ(window->statuses, QList<int>({2, 1})) << "2 printing, 0 asks whether it printed, 1 moves on";
        EXPECT_TRUE(commandsRun().filter(QRegularExpression("^lpr ")).isEmpty()) << commandsRun().join(" | ").toStdString();
    }
    EXPECT_EQ(queue, "MntExtrac");
}

// A chosen queue whose name starts with "-" runs nothing, and each action says why.
TEST_F(Maintenance, ADashQueueRunsNothingAndSaysWhy)
{
    plainQueue("MntDashChosen", "Dash Chosen", "MntDashChosen.PPD");
    fill();
    ASSERT_TRUE(chooses("Dash Chosen"));
    // Set after choosing, so the name reaches the actions without going through the list, which
    // would leave it out.
    window->runFlags.gport = "-hx";
    tab->sendTxt->setText("~HI");
    logCommands();
    const QStringList said{::Maintenance::unusableQueueMessage("-hx")};
    ASSERT_TRUE(said[0].contains("\u201C-hx\u201D")) << said[0].toStdString();
    // The last three entries reach the queue window through returneddata::existing(), so they rely
    // on the window being open by the time they run; the order of the array matters.
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"Check Queue Status", [&] { tab->maintQueueBtn_Action(); }},
        {"Delete This Printer", [&] { tab->maintDelBtn_Action(); }},
        {"Send", [&] { tab->sendBtn_Action(); }},
        {"pause", [&] { returneddata::existing()->pauseCanv_MouseUp(); }},
        {"delete one job", [&] { returneddata::existing()->deletejob("-hx", "1", 0); }},
        {"Delete All Jobs", [&] { returneddata::existing()->PushButton2_Action(); }},
    };
    for (const auto &[what, action] : actions) {
        messages.emplace();
        action();
        // Each action shows the same single message naming the queue.
        EXPECT_EQ(messages->texts(), said) << what;
    }
    // None of the actions, not even the three inside the queue window, ran a command.
    EXPECT_TRUE(commandsRun().isEmpty()) << commandsRun().join(" | ").toStdString();
}

// The CUPS tools read a queue name starting with "-" as options (cupsdisable -hx pauses
// nothing and exits 0), and take no "--": such a queue is not listed, so no command of the
// tab gets its name.
TEST_F(Maintenance, AQueueNameStartingWithADashIsNotListed)
{
    plainQueue("-hx", "Dash First", "-hx.PPD");
    plainQueue("MntDash-hx", "Dash Inside", "MntDash-hx.PPD");
    logCommands();
    fill();
    // Only the name that begins with "-" is left out; a "-" inside a name is listed.
    EXPECT_EQ(rows(), QStringList({"Dash Inside|MntDash-hx"}));
    // The filter matches "-hx" only as a whole quoted name. 'MntDash-hx' does not contain "'-hx'",
    // so its commands pass the check.
    EXPECT_TRUE(commandsRun().filter("'-hx'").isEmpty()) << commandsRun().join(" | ").toStdString();
}

} // namespace
