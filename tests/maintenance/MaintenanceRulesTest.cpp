// The Maintenance tab's plain rules: the description in lpoptions output, the language
// tables, the raw commands as bytes, the queue a test prints on, the debug numbers, the
// lpq reader on replies CUPS wrote, the status a scheduler state shows as, and the
// settings file's text.
#include "../settings/SettingsFixture.h"

#include "admin/MainMod.h"
#include "install/QueueInstaller.h"
#include "maintenance/MaintenanceRules.h"
#include "maintenance/QueueStatus.h"
#include "maintenance/SettingsExport.h"
#include "settings/EntryRules.h"

namespace {

using namespace Maintenance;

// These cases show that printerInfo takes the value of printer-info from one lpoptions line. A
// quoted value may itself hold quotes and runs until the next key or the end of the line. An
// unquoted value ends at a space and loses any quote inside it. Error text and empty output both
// give an empty description.
TEST(MaintenanceRules, PrinterInfoFromLpoptions)
{
    const struct {
        const char *output;
        const char *description;
    } cases[] = {
        {"copies=1 printer-info='Shipping Desk' printer-is-shared=false", "Shipping Desk"},
        {"copies=1 printer-info=Labels printer-is-shared=false", "Labels"},
        {"copies=1 printer-info='' printer-is-shared=false", ""},
        {"printer-info='Bob's \"Desk\"' printer-is-accepting-jobs=true printer-is-shared=true", "Bob's \"Desk\""},
        {"printer-info='It's it' printer-location", "It's it"},
        {"copies=1 printer-info='$(touch Y)' printer-is-shared=true", "$(touch Y)"},
        {"copies=1 printer-info='At the end'", "At the end"},
        {"copies=1 printer-info=Lab'els x", "Labels"},
        {"lpoptions: Unknown printer or class.", ""},
        {"", ""},
    };
    // Shell-like text such as "$(touch Y)" comes back as plain text.
    for (const auto &c : cases)
        EXPECT_EQ(printerInfo(QString::fromUtf8(c.output)), QString::fromUtf8(c.description)) << c.output;
}

TEST(MaintenanceRules, CupsQueueNames)
{
    // Letters, digits, dots, underscores and hyphens pass. Empty names, spaces, tabs, shell
    // characters, slashes, '#' and quotes are refused.
    for (const char *good : {"ShippingDesk", "Desk20", "Desk2.0", "a_b-c", "UPSThermalPrinter"})
        EXPECT_TRUE(QueueRule::isCupsQueueName(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "a b", "a;touch X", "a/b", "a#b", "it's", "q\"", "tab\tq"})
        EXPECT_FALSE(QueueRule::isCupsQueueName(QString::fromUtf8(bad))) << bad;
    // A name of 128 characters is refused even though every character in it is allowed.
    EXPECT_FALSE(QueueRule::isCupsQueueName(QString(128, u'q')));
}

// A language's case does not matter: "z" and "fin" act as their uppercase forms. An empty or
// unknown language enables neither button.
TEST(MaintenanceRules, LanguageButtons)
{
    const struct {
        const char *language;
        bool reset;
        bool calibrate;
    } cases[] = {
        {"E", true, true},      {"z", true, true},      {"D", true, true},      {"TSPL", true, true},
        {"EZ", true, false},    {"CAB", true, false},   {"DPC", true, false},   {"TPCL", true, false},
        {"IPL", true, false},   {"fin", true, false},   {"LP", false, false},   {"DY", false, false},
        {"MP", false, false},   {"", false, false},     {"ZZ", false, false},
    };
    for (const auto &c : cases) {
        const LanguageButtons b = languageButtons(QString::fromLatin1(c.language));
        EXPECT_EQ(b.reset, c.reset) << c.language;
        EXPECT_EQ(b.calibrate, c.calibrate) << c.language;
    }
}

TEST(MaintenanceRules, RawCommandBytes)
{
    const struct {
        const char *language;
        RawAction action;
        QByteArray bytes;
    } cases[] = {
        {"Z", RawAction::Calibrate, QByteArray::fromHex("7E4A430D0A")},
        {"z", RawAction::Reset, QByteArray::fromHex("7E4A520D0A")},
        {"D", RawAction::Calibrate, QByteArray::fromHex("024B7D510D0A")},
        {"D", RawAction::Reset, QByteArray::fromHex("01230D0A")},
        {"E", RawAction::Calibrate, "xa\r\n"},
        {"E", RawAction::Reset, "^default\r\n"},
        {"TPCL", RawAction::Reset, QByteArray::fromHex("1B57520D0A")},
        {"IPL", RawAction::Reset, QByteArray::fromHex("440D0A")},
        {"TSPL", RawAction::Calibrate, "AUTODETECT\r\n"},
        {"TSPL", RawAction::Reset, "INITIALPRINTER\r\n"},
        {"EZ", RawAction::Calibrate, "\r\n"},
        {"EZ", RawAction::Reset, "~Z\r\n"},
        {"CAB", RawAction::Reset, "r\r\n"},
        {"DPC", RawAction::Reset, "RESET\r\n"},
        {"FIN", RawAction::Reset, "REBOOT\r\n"},
        {"DY", RawAction::Reset, "\r\n"},
        {"??", RawAction::Calibrate, "\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rawCommand(QString::fromLatin1(c.language), c.action).toHex(), c.bytes.toHex()) << c.language;
    // typedCommand adds one CR and nothing else. It keeps leading and trailing spaces and encodes
    // the text as UTF-8, so é becomes the two bytes C3 A9.
    EXPECT_EQ(typedCommand(QString()), QByteArray("\r"));
    EXPECT_EQ(typedCommand(QStringLiteral(" ~HS é ")), QByteArray(" ~HS \xC3\xA9 \r"));
}

TEST(MaintenanceRules, RawPrintCommandQuotesTheQueue)
{
    // The queue and the file path are each single-quoted, so the space in the path stays inside
    // one argument.
    EXPECT_EQ(rawPrintCommand("Desk20", "/tmp/x y/reset.txt"), "lpr  -l -P 'Desk20' '/tmp/x y/reset.txt'");
}

class TestQueue : public SettingsFixture
{
};

// testQueueName derives a queue name from the record and may also rewrite the record's Name and
// Location. For example, "Shipping Desk 2 (left)" loses its spaces and parentheses and becomes
// "ShippingDesk2left". With UPS set to "1" or "True" and an address present, both the queue and
// Name become "UPSThermalPrinter", and a blank Location becomes "Location". When the derived name
// cannot be a queue, the chosen queue is used instead.
TEST_F(TestQueue, NameFromTheRecordOrTheChosenQueue)
{
    const struct {
        const char *name, *address, *ups, *location, *backend;
        const char *queue, *nameAfter, *locationAfter;
    } cases[] = {
        {"Shipping Desk 2 (left)", "192.0.2.1", "False", "Bay", "lpd://x", "ShippingDesk2left", "Shipping Desk 2 (left)", "Bay"},
        // CUPS refuses "#" in a queue name: no such queue can exist.
        {"Shipping Desk #2", "192.0.2.1", "False", "Bay", "lpd://x", "Chosen", "Shipping Desk #2", "Bay"},
        {"Desk", "192.0.2.1", "1", " ", "lpd://x", "UPSThermalPrinter", "UPSThermalPrinter", "Location"},
        {"Desk", "192.0.2.1", "True", "", "lpd://x", "UPSThermalPrinter", "UPSThermalPrinter", "Location"},
        {"Desk 2.0", "", "1", " ", "port", "Desk20", "Desk 2.0", " "},
        // No address and another backend: the rule gives nothing, the chosen queue is used.
        {"Desk 2.0", "", "False", "", "tusb://x", "Chosen", "Desk 2.0", ""},
        {"  ", "192.0.2.1", "False", "", "port", "Chosen", "  ", ""},
        // A name of removed characters only.
        {"(-)", "192.0.2.1", "False", "x", "lpd://x", "Chosen", "(-)", "x"},
    };
    for (const auto &c : cases) {
        SettingsRecord vars;
        vars.set("Name", c.name);
        vars.set("Address", c.address);
        vars.set("UPS", c.ups);
        vars.set("Location", c.location);
        vars.set("Backend", c.backend);
        // The result is checked first, and then the record is checked, since the call changes the
        // record in place.
        EXPECT_EQ(testQueueName(vars, "Chosen"), QString(c.queue)) << c.name << " / " << c.backend;
        EXPECT_EQ(vars.text("Name"), QString(c.nameAfter)) << c.name;
        EXPECT_EQ(vars.text("Location"), QString(c.locationAfter)) << c.name;
    }
    SettingsRecord empty;
    // With an empty record and no chosen queue, the result is an empty name rather than a
    // fallback.
    EXPECT_EQ(testQueueName(empty, ""), "") << "no name and no chosen queue gives nothing to print on";
}

// Matching ignores case, and a longer text such as "USB Connected Printer" still gives 1. An empty
// connection also gives 1.
TEST(MaintenanceRules, ConnectionCodes)
{
    const struct {
        const char *connection;
        qint32 code;
    } cases[] = {{"USB", 1}, {"usb", 1}, {"Bonjour", 5}, {"TCP-IP LPR/LPD", 2}, {"tcp-ip ipp", 3},
                 {"TCP-IP RAW (Jet Direct)", 4}, {"USB Connected Printer", 1}, {"", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(UtilityMod::connectionCode(QString::fromLatin1(c.connection)), c.code) << c.connection;
}

TEST(MaintenanceRules, DebugNumbers)
{
    // Only plain digit strings pass, and leading zeros are allowed. 99999999 passes but 100000000
    // does not.
    for (const char *good : {"0", "00", "20", "512", "99999999"})
        EXPECT_TRUE(isDebugNumber(QString::fromLatin1(good))) << good;
    // A sign, a space, a decimal point, an exponent or appended shell text each make the value
    // fail.
    for (const char *bad : {"", " 0", "-1", "1.5", "1e3", "100000000", "5;rm", "5 ", "$(x)"})
        EXPECT_FALSE(isDebugNumber(QString::fromLatin1(bad))) << bad;
    SettingsRecord vars;
    vars.set("slowdown", "20");
    vars.set("slowPage", "");
    // An empty slowPage is not reported as bad.
    EXPECT_FALSE(badDebugValue(vars));
    vars.set("bufsize", "512&Opt=X");
    // badDebugValue names the key whose value is bad, and value_or("") turns the no-problem case
    // into an empty string.
    EXPECT_EQ(badDebugValue(vars).value_or(""), "bufsize");
}

// Each debug value reaches the lpadmin line: an imported file holding one that is no
// whole number in range is refused, whichever of the three it is.
class ImportedDebugValues : public SettingsFixture
{
};

TEST_F(ImportedDebugValues, RefusedInEveryKey)
{
    for (const char *key : {"slowdown", "bufsize", "slowPage"}) {
        for (const char *bad : {"-5", "1e9", "5&x"}) {
            SCOPED_TRACE(std::string(key) + "=" + bad);
            SettingsRecord vars;
            vars.set("Name", "Desk");
            vars.set(key, bad);
            EXPECT_EQ(badDebugValue(vars).value_or(""), key);
            // The text has the export shape: one QuasiSet0 line of key=value pairs, three CRs,
            // then one size line.
            const QByteArray text = QString("*QuasiSet0: \"Name=Desk;%1=%2;\"\r\r\rLabel!-!2!-!1\r").arg(key, bad).toUtf8();
            const auto problem = SettingsExport::importProblem("Desk.PPrf", text);
            ASSERT_TRUE(problem);
            EXPECT_TRUE(problem->contains(key)) << problem->toStdString();
            messages.emplace();
            // importSettings returns 1 for the refused file and posts exactly the importProblem
            // text as its only message.
            EXPECT_EQ(SettingsExport::importSettings("Desk.PPrf", text), 1);
            EXPECT_EQ(messages->texts(), QStringList({*problem}));
            // The record must not end up with Name=Desk, which shows that none of the file was
            // taken in.
            EXPECT_FALSE(UtilityMod::printerVars.hasKey("Name") && UtilityMod::printerVars.text("Name") == "Desk")
                << "nothing of the refused file is loaded";
        }
    }
}

// An lpq reply as CUPS 2.4 writes it with LC_ALL=C.
const char kLpqTwoJobs[] = "Desk20 is not ready\n"
                           "Rank    Owner   Job     File(s)                         Total Size\n"
                           "1st     root    1       my file                         1024 bytes\n"
                           "2nd     root    2       (stdin)                         1024 bytes\n";

TEST(QueueStatusReaders, LpqJobsAndHeadings)
{
    // The first line becomes statusLine, and the "not" in it marks the queue as paused. The "my
    // file" field keeps its inner space as one column.
    const auto report = QueueStatus::readLpq(kLpqTwoJobs, "Desk20");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->statusLine, "Desk20 is not ready");
    EXPECT_TRUE(report->paused);
    EXPECT_EQ(report->headings, QStringList({"Rank", "Owner", "Job", "File(s)", "Total Size"}));
    ASSERT_EQ(report->jobs.size(), 2);
    EXPECT_EQ(report->jobs[0], QStringList({"1st", "root", "1", "my file", "1024 bytes"}));
    EXPECT_EQ(report->jobs[1], QStringList({"2nd", "root", "2", "(stdin)", "1024 bytes"}));

    const auto none = QueueStatus::readLpq("Notes is ready\nno entries\n", "Notes");
    ASSERT_TRUE(none);
    // "Notes" starts with "Not", yet the queue still reads as ready, so the paused test does not
    // match the queue's name.
    EXPECT_FALSE(none->paused) << "the queue's own name holds \"not\"";
    EXPECT_TRUE(none->jobs.isEmpty());
    // With no job lines, the headings come from a fixed list ("File", "Total") rather than from
    // lpq's own heading line.
    EXPECT_EQ(none->headings, QStringList({"Rank", "Owner", "Job", "File", "Total"}));
    // An empty reply gives no report at all.
    EXPECT_FALSE(QueueStatus::readLpq("", "Notes"));
}

// A reading that is no reading of the queue (refused, or lpq's own complaint) lists nothing
// and marks itself, so the scheduler's state cannot make the queue look ready.
TEST(QueueStatusReaders, LpqFailures)
{
    const struct {
        QString reply;
        bool failed;
    } cases[] = {
        {QString::fromLatin1(MainMod::kRefusalText) + "\n", true},
        {"lpq: The printer or class does not exist.\n", true},
        {"lpq: Unknown destination \"Desk20\".\n", true},
        {kLpqTwoJobs, false},
        {"Notes is ready\nno entries\n", false},
    };
    // Every failed reading must show its first reply line as the status, count as paused, list no
    // jobs and use the fixed headings.
    for (const auto &c : cases) {
        const auto report = QueueStatus::readLpq(c.reply, "Desk20");
        ASSERT_TRUE(report) << c.reply.toStdString();
        EXPECT_EQ(report->failed, c.failed) << c.reply.toStdString();
        if (!c.failed)
            continue;
        EXPECT_EQ(report->statusLine, c.reply.section(u'\n', 0, 0));
        EXPECT_TRUE(report->paused) << c.reply.toStdString();
        EXPECT_TRUE(report->jobs.isEmpty()) << c.reply.toStdString();
        EXPECT_EQ(report->headings, QStringList({"Rank", "Owner", "Job", "File", "Total"}));
    }
}

TEST(QueueStatusReaders, SchedulerStates)
{
    using CupsScheduler::PrinterState;
    // This builds a PrinterState from the parts a case sets; the name defaults to Desk20.
    const auto state = [](int s, const QStringList &reasons = {}, const QString &message = {},
                          const QString &name = "Desk20") {
        PrinterState p;
        p.name = name;
        p.state = s;
        p.reasons = reasons;
        p.message = message;
        return p;
    };
    // paused is empty where the state leaves it open, and true for paused or unconnected printers.
    // Reasons must match whole, since "offline-like" still reads as ready. The queue's name never
    // sets the status.
    const struct {
        const char *what;
        PrinterState state;
        const char *status;
        std::optional<bool> paused;
    } cases[] = {
        {"idle", state(PrinterState::Idle, {"none"}), "The printer is ready to print", {}},
        {"holding new jobs", state(PrinterState::Idle, {"hold-new-jobs"}), "The printer is printing", {}},
        {"printing", state(PrinterState::Processing), "The printer is printing", {}},
        {"stopped", state(PrinterState::Stopped, {"paused"}, "Out of labels"), "The printer is paused", true},
        {"connecting", state(PrinterState::Processing, {"connecting-to-device"}, "The printer is in use."),
         "The printer is not connected", true},
        {"offline report", state(PrinterState::Idle, {"offline-report"}), "The printer is not connected", true},
        {"offline error, stopped", state(PrinterState::Stopped, {"paused", "offline-error"}),
         "The printer is not connected", true},
        {"may not exist", state(PrinterState::Processing, {}, "The printer may not exist or is unavailable at this time."),
         "The printer is not connected", true},
        {"unavailable", state(PrinterState::Idle, {}, "Printer is unavailable"), "The printer is not connected", true},
        {"offline message", state(PrinterState::Stopped, {"paused"}, "Printer offline"), "The printer is not connected",
         true},
        {"a reason that only starts alike", state(PrinterState::Idle, {"offline-like"}), "The printer is ready to print",
         {}},
        {"a printing queue named idle", state(PrinterState::Processing, {}, {}, "idle"), "The printer is printing", {}},
        {"an idle queue named disabled", state(PrinterState::Idle, {}, {}, "disabled"), "The printer is ready to print",
         {}},
    };
    for (const auto &c : cases) {
        const auto s = QueueStatus::readState(c.state);
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->status, QString(c.status)) << c.what;
        EXPECT_EQ(s->paused, c.paused) << c.what;
    }
    // With no scheduler state there is no reading.
    EXPECT_FALSE(QueueStatus::readState(std::nullopt));
}

class ExportText : public SettingsFixture
{
};

// exportText writes the QuasiSet0 line with each pair ending in ';', then three CRs, then one
// "name!-!width!-!height" line per size, each ending in CR. Whole numbers lose their decimals:
// "Big", entered as 101.6 by 152.4 with the flag set, comes out as 4 by 6, each value divided by
// 25.4.
TEST_F(ExportText, LinesSeparatorAndSizes)
{
    UtilityMod::printerVars.clear();
    UtilityMod::printerVars.set("Name", "Desk");
    // A boolean value is written as "True".
    UtilityMod::printerVars.set("Ribbon", true);
    addSize("Label", 2, 1);
    addSize("Big", 101.6, 152.4, true);
    addSize("Odd", 1.5, 6.25);
    EXPECT_EQ(SettingsExport::exportText(), "*QuasiSet0: \"Name=Desk;Ribbon=True;\"\r\r\r"
                                            "Label!-!2!-!1\rBig!-!4!-!6\rOdd!-!1.5!-!6.25\r");
    UtilityMod::sizes.clear();
    // With no sizes, the text ends right after the three CRs.
    EXPECT_EQ(SettingsExport::exportText(), "*QuasiSet0: \"Name=Desk;Ribbon=True;\"\r\r\r");
}

} // namespace
