// The Maintenance tab's side effects without the tab, on the private cupsd with the fake
// administrator runner: the raw-command file, the debug folder, the settings file out and
// in, deleting a queue and uninstalling.
#include "MaintenanceFixture.h"

#include "maintenance/QueueMaintenance.h"
#include "maintenance/SettingsExport.h"

#include <QDir>
#include <QFileInfo>

namespace {

using QueueMaintenance::DeleteResult;

// Adds to the shared fixture the Debug folder's path under root() and a name-sorted listing of it.
// The listing includes hidden and system entries, so leftover dot files and links are compared
// too.
class QueueMaintenanceTest : public MaintenanceFixture
{
protected:
    QString debug() const { return root("/Library/Application Support/Tolvane/Debug"); }
    QStringList debugItems() const
    {
        return QDir(debug()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                       QDir::Name);
    }
};

// Every case sends the same raw bytes. Only a sent case adds a job, so jobs counts the queue's
// jobs so far and jobsOf is asked for that many.
TEST_F(QueueMaintenanceTest, SendRaw)
{
    const QString queue = installQueue("MntRaw", "Z");
    // what labels the case; queue is the name handed to sendRaw; supportFolder says whether the
    // folder exists first; sent is sendRaw's expected result.
    struct Case {
        const char *what;
        QString queue;
        bool supportFolder;
        bool sent;
    } cases[] = {
        {"a queue of this driver", queue, true, true},
        {"a name CUPS could not hold", "Mnt Raw", true, false},
        {"no support folder", queue, false, false},
    };
    int jobs = 0;
    // The case without a support folder must stay last: its removal is not undone inside the loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.supportFolder)
            QDir(supportFolder()).removeRecursively();
        logCommands();
        EXPECT_EQ(QueueMaintenance::sendRaw(c.queue, "~HS\r"), c.sent);
        // A sent case runs exactly one lpr line; a refused case (a name with a blank, or no
        // support folder) runs none.
        EXPECT_EQ(commandsRun().filter("lpr").size(), c.sent ? 1 : 0) << commandsRun().join(" | ").toStdString();
        if (c.sent) {
            const QStringList printed = jobsOf(queue, ++jobs);
            ASSERT_EQ(printed.size(), jobs);
            EXPECT_EQ(TestSupport::readFile(printed.last()), QByteArray("~HS\r"));
        }
        // After every case, sent or not, no entry whose name contains "reset" is left in the
        // support folder.
        EXPECT_TRUE(QDir(supportFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter("reset").isEmpty())
            << "the raw command's folder is gone";
    }
}

// Switching debug mode on or off, for each kind of Debug folder. Nothing outside the
// Debug folder is ever written or removed.
TEST_F(QueueMaintenanceTest, DebugSwitch)
{
    // Folder is a real Debug folder; LinkToFolder is a Debug link to another folder; Missing has
    // no Debug at all; MarkerIsLink is a real folder whose On marker links to a file outside.
    enum class Kind { Folder, LinkToFolder, Missing, MarkerIsLink };
    struct Case {
        const char *what;
        Kind kind;
        bool on;
        QStringList itemsAfter;   // in the Debug folder (or where its link points)
        bool reportsOn;           // debugIsOn() afterwards
    } cases[] = {
        {"on in a folder", Kind::Folder, true, {"On", "linked", "trace.log"}, true},
        {"off in a folder: emptied, the linked folder kept", Kind::Folder, false, {}, false},
        {"on through a linked Debug folder", Kind::LinkToFolder, true, {"linked", "trace.log"}, false},
        {"off through a linked Debug folder: the folder it points to is kept", Kind::LinkToFolder, false,
         {"linked", "trace.log"}, false},
        {"on without a Debug folder", Kind::Missing, true, {}, false},
        {"on with a marker that links elsewhere: nothing written through it", Kind::MarkerIsLink, true,
         {"On", "linked", "trace.log"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A link first: emptying a folder through it would reach where it points.
        QFile::remove(debug());
        // The link is already gone, so this only empties a real Debug folder left by the previous
        // case.
        QDir(debug()).removeRecursively();
        const QTemporaryDir outside;
        TestSupport::writeFile(outside.filePath("keep"), "keep");
        const QTemporaryDir elsewhere;
        // contents is where the entries really live: the link's target for LinkToFolder, else
        // Debug itself.
        QString contents = debug();
        if (c.kind == Kind::LinkToFolder) {
            ASSERT_TRUE(QFile::link(elsewhere.path(), debug()));
            contents = elsewhere.path();
        } else if (c.kind != Kind::Missing) {
            QDir().mkpath(debug());
        }
        if (c.kind != Kind::Missing) {
            // Each existing folder gets a plain file and a link to an outside folder. Turning
            // debug off may remove the link but must leave what it points to.
            TestSupport::writeFile(contents + "/trace.log", "x");
            ASSERT_TRUE(QFile::link(outside.path(), contents + "/linked"));
        }
        if (c.kind == Kind::MarkerIsLink) {
            // The On marker already exists as a link to outside/keep. The case expects keep to
            // read "keep" afterwards, so switching on must not write through the marker.
            ASSERT_TRUE(QFile::link(outside.filePath("keep"), debug() + "/On"));
        }

        // setDebugMode returns an empty string in every case, even with no Debug folder, where it
        // creates nothing.
        EXPECT_EQ(QueueMaintenance::setDebugMode(c.on), QString());
        EXPECT_EQ(QDir(contents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                           QDir::Name),
                  c.itemsAfter);
        // debugIsOn is true only for a real Debug folder holding On; through a linked Debug folder
        // it stays false even after switching on.
        EXPECT_EQ(QueueMaintenance::debugIsOn(), c.reportsOn);
        EXPECT_EQ(TestSupport::readFile(outside.filePath("keep")), QByteArray("keep"));
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"keep"}));
        if (c.kind == Kind::LinkToFolder) {
            EXPECT_TRUE(QFileInfo(debug()).isSymLink());
        }
        if (c.kind == Kind::Folder && c.on) {
            // Switching on in a real folder leaves On as an empty file.
            EXPECT_EQ(QFileInfo(debug() + "/On").size(), 0);
        }
    }
}

// The name holds a shell command substitution. Each of the four lines wraps it in single quotes,
// in this order: lpoptions, cupsreject, cupsdisable, lpadmin.
TEST_F(QueueMaintenanceTest, DeleteCommandsQuoteTheQueue)
{
    EXPECT_EQ(QueueMaintenance::deleteCommands("$(touch${IFS}X)"),
              QStringList({"lpoptions -x '$(touch${IFS}X)'", "cupsreject '$(touch${IFS}X)'",
                           "cupsdisable '$(touch${IFS}X)'", "lpadmin -x '$(touch${IFS}X)'"}));
}

// Which step the runner refuses decides what is left and what the tab is told.
TEST_F(QueueMaintenanceTest, DeleteStopsAtARefusal)
{
    // commands counts the lines run, the refused one included. For example, refusing cupsreject
    // gives 2 lines: lpoptions ran, then cupsreject was refused, so the queue is left and still
    // accepts jobs.
    struct Case {
        const char *refused;   // the refused line's start; empty: none
        DeleteResult result;
        int commands;          // lines run
        bool queueLeft;
        bool accepting;        // the queue still takes jobs
    } cases[] = {
        {"", DeleteResult::Deleted, 4, false, false},
        {"lpoptions -x", DeleteResult::Stopped, 1, true, true},
        {"cupsreject", DeleteResult::Stopped, 2, true, true},
        {"cupsdisable", DeleteResult::Stopped, 3, true, false},
        {"lpadmin -x", DeleteResult::Failed, 4, true, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("refused: ") + c.refused);
        const QString queue = QString("MntDel%1").arg(n++);
        plainQueue(queue, "Deleting");
        // An empty prefix becomes "never", which no line starts with, so nothing is refused.
        refuseCommandsStartingWith(c.refused[0] ? QString::fromLatin1(c.refused) : QString("never"));
        // A refusal at lpadmin -x gives Failed rather than Stopped; by then the queue was already
        // rejected and disabled.
        EXPECT_EQ(QueueMaintenance::deleteQueue(queue), c.result);
        EXPECT_EQ(commandsRun().size(), c.commands) << commandsRun().join(" | ").toStdString();
        EXPECT_EQ(TestSupport::cups("lpstat", {"-p", queue}).exitCode == 0, c.queueLeft);
        if (c.queueLeft) {
            EXPECT_EQ(TestSupport::cups("lpstat", {"-a", queue}).output.contains("not accepting"), !c.accepting)
                << TestSupport::cups("lpstat", {"-a", queue}).output.toStdString();
        }
    }

    logCommands();
    // A name with a blank yields Stopped before any line is built.
    EXPECT_EQ(QueueMaintenance::deleteQueue("Mnt Del"), DeleteResult::Stopped);
    EXPECT_TRUE(commandsRun().isEmpty()) << "a name CUPS could not hold reaches no command line";
}

TEST_F(QueueMaintenanceTest, Uninstall)
{
    const QStringList items{"/usr/lib/cups/backend/tusb", "/Library/Application Support/Tolvane/Debug",
                            "/Library/Printers/Tolvane"};
    // failed is the size of uninstall()'s list. A refusing runner fails all three items.
    struct Case {
        const char *what;
        bool debugIsLink;
        bool refuse;
        int failed;
    } cases[] = {
        {"every item there", false, false, 0},
        {"a linked Debug folder goes, not what it points to", true, false, 0},
        {"a refusing runner", false, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir outside;
        TestSupport::writeFile(outside.filePath("keep"), "keep");
        TestSupport::writeFile(root("/usr/lib/cups/backend/tusb"), "#!/bin/sh\n", 0755);
        TestSupport::writeFile(root("/Library/Printers/Tolvane/PPDS/A.PPD"), "x");
        QDir(debug()).removeRecursively();
        if (c.debugIsLink)
            ASSERT_TRUE(QFile::link(outside.path(), debug()));
        else
            TestSupport::writeFile(debug() + "/On", "");
        // A helper outside the three items must survive every case.
        TestSupport::writeFile(root("/Library/Application Support/Tolvane/Helpers/helper"), "x");
        logCommands(c.refuse);

        EXPECT_EQ(QueueMaintenance::uninstall().size(), c.failed);
        // All three items exist in every case, so three lines run whether or not the runner
        // refuses.
        EXPECT_EQ(commandsRun().size(), 3) << "missing items are skipped: " << commandsRun().join(" | ").toStdString();
        for (const QString &item : items) {
            const QFileInfo info(root(item));
            // isSymLink keeps a Debug link counted as present even when exists() follows it to
            // nothing.
            EXPECT_EQ(info.exists() || info.isSymLink(), c.refuse) << item.toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(root("/Library/Application Support/Tolvane/Helpers/helper")));
        EXPECT_EQ(TestSupport::readFile(outside.filePath("keep")), QByteArray("keep"));
        // Removes any Debug link left behind, so the next case's removeRecursively does not work
        // through it.
        QFile::remove(debug());
    }
}

// A write counts only if exportTo returns an empty reason and the file then holds exactly
// exportText's UTF-8 bytes.
TEST_F(QueueMaintenanceTest, ExportWritesWholeOrNothing)
{
    installQueue("MntOut", "Z");
    const QTemporaryDir out;
    QDir(out.path()).mkpath("folder.PPrf");
    TestSupport::writeFile(out.filePath("old.PPrf"), "old");
    struct Case {
        const char *what;
        QString path;
        bool written;
    } cases[] = {
        {"a new file", out.filePath("Desk.PPrf"), true},
        {"over an old file", out.filePath("old.PPrf"), true},
        {"into a folder that does not exist", out.filePath("missing/Desk.PPrf"), false},
        {"over a folder", out.filePath("folder.PPrf"), false},
    };
    // The expected bytes are computed once; each written case must match them.
    const QByteArray text = SettingsExport::exportText().toUtf8();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString why = QueueMaintenance::exportTo(c.path);
        EXPECT_EQ(why.isEmpty(), c.written) << why.toStdString();
        if (c.written) {
            EXPECT_EQ(TestSupport::readFile(c.path), text);
        }
    }
    // A path that is a folder stays a folder after the failed write over it.
    EXPECT_TRUE(QFileInfo(out.filePath("folder.PPrf")).isDir());
    // After all four cases only these three names exist, so neither a failed nor a successful
    // write leaves a temporary file.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Desk.PPrf", "folder.PPrf", "old.PPrf"}))
        << "no temporary file is left";
}

// readSettingsFile takes a .pprf extension in any letter case and refuses other extensions,
// folders and missing files.
TEST_F(QueueMaintenanceTest, SettingsFileToImport)
{
    const QTemporaryDir in;
    TestSupport::writeFile(in.filePath("a.PPrf"), "*QuasiSet0: \"Name=A;\"\r");
    TestSupport::writeFile(in.filePath("b.pprf"), "b");
    TestSupport::writeFile(in.filePath("c.txt"), "c");
    QDir(in.path()).mkpath("e.pprf");
    // A file of kMaxFileBytes + 2 bytes comes back as its first kMaxFileBytes + 1 bytes, one more
    // than the bound, not whole.
    const QByteArray past(SettingsExport::kMaxFileBytes + 2, 'x');
    TestSupport::writeFile(in.filePath("large.PPRF"), past);
    struct Case {
        const char *file;
        std::optional<QByteArray> text;
    } cases[] = {
        {"a.PPrf", "*QuasiSet0: \"Name=A;\"\r"},
        {"b.pprf", "b"},
        {"large.PPRF", past.left(SettingsExport::kMaxFileBytes + 1)},
        {"c.txt", std::nullopt},
        {"e.pprf", std::nullopt},
        {"missing.pprf", std::nullopt},
    };
    for (const Case &c : cases) {
        // unreadable starts true and is expected false in every case, so the call must clear it
        // itself.
        bool unreadable = true;
        EXPECT_EQ(QueueMaintenance::readSettingsFile(in.filePath(c.file), &unreadable), c.text) << c.file;
        EXPECT_FALSE(unreadable) << c.file;
    }
    // An empty path with no out-pointer gives nullopt.
    EXPECT_EQ(QueueMaintenance::readSettingsFile(QString(), nullptr), std::nullopt);
}

} // namespace
