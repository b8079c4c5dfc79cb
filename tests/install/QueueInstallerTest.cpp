// The installer's lpadmin line: the queue name rule, the device URI with the tusb
// options, the forms per connection code, what it stores in the record, and values
// that must stay values however hostile they are.
#include "../settings/SettingsFixture.h"

#include "install/QueueInstaller.h"
#include "settings/EntryRules.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using UtilityMod::buildQueueInstall;
using UtilityMod::printerVars;

// Each test starts from one record: a display name full of punctuation, a tusb backend, and a PPD
// path with parentheses, an ampersand and a bang. The loops call SetUp again between cases because
// buildQueueInstall writes back into printerVars.
class QueueInstaller : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        setTexts({{"Name", "Dock 3 - Labels (A&B)!"},
                  {"Address", "Zebra GK420d"},
                  {"Location", "Shipping"},
                  {"Backend", "tusb://Zebra/GK420d?serial=42"},
                  {"PPDLoc", "/Library/Printers/Tolvane/PPDS/Dock3Labels(A&B)!.PPD"},
                  {"QueueName", ""}});
    }
};

// queueNameFor drops spaces and the listed punctuation but keeps letters, digits, accented
// letters, underscore, hash and at. "Dock 3 - Labels (A&B)!" loses its spaces, dash, parentheses,
// ampersand and bang, leaving "Dock3LabelsAB". A name made only of dropped characters gives an
// empty queue name.
TEST_F(QueueInstaller, QueueNameRule)
{
    const struct {
        const char *name;
        const char *queue;
    } cases[] = {
        {"Dock 3 - Labels (A&B)!", "Dock3LabelsAB"},
        {"  Front Desk  ", "FrontDesk"},
        {"a.b(c)d'e?f*g[h]i/j\\k=l+m<n>o:p;q,r|s!t", "abcdefghijklmnopqrst"},
        {"Étiquette_1#2@3", "Étiquette_1#2@3"},
        {" -&.()'?*[]/\\=+<>:;,|!", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilityMod::queueNameFor(QString::fromUtf8(c.name)), QString::fromUtf8(c.queue)) << c.name;
}

// connectionCode ignores case. Any text it does not recognise, including an empty string or an
// unknown name, gives 1, the same code as USB.
TEST_F(QueueInstaller, ConnectionCodes)
{
    const struct {
        const char *connection;
        qint32 code;
    } cases[] = {
        {"USB", 1}, {"usb", 1}, {"Bonjour", 5}, {"TCP-IP LPR/LPD", 2}, {"tcp-ip ipp", 3},
        {"TCP-IP RAW (Jet Direct)", 4}, {"Brevan Printer", 1}, {"", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilityMod::connectionCode(QString::fromLatin1(c.connection)), c.code) << c.connection;
}

// The line per connection code, with and without SalesForce and UPS.
TEST_F(QueueInstaller, CommandPerConnectionCode)
{
    // The PPD path goes into the command inside single quotes, exactly as stored, parentheses,
    // ampersand and bang included.
    const QString ppd = "'/Library/Printers/Tolvane/PPDS/Dock3Labels(A&B)!.PPD'";
    // Codes 1 and 5 put -v first, with two spaces before -L. Codes 2 to 4 put -D first and -v
    // last, with an lpd, ipp or socket URI built from Address. SalesForce drops -P. With
    // SalesForce, codes 2, 4 and 5 use the queue 'ZEBRA', while code 1 keeps Dock3LabelsAB and
    // shows it as the -D name. UPS replaces both names with UPSThermalPrinter, except that
    // SalesForce on code 4 keeps 'ZEBRA' as the queue.
    const struct {
        qint32 code;
        bool salesForce;
        bool ups;
        QString command;
        const char *testQueue;
    } cases[] = {
        {1, false, false,
         "lpadmin -p 'Dock3LabelsAB' -v 'tusb://Zebra/GK420d?serial=42&Opt=BXVG'  -L 'Shipping' -P " + ppd
             + " -D 'Dock 3 - Labels (A&B)!' -o printer-is-shared=false -E",
         "Dock3LabelsAB"},
        {1, true, false,
         "lpadmin -p 'Dock3LabelsAB' -v 'tusb://Zebra/GK420d?serial=42&Opt=BXVG'  -L 'Shipping'"
         " -D 'Dock3LabelsAB' -o printer-is-shared=false -E",
         "Dock3LabelsAB"},
        {1, false, true,
         "lpadmin -p 'UPSThermalPrinter' -v 'tusb://Zebra/GK420d?serial=42&Opt=BXVG'  -L 'Shipping' -P " + ppd
             + " -D 'UPSThermalPrinter' -o printer-is-shared=false -E",
         "UPSThermalPrinter"},
        {5, false, false,
         "lpadmin -p 'Dock3LabelsAB' -v 'tusb://Zebra/GK420d?serial=42&Opt=BXVG'  -L 'Shipping' -P " + ppd
             + " -D 'Dock 3 - Labels (A&B)!' -o printer-is-shared=false -E",
         "Dock3LabelsAB"},
        {5, true, false,
         "lpadmin -p 'ZEBRA' -v 'tusb://Zebra/GK420d?serial=42&Opt=BXVG'  -L 'Shipping'"
         " -D 'ZEBRA' -o printer-is-shared=false -E",
         "ZEBRA"},
        {2, false, false,
         "lpadmin -p 'Dock3LabelsAB' -D 'Dock 3 - Labels (A&B)!' -L 'Shipping' -P " + ppd
             + " -E -v 'lpd://Zebra GK420d/Printer_0'",
         "Dock3LabelsAB"},
        {2, true, false,
         "lpadmin -p 'ZEBRA' -D 'Dock 3 - Labels (A&B)!' -L 'Shipping' -E -v 'lpd://Zebra GK420d/Printer_0'",
         "ZEBRA"},
        {3, false, true,
         "lpadmin -p 'UPSThermalPrinter' -D 'UPSThermalPrinter' -L 'Shipping' -P " + ppd
             + " -E -v 'ipp://Zebra GK420d/631'",
         "UPSThermalPrinter"},
        {4, false, false,
         "lpadmin -p 'Dock3LabelsAB' -D 'Dock 3 - Labels (A&B)!' -L 'Shipping' -P " + ppd
             + " -E -v 'socket://Zebra GK420d/'",
         "Dock3LabelsAB"},
        {4, true, true,
         "lpadmin -p 'ZEBRA' -D 'UPSThermalPrinter' -L 'Shipping' -E -v 'socket://Zebra GK420d/'", "ZEBRA"},
    };
    for (const auto &c : cases) {
        // SetUp runs again here because a UPS case overwrites Name in the record, and that would
        // leak into the next case.
        SetUp();
        printerVars.set("SalesForce", c.salesForce);
        printerVars.set("UPS", c.ups);
        const auto plan = buildQueueInstall(printerVars, c.code);
        EXPECT_EQ(plan.command, c.command) << "code " << c.code << " SalesForce " << c.salesForce << " UPS " << c.ups;
        EXPECT_EQ(plan.queueName, c.testQueue) << "code " << c.code;
        EXPECT_TRUE(plan.refusal.isEmpty());
        // UPS writes its fixed name back into the record's Name, not only into the command.
        if (c.ups) {
            EXPECT_EQ(printerVars.text("Name"), "UPSThermalPrinter");
        }
    }
}

// Options are joined with & even when the URI has no query, and only onto a backend starting with
// tusb in any case; the dnssd row stays unchanged with every option set. In row 1, Opt=BXVG is
// always added, slowdown 20 gives Buf=20, an empty bufsize adds nothing, and checkOutOfPaper true
// gives DSp=1. Row 2 turns bufsize 512 into Chu=512, and a slowdown of " 7 " is passed on
// untrimmed.
TEST_F(QueueInstaller, TusbOptionsGoOnlyOnTusbUris)
{
    const struct {
        const char *backend;
        const char *slowdown;    // nullptr: key absent
        const char *bufsize;
        std::optional<bool> outOfPaper;
        const char *uri;
    } cases[] = {
        {"tusb://P?serial=1", "20", "", true, "tusb://P?serial=1&Opt=BXVG&Buf=20&DSp=1"},
        {"TUSB://P", "5", "512", false, "TUSB://P&Opt=BXVG&Buf=5&Chu=512"},
        {"tusb://P", nullptr, nullptr, std::nullopt, "tusb://P&Opt=BXVG"},
        {"tusb://P", " 7 ", nullptr, std::nullopt, "tusb://P&Opt=BXVG&Buf= 7 "},
        {"dnssd://P._pdl-datastream._tcp.local/", "20", "512", true, "dnssd://P._pdl-datastream._tcp.local/"},
    };
    for (const auto &c : cases) {
        SetUp();
        printerVars.set("Backend", c.backend);
        // A null value removes the key instead of setting it empty. Row 3 shows that absent keys
        // add nothing, just as the empty bufsize in row 1 does.
        for (const auto &[key, value] : {std::pair{"slowdown", c.slowdown}, std::pair{"bufsize", c.bufsize}}) {
            if (value)
                printerVars.set(key, value);
            else
                printerVars.remove(key);
        }
        if (c.outOfPaper)
            printerVars.set("checkOutOfPaper", *c.outOfPaper);
        else
            printerVars.remove("checkOutOfPaper");
        EXPECT_EQ(buildQueueInstall(printerVars, 1).deviceUri, c.uri) << c.backend;
    }
}

TEST_F(QueueInstaller, RecordChangesAndDefaults)
{
    // A blank location becomes "Location" once the names are prepared.
    printerVars.set("Location", "   ");
    // Building the command also changes the record: the blank location is stored as "Location",
    // and that is the value the command carries.
    auto plan = buildQueueInstall(printerVars, 1);
    EXPECT_EQ(printerVars.text("Location"), "Location");
    EXPECT_TRUE(plan.command.contains("  -L 'Location' "));

    // The network codes store their remote-part defaults; a raw socket URI has no port.
    const struct {
        // A blank lpd queue name is stored as Printer_0, an empty ipp one as 631 and an empty
        // socket one as 9100. On a socket, "abc" is stored as empty and "9101" is kept, yet the
        // socket URI always ends at the slash.
        qint32 code;
        const char *queueName;
        const char *stored;
        const char *uriEnd;
    } cases[] = {
        {2, " ", "Printer_0", "lpd://Zebra GK420d/Printer_0'"},
        {2, "labels", "labels", "lpd://Zebra GK420d/labels'"},
        {3, "", "631", "ipp://Zebra GK420d/631'"},
        {4, "", "9100", "socket://Zebra GK420d/'"},
        {4, "abc", "", "socket://Zebra GK420d/'"},
        {4, "9101", "9101", "socket://Zebra GK420d/'"},
    };
    for (const auto &c : cases) {
        SetUp();
        printerVars.set("QueueName", c.queueName);
        plan = buildQueueInstall(printerVars, c.code);
        EXPECT_EQ(printerVars.text("QueueName"), c.stored) << c.code << " " << c.queueName;
        EXPECT_TRUE(plan.command.endsWith(c.uriEnd)) << plan.command.toStdString();
    }
}

TEST_F(QueueInstaller, LocalPort)
{
    for (const char *address : {"", "Zebra"}) {
        SetUp();
        printerVars.set("Address", address);
        printerVars.set("Backend", "Port");
        printerVars.set("Location", "");
        const auto plan = buildQueueInstall(printerVars, 1);
        EXPECT_EQ(plan.deviceUri, "socket://localhost:6631");
        EXPECT_EQ(plan.queueName, "Dock3LabelsAB");
        EXPECT_EQ(plan.displayName, "Dock 3 - Labels (A&B)!");
        // Without an address the location default does not apply.
        EXPECT_EQ(printerVars.text("Location"), *address ? "Location" : "") << address;
    }
}

// Nothing runs without a usable queue name.
TEST_F(QueueInstaller, RefusedNames)
{
    // A blank name, a name made only of dropped characters, or an empty Address each give their
    // own refusal and an empty command. The record is checked for changes only in the blank-name
    // cases.
    const struct {
        const char *name;
        const char *address;
        const char *refusal;
    } cases[] = {
        {"   ", "Zebra", "You need to enter a printer name"},
        {"", "Zebra", "You need to enter a printer name"},
        {" -&.()!", "Zebra", "The printer name must contain a letter or a digit, please enter another name"},
        {"Front Desk", "", "No printer has been selected, please go back and select your printer"},
    };
    for (const auto &c : cases) {
        SetUp();
        printerVars.set("Name", c.name);
        printerVars.set("Address", c.address);
        const SettingsRecord before = printerVars;
        const auto plan = buildQueueInstall(printerVars, 1);
        EXPECT_EQ(plan.refusal, c.refusal) << c.name;
        EXPECT_TRUE(plan.command.isEmpty()) << c.name;
        if (QString::fromLatin1(c.name).trimmed().isEmpty()) {
            EXPECT_EQ(printerVars, before) << "a blank name changes nothing";
        }
    }

    // The refusal reaches the user and no command runs.
    SetUp();
    printerVars.set("Name", "!!!");
    // "!!!" strips to an empty queue name, so Installprinter returns false and shows the refusal
    // as its only message.
    EXPECT_FALSE(UtilityMod::Installprinter(1, true));
    EXPECT_EQ(messages->texts(),
              QStringList{"The printer name must contain a letter or a digit, please enter another name"});
}

// lpadminErrors drops the two deprecation lines and keeps each other line as one entry, without
// its newline; empty output gives no errors.
TEST_F(QueueInstaller, LpadminErrorsLeaveOutTheDeprecationWarnings)
{
    const QString drivers = "lpadmin: Printer drivers are deprecated and will stop working in a future version of CUPS.";
    const QString raw = "lpadmin: Raw queues are deprecated and will stop working in a future version of CUPS.";
    const struct {
        QString output;
        QStringList errors;
    } cases[] = {
        {"", {}},
        {drivers + "\n", {}},
        {raw + "\n" + drivers, {}},
        {drivers + "\nlpadmin: Bad device-uri scheme \"nope\".\n", {"lpadmin: Bad device-uri scheme \"nope\"."}},
        {"lpadmin: Unable to open PPD \"/x.PPD\": Unable to open PPD file on line 0.\n",
         {"lpadmin: Unable to open PPD \"/x.PPD\": Unable to open PPD file on line 0."}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilityMod::lpadminErrors(c.output), c.errors) << c.output.toStdString();
}

// Hostile names, locations, addresses, URIs and paths stay single arguments: a stand-in
// lpadmin records what it was given, argument by argument, and the marker file never
// appears. The marker's path holds no blank, so the payload's commands would reach it,
// as the raw control run shows.
TEST_F(QueueInstaller, HostileValuesStayArguments)
{
    const TestSupport::ShellPayload payload;
    // ready() confirms that the payload really writes the marker when pasted unquoted, so a
    // missing marker later means the quoting held and not that the payload failed.
    ASSERT_TRUE(payload.ready()) << "the payload must run when pasted unquoted";
    payload.standIn("lpadmin");
    const QString &attack = payload.text;
    const QString &marker = payload.marker;

    // All five connection codes are tried, since codes 1 and 5 build the command in a different
    // order from codes 2 to 4.
    for (qint32 code = 1; code <= 5; ++code) {
        SetUp();
        setTexts({{"Name", qPrintable("N " + attack)},
                  {"Location", qPrintable("L " + attack)},
                  {"Address", qPrintable("A " + attack)},
                  {"QueueName", qPrintable("Q " + attack)},
                  {"Backend", qPrintable("tusb://B " + attack)},
                  {"slowdown", qPrintable(attack)},
                  {"PPDLoc", qPrintable("/P " + attack + ".PPD")}});
        const auto plan = buildQueueInstall(printerVars, code);
        ASSERT_FALSE(plan.command.isEmpty()) << code;

        QProcess check;
        // sh -n parses the command without running it, so exit code 0 shows its quotes balance
        // even with the payload inside every value.
        check.start("/bin/sh", {"-n", "-c", plan.command});
        ASSERT_TRUE(check.waitForFinished());
        EXPECT_EQ(check.exitCode(), 0) << "code " << code << ": " << plan.command.toStdString();

        // run returns the arguments lpadmin received, one entry each, so any value split by the
        // shell would show up as extra entries.
        const QStringList args = payload.run(plan.command);
        EXPECT_FALSE(QFile::exists(marker)) << "code " << code << " ran a command: " << plan.command.toStdString();
        const QString name = printerVars.text("Name").trimmed();
        const QString location = printerVars.text("Location").trimmed();
        const QString ppd = "/P " + attack + ".PPD";
        QStringList expected;
        // Values are compared as the record holds them after building. Name and Location are
        // trimmed, and the URI for codes 2 and 3 takes QueueRule::uriPath of the stored QueueName.
        // The tusb URI is taken from the plan, so only its staying one argument is checked.
        if (code == 1 || code == 5) {
            expected = {"-p", plan.queueName, "-v", plan.deviceUri, "-L", location, "-P", ppd,
                        "-D", plan.displayName, "-o", "printer-is-shared=false", "-E"};
        } else {
            const QString uri = (code == 2 ? "lpd://" : code == 3 ? "ipp://" : "socket://")
                                + printerVars.text("Address") + "/"
                                + (code == 4 ? QString() : QueueRule::uriPath(printerVars.text("QueueName")));
            expected = {"-p", plan.queueName, "-D", name, "-L", location, "-P", ppd, "-E", "-v", uri};
        }
        EXPECT_EQ(args, expected) << "code " << code;
    }
}

} // namespace
