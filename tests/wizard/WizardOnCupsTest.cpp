// The wizard on the real main window, through the discovery, sizes and install pages to a
// queue on the private cupsd: fake USB backends for discovery and printing (the printing
// one hands the job to the capture backend), the fake administrator runner.
#include "../install/InstallFixture.h"

#include "Artifacts.h"
#include "app/Window1.h"
#include "widgets/WindowLayout.h"
#include "discovery/PrinterPage.h"
#include "discovery/UsbDiscovery.h"
#include "install/InstallAnswers.h"
#include "install/InstallingPage.h"
#include "install/sizeWin.h"
#include "platform/Modifiers.h"
#include "platform/Paths.h"
#include "platform/ShellQuote.h"
#include "settings/SqliteDatabase.h"
#include "sizes/SizesPage.h"
#include "widgets/Label.h"
#include "widgets/answerwin.h"
#include "port/WizardFlow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

using namespace WizardFlow;

class WizardOnCups : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        Modifiers::setForTesting(Modifiers::State{});
    }

    void TearDown() override
    {
        if (!cupsTusb.isEmpty())
            restoreTusbBackend();
        InstallFixture::TearDown();
    }

    // The window, its model list read from the catalogue in use.
    void openWindow()
    {
        window = Window1::instance();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
    }

    int page() const { return window->PagePanel3->currentIndex(); }

    // Clicks a button of the page shown and saves the page as it looked before.
    void press(const char *button)
    {
        auto *b = window->control<QPushButton>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button << " is not on page " << page();
        saveShot();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void choose(const char *popup, const QString &row)
    {
        auto *p = window->control<QComboBox>(QString::fromLatin1(popup));
        ASSERT_NE(p, nullptr) << popup;
        ASSERT_GE(p->findText(row), 0) << popup << ": " << row.toStdString();
        p->setCurrentIndex(p->findText(row));
    }

    // The printer as the printer page leaves it for a USB device, on the capture backend; the
    // queue the record's Name makes prints into a capture folder of its own.
    QString captureQueue()
    {
        const QString queue = UtilityMod::queueNameFor(UtilityMod::printerVars.text("Name"));
        setTexts({{"Connection", "USB"}, {"Address", "Capture"}});
        UtilityMod::printerVars.set("Backend", "capture://" + captureFolder(queue));
        queues << queue;
        return queue;
    }

    // The window as it shows, for a person to look at: <test>-<step>-<page>.png.
    void saveShot()
    {
        const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        TestSupport::saveGrab(window, QString("wizard-%1-%2-%3").arg(test).arg(++shot, 2, 10, QChar('0')).arg(page()));
    }

    // The USB backends discovery runs, in the root: the driver's lists one Argox printer,
    // CUPS's lists none.
    void fakeUsbPrinter(const QString &serial)
    {
        const QByteArray listing = "direct tusb://Argox/OS-2140?serial=" + serial.toUtf8()
                                   + " \"Argox OS-2140 @ Shipping desk\" \"\" \"MFG:Argox;MDL:OS-2140;\" \"\"\n";
        const QString folder = root("/usr/lib/cups/backend/");
        TestSupport::writeFile(folder + "tusb.listing", listing);
        TestSupport::writeFile(folder + "tusb", "#!/bin/sh\ncat " + Shell::quote(folder + "tusb.listing").toUtf8() + "\n",
                               0755);
        TestSupport::writeFile(folder + "usb", "#!/bin/sh\nexit 0\n", 0755);
        UtilityMod::usbBackends() = {folder + "tusb", folder + "usb", 1000};
    }

    // The private cupsd's tusb backend prints into the capture folder named by the URI's
    // serial, while the test runs; the driver's own is linked back afterwards.
    void captureTusbJobs()
    {
        cupsTusb = TestSupport::cupsDir() + "/bin/backend/tusb";
        const QString script = "#!/bin/sh\n"
                               "[ $# -eq 0 ] && exit 0\n"
                               "serial=$(printf '%s' \"$DEVICE_URI\" | sed -n 's/.*[?&]serial=\\([^&]*\\).*/\\1/p')\n"
                               "DEVICE_URI=capture://"
                               + TestSupport::captureDir() + "/$serial exec \"$(dirname \"$0\")/capture\" \"$@\"\n";
        replaceTusb([&](const QString &path) { TestSupport::writeFile(path, script.toUtf8(), 0755); });
    }

    void restoreTusbBackend()
    {
        replaceTusb([](const QString &path) { QFile::link(Paths::resource("Tolvane/Backend/tusb"), path); });
    }

    // Made beside the backend and renamed over it: CUPS never finds the scheme missing.
    void replaceTusb(const std::function<void(const QString &)> &make)
    {
        const QString fresh = cupsTusb + ".new";
        QFile::remove(fresh);
        make(fresh);
        ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(cupsTusb).constData()), 0);
    }

    Window1 *window = nullptr;
    int shot = 0;
    QString cupsTusb;
};

TEST_F(WizardOnCups, FromTheStartPageOverAUsbPrinterToAnInstalledQueue)
{
    fakeUsbPrinter("E2E1");
    captureTusbJobs();
    captureFolder("E2E1");
    openWindow();

    press("startNextBtn");
    ASSERT_EQ(page(), connectionPage);
    choose("connectionPop", "USB Connected Printer");
    press("nextBtn3");
    ASSERT_EQ(page(), printerPage) << messages->texts().join(" | ").toStdString();
    ASSERT_EQ(window->printerPage()->printerPop->count(), 1);
    EXPECT_TRUE(window->printerPage()->printerPop->currentText().endsWith(" - Using Tolvane Backend"));
    press("nextBtn4");
    ASSERT_EQ(page(), modelPage);
    choose("printerModelPop", "OS-2140");
    press("nextBtn5");
    ASSERT_EQ(page(), ribbonPage);
    press("ribbonNoBtn");
    choose("labeltypepop", "See Through Reflective Sensed Labels (very rare)");
    press("backBtn82111");
    choose("ditherpop", "Barcodes & Text");
    press("nextBtn20");
    ASSERT_EQ(page(), namePage);
    // From the device, with the blank USB names keep before "@".
    EXPECT_EQ(window->control<QLineEdit>("EditField3")->text(), "Argox OS-2140 ");
    press("nextBtn7");
    ASSERT_EQ(page(), locationPage);
    EXPECT_EQ(window->control<QLineEdit>("EditField4")->text(), " Shipping desk") << "from the device";
    press("nextBtn8");
    ASSERT_EQ(page(), sizesPage);
    for (int i = 0; i < 2; ++i) {
        window->sizesPage()->sizesPop->setCurrentIndex(0);
        press("sizeAddBtn");
    }
    press("nextBtn9");
    ASSERT_EQ(page(), whatAppPage);
    choose("courierPop1", "Other Application i.e. a word processor");
    press("whatAppNextBtn");
    ASSERT_EQ(page(), installPage);

    const QString queue = UtilityMod::queueNameFor("Argox OS-2140");
    queues << queue;
    whenModal<sizeWin>([](sizeWin *chooser) { chooser->doneBtn->click(); });
    press("addPrinterBtn");
    ASSERT_EQ(page(), installingPage) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(window->installingPage()->checkingInstallLbl1->text(), "Did the test label print?");
    press("didPrintBtn");
    ASSERT_EQ(page(), completePage);
    EXPECT_EQ(window->control<QLabel>("instCompLbl")->text(), "Installation Complete");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() == 383; }, 5000));   // the window grows to the page's height
    saveShot();

    EXPECT_EQ(lpstat({"-v", queue}).trimmed(),
              "device for " + queue + ": tusb://Argox/OS-2140?serial=E2E1&Opt=BXVG");
    EXPECT_EQ(queueAttributes(queue).value("printer-location"), "Shipping desk");
    EXPECT_TRUE(QFile::exists(TestSupport::cupsDir() + "/conf/ppd/" + queue + ".ppd")) << "the queue has our PPD";
    const QString ppd = QString::fromUtf8(TestSupport::readFile(UtilityMod::printerVars.text("PPDLoc")));
    for (const char *pair : {"Connection=USB;", "Model=OS-2140;", "Make=Argox;", "Ribbon=False;", "defEdge=2;",
                             "dithermode=0;", "Name=Argox OS-2140 ;", "Location= Shipping desk;", "extrac=False;",
                             "Backend=tusb://Argox/OS-2140?serial=E2E1;"})
        EXPECT_TRUE(ppd.contains(pair)) << pair;
    const QStringList jobs = jobsOf("E2E1", 1);
    ASSERT_EQ(jobs.size(), 1) << "the test label reaches the printer";
    EXPECT_GT(TestSupport::readFile(jobs.first()).size(), 0);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
}

TEST_F(WizardOnCups, ModelWithNotesButNoLanguagesToTryFinishesWhenTheLabelHadNoText)
{
    // The shipped catalogue plus a model with notes and nothing to try.
    QTemporaryDir dir;
    const QString file = dir.filePath("printersDB");
    ASSERT_TRUE(QFile::copy(UtilityMod::reasourcesLoc() + "/printersDB", file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    {
        SqliteDatabase db(file);
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(db.execute("INSERT INTO printers SELECT * FROM printers WHERE model = 'OS-2140'"));
        ASSERT_TRUE(db.execute("UPDATE printers SET model = 'OS-2140 notes', notes = 'Check the head.', trylang = '' "
                               "WHERE rowid = (SELECT max(rowid) FROM printers)"));
    }
    UtilityMod::setDb(std::make_unique<SqliteDatabase>(file));
    openWindow();

    window->PagePanel3->setCurrentIndex(modelPage);
    choose("printerModelPop", "OS-2140 notes");
    press("nextBtn5");
    ASSERT_EQ(page(), ribbonPage);

    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    UtilityMod::printerVars.set("Name", "Notes Only");
    const QString queue = captureQueue();
    window->PagePanel3->setCurrentIndex(installPage);
    QStringList asked;
    whenModal<answerwin>([&asked](answerwin *sheet) {
        asked << sheet->StaticText1->text();
        sheet->PushButton2->click();
    });
    press("addPrinterBtn");

    EXPECT_EQ(asked, QStringList({"Did the label printed have text on it?"}));
    EXPECT_EQ(messages->texts(), QStringList({"Check the head.", InstallAnswers::supportMessage()}));
    EXPECT_EQ(page(), completePage);
    EXPECT_EQ(UtilityMod::printerVars.text("Language"), "E") << "nothing to switch to";
    EXPECT_EQ(jobsOf(queue, 1).size(), 1);
}

} // namespace
