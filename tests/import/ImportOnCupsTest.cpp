// A settings export imported on the real main window and installed on the private cupsd:
// fake USB and dnssd backends, the fake administrator runner.
#include "ImportFixture.h"

#include "app/Window1.h"
#include "install/sizeWin.h"
#include "widgets/LumoCocoaAnimation.h"
#include "port/WizardFlow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <cstdio>

namespace {

class ImportOnCups : public ImportFixture
{
protected:
    void TearDown() override
    {
        delete Window1::existing();
        if (!tusbBackend.isEmpty()) {
            QFile::remove(tusbBackend);
            if (!tusbWas.isEmpty())
                QFile::link(tusbWas, tusbBackend);
        }
        ImportFixture::TearDown();
    }

    // The private cupsd's tusb backend hands this test's jobs to the capture backend, into
    // the queue's capture folder; whatever stood there comes back afterwards.
    void printTusbJobsInto(const QString &queue)
    {
        tusbBackend = TestSupport::cupsDir() + "/bin/backend/tusb";
        tusbWas = QFileInfo(tusbBackend).symLinkTarget();
        const QString script = "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nDEVICE_URI=" + Shell::quote("capture://" + captureFolder(queue))
                               + " exec \"$(dirname \"$0\")/capture\" \"$@\"\n";
        const QString fresh = tusbBackend + ".import";
        TestSupport::writeFile(fresh, script.toUtf8(), 0755);
        // Renamed over the old one: the scheduler never finds the scheme missing.
        ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(tusbBackend).constData()), 0);
    }

    void openMainWindow()
    {
        main = Window1::instance();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        // The model page reads the catalogue once the window shows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !UtilityMod::printerModels.isEmpty(); }));
        main->selectTab(MainWindowPort::kMaintenanceTab);
    }

    // Reads the export as the Import action does and shows the window as its sheet;
    // `drive` runs inside the sheet's modal loop. Returns once the sheet has closed.
    void importAndRun(const QString &text, const std::function<void(printerSelWindow *)> &drive)
    {
        UtilityMod::SetPrintSetDefaults();
        ASSERT_EQ(QueueSettingsReader::getprinteroptions(QString(), text, true), 0);
        bool driven = false;
        QTimer::singleShot(0, [&] {
            window = printerSelWindow::existing();
            ASSERT_NE(window, nullptr);
            drive(window);
            driven = true;
        });
        EXPECT_TRUE(printerSelWindow::showImport(main));
        EXPECT_TRUE(driven);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printerSelWindow::existing() == nullptr; }));
        window = nullptr;
    }

    static QString ppdText() { return QString::fromUtf8(TestSupport::readFile(var("PPDLoc"))); }

    Window1 *main = nullptr;
    QString tusbBackend;
    QString tusbWas;
};

TEST_F(ImportOnCups, AnExportBecomesAQueueOnAUsbDevice)
{
    fakeUsb("direct tusb://Argox/OS-2140?serial=IMP1 \"Argox OS-2140\" \"\" \"MFG:Argox;MDL:OS-2140;\" \"\"\n");
    openMainWindow();
    // A wizard run left the model page on another model.
    main->control<QComboBox>("printerModelPop")->setCurrentIndex(0);
    const QString text = exportText({{"defHeat", "12"}, {"defSpeed", "3"}},
                                    {"Shipping 4 x 6!-!4!-!6", "Small 2 x 1!-!2!-!1"});
    const QString queue = UtilityMod::queueNameFor("Imported Argox");
    queues << queue;
    printTusbJobsInto(queue);
    whenModal<sizeWin>([](sizeWin *chooser) { chooser->doneBtn->click(); });

    importAndRun(text, [this](printerSelWindow *w) {
        slideWith(w->nextBtn);
        ASSERT_EQ(w->printerPop->count(), 1) << messages->texts().join(" | ").toStdString();
        slideWith(w->nextBtn1);
        w->TextField3->setText("Imported Argox");
        slideWith(w->nextBtn2);
        w->addPrinterBtn->click();
    });

    EXPECT_EQ(main->wizardPage(), WizardFlow::installingPage) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(main->shownTab(), MainWindowPort::kInstallTab);
    EXPECT_EQ(main->control<QComboBox>("printerModelPop")->currentText(), "OS-2140");
    EXPECT_EQ(TestSupport::cups("lpstat", {"-p", queue}).exitCode, 0) << "the queue exists";
    EXPECT_EQ(lpstat({"-v", queue}).trimmed(),
              "device for " + queue + ": tusb://Argox/OS-2140?serial=IMP1&Opt=BXVG");
    EXPECT_TRUE(QFile::exists(TestSupport::cupsDir() + "/conf/ppd/" + queue + ".ppd"));
    const QString ppd = ppdText();
    for (const char *pair : {"Name=Imported Argox;", "Connection=USB;", "Model=OS-2140;", "defHeat=12;",
                             "defSpeed=3;", "defEdge=2;", "Location=Back office;", "isShared=False;",
                             "Backend=tusb://Argox/OS-2140?serial=IMP1;"})
        EXPECT_TRUE(ppd.contains(pair)) << pair;
    // The imported sizes: 4 x 6 and 2 x 1 inches, in points.
    EXPECT_TRUE(ppd.contains("w288h432")) << "Shipping 4 x 6";
    EXPECT_TRUE(ppd.contains("w144h72")) << "Small 2 x 1";
    EXPECT_EQ(jobsOf(queue, 1).size(), 1) << "the test label reaches the printer";
}

TEST_F(ImportOnCups, ABonjourRowInstallsOnItsOwnUri)
{
    const QString uri = "dnssd://Lab%20Printer%20%40%20mac._pdl-datastream._tcp.local/";
    fakeDnssd("network " + uri.toUtf8() + " \"Zebra ZPL\" \"Lab Printer @ mac\" \"MFG:Zebra;\" \"\"\n");
    openMainWindow();
    const QString queue = UtilityMod::queueNameFor("Lab Printer @ mac");
    queues << queue;

    importAndRun(exportText({{"isShared", "False"}}, {"Shipping 4 x 6!-!4!-!6"}), [this](printerSelWindow *w) {
        w->connectionPop->setCurrentText("Bonjour Shared Printer");
        slideWith(w->nextBtn);
        slideWith(w->nextBtn1);
        slideWith(w->nextBtn2);
        w->addPrinterBtn->click();
    });

    EXPECT_EQ(var("Backend"), uri);
    EXPECT_EQ(var("QueueName"), "LabPrinter");
    EXPECT_TRUE(UtilityMod::printerVars.flag("isShared"));
    EXPECT_EQ(main->wizardPage(), WizardFlow::installingPage) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(lpstat({"-v", queue}).trimmed(), "device for " + queue + ": " + uri);
    EXPECT_TRUE(ppdText().contains("Connection=Bonjour;"));
}

} // namespace
