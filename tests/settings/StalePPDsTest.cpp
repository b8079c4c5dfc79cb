// Removal of PPD files whose queue is gone, against the private cupsd.
#include "SettingsFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const char kFolder[] = "/Library/Printers/Tolvane/PPDS";

class StalePPDs : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(TestSupport::cupsRunning());
        TestSupport::holdFixtureCredentials();
        // Every privileged command is logged, then run by the fake runner.
        previousRunner = qgetenv("TOLVANE_ADMIN_RUNNER");
        const QString runner = work.filePath("logging-runner");
        TestSupport::writeFile(runner,
                               QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexec '%2' \"$@\"\n")
                                   .arg(log(), QString::fromLocal8Bit(previousRunner))
                                   .toUtf8(),
                               0755);
        qputenv("TOLVANE_ADMIN_RUNNER", runner.toLocal8Bit());
        previousDir = QDir::currentPath();
        QDir::setCurrent(work.path());
        // Tests run side by side on one scheduler: each one's queue is its own.
        live = QString("Stale") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    void TearDown() override
    {
        QDir::setCurrent(previousDir);
        qputenv("TOLVANE_ADMIN_RUNNER", previousRunner);
        for (const QString &q : queues)
            TestSupport::cups("lpadmin", {"-x", q});
        SettingsFixture::TearDown();
    }

    QString log() const { return work.filePath("commands.log"); }
    QStringList commands() const
    {
        return QString::fromUtf8(TestSupport::readFile(log())).split(u'\n', Qt::SkipEmptyParts);
    }
    void addQueue(const QString &name)
    {
        const auto r = TestSupport::cups("lpadmin", {"-p", name, "-v", "capture://" + TestSupport::captureDir(),
                                                     "-m", "raw", "-E"});
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        queues << name;
    }
    void addFiles(const QStringList &names)
    {
        for (const QString &n : names)
            TestSupport::writeFile(root(QString(kFolder) + "/" + n), "*PPD-Adobe: \"4.3\"\n");
    }
    QStringList files() const
    {
        return QDir(root(kFolder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TestSupport::TempRoot root;
    QTemporaryDir work;
    QByteArray previousRunner;
    QString previousDir;
    QStringList queues;
    QString live;
};

TEST_F(StalePPDs, NoFolderRunsNoCommand)
{
    UtilityMod::RemoveOldPPDs();
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(StalePPDs, LiveQueuesKeepTheirFilesOrphansGo)
{
    addQueue(live);
    addFiles({live + ".PPD", "StaleGone.PPD", "StaleGone2.ppd", "notes.txt", ".ppd", "odd.name.Ppd"});
    UtilityMod::RemoveOldPPDs();
    EXPECT_EQ(files(), QStringList({".ppd", live + ".PPD", "notes.txt"}));
    // The scheduler is asked in process: no privileged command per file.
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

TEST_F(StalePPDs, HostileFileNamesRunNothing)
{
    const QStringList hostile{"a;touch pwned1.PPD", "$(touch pwned2).PPD", "`touch pwned3`.PPD", "q'x;touch pwned4'.PPD",
                              "-h.PPD"};
    addFiles(hostile);
    UtilityMod::RemoveOldPPDs();
    const QStringList created = QDir(work.path()).entryList({"pwned*"}, QDir::Files);
    EXPECT_TRUE(created.isEmpty()) << created.join(", ").toStdString();
    EXPECT_TRUE(files().isEmpty()) << "none of them has a queue";
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

TEST_F(StalePPDs, NothingIsDeletedWhileTheSchedulerIsDown)
{
    addFiles({"StaleA.PPD", "StaleB.PPD"});
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", work.filePath("no-cupsd.sock").toLocal8Bit());
    UtilityMod::RemoveOldPPDs();
    qputenv("CUPS_SERVER", server);
    EXPECT_EQ(files(), QStringList({"StaleA.PPD", "StaleB.PPD"}));
    EXPECT_TRUE(commands().filter("lpoptions").isEmpty());
}

// Listing the queues needs no rights: the check decides alike with refused credentials.
TEST_F(StalePPDs, TheCheckNeedsNoCredentials)
{
    addQueue(live);
    addFiles({"StaleA.PPD", live + ".PPD"});
    App::instance()->userPass = QStringLiteral("wrong");
    UtilityMod::RemoveOldPPDs();
    TestSupport::holdFixtureCredentials();
    EXPECT_EQ(files(), QStringList({live + ".PPD"}));
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

// What the one question to the scheduler decides, file by file.
TEST_F(StalePPDs, OneQuestionDecidesEachFile)
{
    addQueue(live);
    const QString liveFile = live + ".PPD", lowerFile = live.toLower() + ".ppd";
    const struct {
        const char *name;
        QStringList files;
        bool schedulerAnswers;
        QStringList kept;
    } cases[] = {
        {"a queue present", {liveFile}, true, {liveFile}},
        {"a queue present, named in another case", {lowerFile}, true, {lowerFile}},
        {"a queue absent", {"StaleGone.PPD"}, true, {}},
        {"files that are no PPD", {"notes.txt", ".ppd", "StaleGone.PPD.bak"}, true,
         {".ppd", "StaleGone.PPD.bak", "notes.txt"}},
        {"present and absent side by side", {"StaleGone.PPD", liveFile, "odd.name.Ppd"}, true, {liveFile}},
        {"the scheduler stopped", {"StaleGone.PPD", liveFile}, false, {"StaleGone.PPD", liveFile}},
    };
    const QByteArray server = qgetenv("CUPS_SERVER");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root(kFolder)).removeRecursively();
        addFiles(c.files);
        if (!c.schedulerAnswers)
            qputenv("CUPS_SERVER", work.filePath("no-cupsd.sock").toLocal8Bit());
        UtilityMod::RemoveOldPPDs();
        qputenv("CUPS_SERVER", server);
        EXPECT_EQ(files(), c.kept) << c.name;
    }
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

} // namespace
