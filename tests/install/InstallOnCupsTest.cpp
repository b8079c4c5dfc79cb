// The installer against the private cupsd with the fake administrator runner: the
// queues it makes, the update of an existing queue, and the failures it reports.
#include "InstallFixture.h"

#include "admin/DriverMod.h"
#include "platform/Paths.h"
#include "settings/EntryRules.h"

#include <QFile>
#include <QTemporaryDir>

#include "ScopedEnv.h"

namespace {

using UtilityMod::Installprinter;
using UtilityMod::printerVars;

// Every test starts with one 2 x 1 inch size, so the PPD the installer writes always has a size in
// it.
class InstallOnCups : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    }

    // CUPS takes a device URI only when its backend is there; the private cupsd has no
    // tusb, so the driver's own is linked in (and left for later tests).
    static void linkTusbBackend()
    {
        // Made only when the link is not there yet, so later tests and later runs reuse the one
        // link.
        const QString link = TestSupport::cupsDir() + "/bin/backend/tusb";
        if (!QFileInfo(link).isSymLink())
            QFile::link(Paths::resource("Tolvane/Backend/tusb"), link);
    }

    // Writes the PPD and installs under `code`, which the tests use as 1 USB, 2 LPR/LPD, 3 IPP and
    // 4 RAW; the queue and "ZEBRA" are listed first, so TearDown deletes them even when the
    // install fails.
    QString install(const QString &name, qint32 code)
    {
        printerVars.set("Name", name);
        queues << UtilityMod::queueNameFor(name) << "ZEBRA";
        EXPECT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        EXPECT_TRUE(Installprinter(code, false)) << messages->texts().join(" | ").toStdString();
        // The queue name is the printer name without blanks or brackets: "Tv Dock 3 (USB)" gives
        // "TvDock3USB".
        return UtilityMod::queueNameFor(name);
    }
};

TEST_F(InstallOnCups, UsbPrinterOnTheTusbBackend)
{
    linkTusbBackend();
    setTexts({{"Connection", "USB"},
              {"Address", "Zebra GK420d"},
              {"Location", " Bay 2 "},
              {"Backend", "tusb://Zebra/GK420d?serial=42"},
              {"slowdown", "20"},
              {"bufsize", "512"}});
    printerVars.set("checkOutOfPaper", true);
    const QString queue = install("Tv Dock 3 (USB)", 1);
    ASSERT_EQ(queue, "TvDock3USB");

    // The device URI is the given backend with query parameters taken from the settings added; the
    // location arrives trimmed as "Bay 2", and the queue is left unshared, accepting jobs and
    // idle.
    EXPECT_EQ(lpstat({"-v", queue}).trimmed(),
              "device for TvDock3USB: tusb://Zebra/GK420d?serial=42&Opt=BXVG&Buf=20&Chu=512&DSp=1");
    const auto attributes = queueAttributes(queue);
    EXPECT_EQ(attributes.value("printer-info"), "Tv Dock 3 (USB)");
    EXPECT_EQ(attributes.value("printer-location"), "Bay 2");
    EXPECT_EQ(attributes.value("printer-is-shared"), "false");
    EXPECT_EQ(attributes.value("printer-is-accepting-jobs"), "true");
    EXPECT_EQ(attributes.value("printer-state"), "idle");
    // The PPD is installed into the cupsd's ppd folder under the queue's name.
    EXPECT_TRUE(QFile::exists(TestSupport::cupsDir() + "/conf/ppd/" + queue + ".ppd"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
}

// A blank queue name is not kept in the URI: " " for LPD gives "/Printer_0", "" for IPP gives
// "/631", and RAW leaves the URI path empty whatever the queue name.
TEST_F(InstallOnCups, NetworkPrinters)
{
    const struct {
        qint32 code;
        const char *connection;
        const char *queueName;
        const char *uri;
    } cases[] = {
        {2, "TCP-IP LPR/LPD", " ", "lpd://192.0.2.10/Printer_0"},
        {3, "TCP-IP IPP", "", "ipp://192.0.2.10/631"},
        {4, "TCP-IP RAW (Jet Direct)", "9100", "socket://192.0.2.10/"},
    };
    for (const auto &c : cases) {
        setTexts({{"Connection", c.connection}, {"Address", "192.0.2.10"}, {"QueueName", c.queueName},
                  {"Location", ""}});
        // A distinct name for each case, so every pass makes a queue of its own.
        const QString queue = install(QString("Tv Net %1").arg(c.code), c.code);
        EXPECT_EQ(lpstat({"-v", queue}).trimmed(), "device for " + queue + ": " + c.uri);
        const auto attributes = queueAttributes(queue);
        EXPECT_EQ(attributes.value("printer-info"), QString("Tv Net %1").arg(c.code));
        // An empty location is stored and sent to CUPS as the text "Location".
        EXPECT_EQ(attributes.value("printer-location"), "Location");
    }
}

// The second install adds a 4 x 6 inch size: at 72 points an inch that is 288 x 432, which shows
// in the rewritten PPD as "w288h432".
TEST_F(InstallOnCups, InstallingAgainUpdatesTheQueue)
{
    setTexts({{"Connection", "USB"}, {"Address", "Capture"}, {"Location", "Bench"}});
    printerVars.set("Backend", "capture://" + TestSupport::captureDir());
    const QString queue = install("Tv Again", 1);
    const QString ppd = TestSupport::cupsDir() + "/conf/ppd/" + queue + ".ppd";
    EXPECT_FALSE(QString::fromUtf8(TestSupport::readFile(ppd)).contains("w288h432"));

    printerVars.set("Location", "Dispatch");
    addSize("Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6);
    install("Tv Again", 1);

    EXPECT_EQ(queueAttributes(queue).value("printer-location"), "Dispatch");
    EXPECT_TRUE(QString::fromUtf8(TestSupport::readFile(ppd)).contains("w288h432"));
    // The trailing blank keeps longer names that start with TvAgain out of the count; exactly one
    // means the queue was updated, not added again.
    EXPECT_EQ(lpstat({"-p"}).count("printer TvAgain "), 1);
}

// A raw queue (SalesForce: no PPD) draws CUPS's deprecation warning, which is no failure.
TEST_F(InstallOnCups, DeprecationWarningsAreNoFailure)
{
    setTexts({{"Connection", "USB"}, {"Address", "Capture"}});
    printerVars.set("Backend", "capture://" + TestSupport::captureDir());
    printerVars.set("SalesForce", true);
    const QString queue = install("Tv Raw", 1);
    // An exit code of 0 from lpstat -p means the queue is there.
    EXPECT_TRUE(TestSupport::cups("lpstat", {"-p", queue}).exitCode == 0);
}

// lpadmin's errors reach the user, and no test label follows.
TEST_F(InstallOnCups, LpadminFailuresAreShownWithWhatCupsSaid)
{
    const struct {
        const char *name;
        const char *backend;
        const char *ppd;   // nullptr: the generated one
        const char *said;
    } cases[] = {
        {"Tv Bad Scheme", "nope://printer", nullptr, "Bad device-uri scheme"},
        {"Tv No PPD", "capture:///tmp", "/nonexistent/TvNoPPD.PPD", "Unable to open PPD"},
        {"Tv\x01Control", "capture:///tmp", nullptr, "Printer name can only contain printable characters"},
    };
    for (const auto &c : cases) {
        // A fresh message log for each case, so the count of one below covers only this case's
        // install.
        messages.emplace();
        setTexts({{"Connection", "USB"}, {"Address", "Anything"}, {"Backend", c.backend}});
        // The PPD writer refuses a control character in any setting: the PPD is written
        // under a plain name first, so lpadmin still gets to see the hostile one.
        printerVars.set("Name", "Tv Generated");
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        printerVars.set("Name", c.name);
        // Listed for deletion in case a case installs after all.
        queues << UtilityMod::queueNameFor(c.name);
        if (c.ppd)
            printerVars.set("PPDLoc", c.ppd);
        EXPECT_FALSE(Installprinter(1, true)) << c.name;

        ASSERT_EQ(messages->texts().size(), 1) << c.name;
        const QString text = messages->texts().first();
        EXPECT_TRUE(text.startsWith("The printer could not be installed")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
        // A nonzero exit from lpstat -p means no queue was left behind.
        EXPECT_NE(TestSupport::cups("lpstat", {"-p", UtilityMod::queueNameFor(c.name)}).exitCode, 0) << c.name;
        // A failed install leaves no picTmp files in the support folder.
        EXPECT_TRUE(QDir(supportFolder()).entryList({"picTmp*"}, QDir::Files).isEmpty());
    }
}

// A runner that answers nothing and does nothing: the queue is looked up, not assumed.
TEST_F(InstallOnCups, AnLpadminThatSaysNothingIsCheckedByLookingTheQueueUp)
{
    setTexts({{"Connection", "USB"}, {"Address", "Capture"}, {"Location", ""}});
    printerVars.set("Backend", "capture://" + TestSupport::captureDir());
    printerVars.set("Name", "Tv Silent");
    queues << "TvSilent";
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    QTemporaryDir dir;
    const QString silent = dir.filePath("silent-runner");
    TestSupport::writeFile(silent, "#!/bin/sh\ncat > /dev/null\n", 0755);
    // The runner reads its input and exits with no output and no error; the installer has to look
    // the queue up to find it missing, and the message then names "TvSilent".
    TestSupport::ScopedEnv runner("TOLVANE_ADMIN_RUNNER", silent.toLocal8Bit());

    EXPECT_FALSE(Installprinter(1, true));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().first().startsWith("The printer could not be installed, please check your settings "
                                                     "and try again.\n\n"))
        << messages->texts().first().toStdString();
    EXPECT_TRUE(messages->texts().first().contains("TvSilent")) << messages->texts().first().toStdString();
}

TEST_F(InstallOnCups, RefusedCredentialsInstallNothing)
{
    setTexts({{"Connection", "USB"}, {"Address", "Capture"}, {"Location", ""}});
    printerVars.set("Backend", "capture://" + TestSupport::captureDir());
    printerVars.set("Name", "Tv Refused");
    queues << "TvRefused";
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    // The fixture credentials no longer match, so the administrator runner refuses.
    App::instance()->userPass = QStringLiteral("not the password");

    EXPECT_FALSE(Installprinter(1, true));

    // Code 99 comes with the credentials text, and the test expects this as the only message.
    EXPECT_EQ(messages->texts(),
              QStringList{"An error occurred please check your settings and try again Code: 99 \n\n"
                          "The administrator user name or password was incorrect."});
    EXPECT_NE(TestSupport::cups("lpstat", {"-p", "TvRefused"}).exitCode, 0);
    // The record keeps what the installer stored before running.
    EXPECT_EQ(printerVars.text("Location"), "Location");
}

} // namespace

// What the network form accepts installs: blanks round the address are dropped, and what
// a URI path cannot hold as it stands is percent-encoded.
TEST_F(InstallOnCups, WhatTheNetworkFormAcceptsInstalls)
{
    // Blanks round the address are dropped; "%" becomes %25, the UTF-8 bytes of the u-umlaut
    // become %C3%BC and "<" and ">" become %3C and %3E, while "/" in the queue, a port and IPv6
    // brackets stay as given.
    const struct {
        qint32 code;
        const char *connection;
        const char *address;
        const char *queue;
        const char *uri;
    } cases[] = {
        {4, "TCP-IP RAW (Jet Direct)", " 127.0.0.1:9100 ", "9100", "socket://127.0.0.1:9100/"},
        {3, "TCP-IP IPP", "192.0.2.10", "ipp/print", "ipp://192.0.2.10/ipp/print"},
        {3, "TCP-IP IPP", "192.0.2.10:631", "50%off", "ipp://192.0.2.10:631/50%25off"},
        {2, "TCP-IP LPR/LPD", " printer.example ", "Dr\u00fccker", "lpd://printer.example/Dr%C3%BCcker"},
        {3, "TCP-IP IPP", "[2001:db8::1]:631", "printers/a<b>", "ipp://[2001:db8::1]:631/printers/a%3Cb%3E"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        const QString queueName = QString::fromUtf8(c.queue);
        // Each case first passes the form's own check with an empty problem text, so only input
        // the form accepts is installed.
        ASSERT_EQ(NetworkFormRule::problem(address, false, queueName), "") << c.address << " " << c.queue;
        setTexts({{"Connection", c.connection}, {"Address", c.address}, {"QueueName", c.queue}, {"Location", ""}});
        // ++n names the printers "Tv Form 1" to "Tv Form 5", one queue for each case.
        const QString queue = install(QString("Tv Form %1").arg(++n), c.code);
        EXPECT_EQ(lpstat({"-v", queue}).trimmed(), "device for " + queue + ": " + c.uri) << c.address;
    }
}
