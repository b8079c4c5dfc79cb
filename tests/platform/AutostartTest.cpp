/*
 * Tests Autostart, which turns a launchd-style agent plist into a desktop autostart entry under
 * the test root, removes that entry again, and starts or stops the agent's program by label. Each
 * test writes a plist built by agentPlist into a fresh TempRoot. It then calls load, unload, start
 * or stop and checks the entry file, the program's processes and the launchctl command lines that
 * Autostart records. The fixture clears those records before each test, so a test's expected list
 * holds only its own calls.
 */
#include "platform/Autostart.h"
#include "platform/Paths.h"

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>


namespace {

// Builds the smallest plist load reads: a Label, a ProgramArguments array and RunAtLoad. Label and
// arguments are HTML-escaped so that quotes, ampersands or angle brackets in them still give
// well-formed XML.
QByteArray agentPlist(const QString &label, const QStringList &arguments)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    xml += "\t<key>Label</key>\n\t<string>" + label.toHtmlEscaped().toUtf8() + "</string>\n";
    xml += "\t<key>ProgramArguments</key>\n\t<array>\n";
    for (const QString &a : arguments)
        xml += "\t\t<string>" + a.toHtmlEscaped().toUtf8() + "</string>\n";
    xml += "\t</array>\n\t<key>RunAtLoad</key>\n\t<true/>\n</dict>\n</plist>\n";
    return xml;
}

class AutostartTest : public ::testing::Test
{
protected:
    void SetUp() override { Autostart::clearRecordedCalls(); }
    // Declared before plist so that it is already built when plist's initializer calls it, since
    // members are built in declaration order.
    TestSupport::TempRoot root;
    QString plist = root("/agents/com.example.agent.plist");
};

TEST_F(AutostartTest, LoadWritesAnEntryThatRunsTheAgentsProgram)
{
    // The program path is a system path: it lives under the root like everything else.
    TestSupport::writeFile(plist, agentPlist("com.example.agent", {"/Library/Helpers/My Helper", "--mode=a \"b\" $HOME 50%", "back\\slash"}));
    ASSERT_TRUE(Autostart::load(plist));
    const QString entry = QString::fromUtf8(TestSupport::readFile(Autostart::entryPath("com.example.agent")));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(entry.contains("Name=com.example.agent\n"));
    EXPECT_TRUE(entry.contains("Exec=\"" + root("/Library/Helpers/My Helper")
                               + "\" \"--mode=a \\\\\"b\\\\\" \\\\$HOME 50%%\" \"back\\\\\\\\slash\"\n"))
        << entry.toStdString();
    EXPECT_TRUE(Autostart::entryPath("com.example.agent").startsWith(root.path()));

    const Autostart::Agent agent = Autostart::readAgent(plist);
    EXPECT_EQ(agent.label, "com.example.agent");
    // readAgent gives the program path with the root prefix, as load does, and the other arguments
    // exactly as the plist holds them.
    EXPECT_EQ(agent.arguments, (QStringList{root("/Library/Helpers/My Helper"), "--mode=a \"b\" $HOME 50%", "back\\slash"}));
}

// A full disk keeps the entry that was there and load says it failed.
TEST_F(AutostartTest, AFullDiskKeepsTheOldEntry)
{
    const QString entryPath = Autostart::entryPath("com.example.agent");
    // The entries folder gets a small disk of its own; where that cannot be mounted, the test is
    // skipped with the reason.
    TestSupport::SmallDisk disk(QFileInfo(entryPath).absolutePath(), 16);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    TestSupport::writeFile(entryPath, "[Desktop Entry]\nName=old\n");
    disk.fill();
    TestSupport::writeFile(plist, agentPlist("com.example.agent", {"/bin/true"}));
    EXPECT_FALSE(Autostart::load(plist));
    EXPECT_EQ(TestSupport::readFile(entryPath), "[Desktop Entry]\nName=old\n");
    // Besides the disk's .filler, only the old entry remains, so a failed load leaves no partial
    // or temporary file beside it.
    EXPECT_EQ(QDir(QFileInfo(entryPath).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".filler", "com.example.agent.desktop"}));
}

TEST_F(AutostartTest, ALinkAtTheEntrysPlaceIsReplacedNotFollowed)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("victim");
    TestSupport::writeFile(target, "precious");
    const QString entryPath = Autostart::entryPath("com.example.agent");
    QDir().mkpath(QFileInfo(entryPath).absolutePath());
    // The entry's path is a link to a file outside the root; load must replace the link itself, so
    // the target keeps its content.
    ASSERT_TRUE(QFile::link(target, entryPath));
    TestSupport::writeFile(plist, agentPlist("com.example.agent", {"/bin/true"}));
    ASSERT_TRUE(Autostart::load(plist));
    EXPECT_FALSE(QFileInfo(entryPath).isSymLink());
    EXPECT_TRUE(TestSupport::readFile(entryPath).startsWith("[Desktop Entry]"));
    EXPECT_EQ(TestSupport::readFile(target), "precious");
}

TEST_F(AutostartTest, UnloadRemovesTheEntryEvenWithoutItsPlist)
{
    TestSupport::writeFile(plist, agentPlist("com.example.agent", {"/bin/true"}));
    ASSERT_TRUE(Autostart::load(plist));
    QFile::remove(plist);
    // The plist is already gone, yet unload still removes the entry, and both calls are still
    // recorded with the plist's path.
    Autostart::unload(plist);
    EXPECT_FALSE(QFile::exists(Autostart::entryPath("com.example.agent")));
    EXPECT_EQ(Autostart::recordedCalls(), (QStringList{"launchctl load " + plist, "launchctl unload " + plist}));
}

TEST_F(AutostartTest, LabelsThatWouldLeaveTheFolderAreRefused)
{
    // Each label would put the entry outside its folder, give it an empty name, or break a line of
    // the entry file.
    for (const QString label : {QString("../escape"), QString(".."), QString(""), QString("two\nlines")}) {
        TestSupport::writeFile(plist, agentPlist(label, {"/bin/true"}));
        EXPECT_FALSE(Autostart::load(plist)) << label.toStdString();
    }
    // Confirms that the ../escape attempt wrote nothing into the folder's parent.
    EXPECT_FALSE(QFile::exists(QFileInfo(Autostart::entryPath("x")).absolutePath() + "/../escape.desktop"));
    TestSupport::writeFile(plist, "not a plist");
    EXPECT_FALSE(Autostart::load(plist));
}

TEST_F(AutostartTest, StartRunsTheProgramOnceAndStopEndsIt)
{
    const QString program = root("/Library/Helpers/helper");
    const QString ranFile = root("/ran");
    // The script appends one line to ranFile each time it runs, then loops forever, so the line
    // count counts the runs and the process stays alive until it is stopped.
    TestSupport::writeFile(program, ("#!/bin/sh\necho x >> '" + ranFile + "'\nwhile :; do sleep 0.1; done\n").toUtf8(),
                           0755);
    TestSupport::writeFile(plist, agentPlist("com.example.agent", {"/Library/Helpers/helper"}));
    ASSERT_TRUE(Autostart::load(plist));

    // Polls every 20 ms for up to 5 s and returns the condition's final value, so a success just
    // at the deadline still counts.
    const auto waitUntil = [](const std::function<bool()> &done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000)
            QThread::msleep(20);
        return done();
    };
    // How many shells run the program now.
    const auto copies = [&] {
        // A script run through its #! line shows in /proc/<pid>/cmdline as NUL-separated /bin/sh
        // and then the script path. The explicit length 8 keeps the NUL after /bin/sh, which a
        // plain C string would cut off.
        const QByteArray wanted = QByteArray("/bin/sh\0", 8) + program.toLocal8Bit() + '\0';
        int found = 0;
        for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll() == wanted)
                ++found;
        }
        return found;
    };

    Autostart::start("com.example.agent");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(ranFile); }));
    // Already running: a second start leaves it alone. A started program has been
    // executed by the time start returns, so a second copy would show at once.
    Autostart::start("com.example.agent");
    // One process and one line mean the second start neither ran the program again nor restarted
    // it.
    EXPECT_EQ(copies(), 1);
    EXPECT_EQ(TestSupport::readFile(ranFile), "x\n");

    Autostart::stop("com.example.agent");
    EXPECT_TRUE(waitUntil([&] { return copies() == 0; }));
}

TEST_F(AutostartTest, StartWithoutAnEntryDoesNothing)
{
    // Another agent's entry stands beside it and must not be touched or started.
    const QString marker = root("/started");
    const QString program = root("/Library/Helpers/helper");
    TestSupport::writeFile(program, "#!/bin/sh\ntouch " + marker.toUtf8() + "\n", 0755);
    TestSupport::writeFile(plist, agentPlist("com.example.agent", {"/Library/Helpers/helper"}));
    ASSERT_TRUE(Autostart::load(plist));
    const QString entries = QFileInfo(Autostart::entryPath("com.example.agent")).path();
    const QStringList before = QDir(entries).entryList(QDir::Files);
    const QByteArray entryBefore = TestSupport::readFile(Autostart::entryPath("com.example.agent"));

    // No entry exists for this label, so start and stop must leave every entry alone and run
    // nothing, though both are still recorded as launchctl calls.
    Autostart::start("com.example.none");
    Autostart::stop("com.example.none");
    EXPECT_FALSE(QFile::exists(Autostart::entryPath("com.example.none")));
    EXPECT_EQ(QDir(entries).entryList(QDir::Files), before);
    EXPECT_EQ(TestSupport::readFile(Autostart::entryPath("com.example.agent")), entryBefore);
    EXPECT_FALSE(QFile::exists(marker)) << "a start without an entry ran a program";
    EXPECT_EQ(Autostart::recordedCalls(), (QStringList{"launchctl load " + plist, "launchctl start com.example.none",
                                                       "launchctl stop com.example.none"}));
}

} // namespace
