#include "admin/MainMod.h"
#include "app/App.h"
#include "platform/FolderItem.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"

#include "AdminTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

class RunnerContract : public ::testing::Test
{
protected:
    void TearDown() override
    {
        App::instance()->userPass.reset();
        App::instance()->userName.reset();
        MainMod::setCredentialPrompt(nullptr);
    }
};

TEST_F(RunnerContract, FixturePasswordRunsTheCommand)
{
    TestSupport::holdFixtureCredentials();
    EXPECT_EQ(MainMod::doSecureShellString("printf '%s' hello"), "hello");
    EXPECT_TRUE(MainMod::doSecureShell("true"));
}

TEST_F(RunnerContract, WrongPasswordGivesTheRefusalText)
{
    TestSupport::holdFixtureCredentials();
    App::instance()->userPass = QStringLiteral("wrong");
    const QString answer = MainMod::doSecureShellString("echo ran");
    EXPECT_TRUE(answer.contains(MainMod::kRefusalText));
    EXPECT_FALSE(answer.contains("ran\n"));
    EXPECT_FALSE(MainMod::doSecureShell("echo ran"));
}

TEST_F(RunnerContract, RefusalIsFoundInAnyLetterCase)
{
    EXPECT_TRUE(MainMod::isRefusal("x\nTHE ADMINISTRATOR USER NAME OR PASSWORD WAS INCORRECT.\n"));
    EXPECT_TRUE(MainMod::isRefusal("the administrator user name or password was incorrect."));
    EXPECT_FALSE(MainMod::isRefusal(""));
    EXPECT_FALSE(MainMod::isRefusal("Sorry, try again."));
}

TEST_F(RunnerContract, EmptyAnswerIsNoRefusal)
{
    TestSupport::holdFixtureCredentials();
    EXPECT_EQ(MainMod::doSecureShellString("true"), "");
    EXPECT_TRUE(MainMod::doSecureShell("true"));
}

TEST_F(RunnerContract, PromptIsShownOnlyWhileNoCredentialsAreHeld)
{
    int shown = 0;
    MainMod::setCredentialPrompt([&] {
        ++shown;
        TestSupport::holdFixtureCredentials();
    });
    EXPECT_EQ(MainMod::doSecureShellString("printf ran"), "ran");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(MainMod::doSecureShellString("printf again"), "again");
    EXPECT_EQ(shown, 1);

    // A refusal later on does not bring the prompt back.
    App::instance()->userPass = QStringLiteral("wrong");
    EXPECT_FALSE(MainMod::doSecureShell("true"));
    EXPECT_EQ(shown, 1);
}

TEST_F(RunnerContract, NameAndPasswordReachTheRunnerAsItsContractSays)
{
    // A runner that reports its arguments and its standard input.
    QTemporaryDir dir;
    const QString runner = dir.filePath("echo-runner");
    TestSupport::writeFile(runner, "#!/bin/sh\nprintf '[%s]' \"$@\"; printf '<%s>' \"$(cat)\"\n", 0755);
    AdminTest::ScopedEnv use("TOLVANE_ADMIN_RUNNER", runner.toLocal8Bit());
    App::instance()->userName = QStringLiteral("admin name");
    App::instance()->userPass = QStringLiteral("pass word");
    AdminTest::ScopedEnv limit("TOLVANE_ADMIN_LIMIT_MS", QByteArray("4321"));
    EXPECT_EQ(MainMod::doSecureShellString("ls -l"), "[ls -l][admin name][4321]<pass word>");
}

// While an administrator command runs, the event loop goes on (the windows repaint, the wait
// sheet turns): a timer due during the command runs before the command ends. The command waits
// for the file that timer makes, up to a bound.
TEST_F(RunnerContract, TheEventLoopRunsWhileACommandWorks)
{
    TestSupport::holdFixtureCredentials();
    QTemporaryDir dir;
    const QString flag = Shell::quote(dir.filePath(QStringLiteral("timer-ran")));
    bool timerRan = false;
    QTimer::singleShot(0, [&] {
        timerRan = true;
        QFile(dir.filePath(QStringLiteral("timer-ran"))).open(QIODevice::WriteOnly);
    });
    const QString answer = MainMod::doSecureShellString(
        QStringLiteral("i=0; while [ ! -e %1 ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done; "
                       "[ -e %1 ] && printf seen")
            .arg(flag));
    EXPECT_EQ(answer, QStringLiteral("seen"));
    EXPECT_TRUE(timerRan);
}

TEST_F(RunnerContract, MissingRunnerIsNoRefusalButNoOutputEither)
{
    TestSupport::holdFixtureCredentials();
    AdminTest::ScopedEnv use("TOLVANE_ADMIN_RUNNER", QByteArray("/nonexistent/secureShA"));
    const QString answer = MainMod::doSecureShellString("id -u");
    EXPECT_NE(answer.trimmed(), "0");
    EXPECT_FALSE(answer.contains(TestSupport::fixturePassword()));
}

// A command is done only when the runner ran it and it exited 0; otherwise the user is told
// its first line of output, or why there is none.
TEST_F(RunnerContract, OnlyACommandThatExitedZeroIsDone)
{
    TestSupport::holdFixtureCredentials();
    const struct {
        const char *command;
        bool done;
        QString failure;
    } cases[] = {
        {"printf ok", true, ""},
        {"exit 1", false, "The administrator command failed (exit status 1)."},
        {"echo; echo 'lpadmin: Unable to connect to server'; echo more; exit 1", false,
         "lpadmin: Unable to connect to server"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const MainMod::Outcome outcome = MainMod::run(c.command);
        EXPECT_EQ(outcome.done(), c.done);
        EXPECT_EQ(outcome.failure(), c.failure);
        EXPECT_FALSE(outcome.refused);
        EXPECT_EQ(MainMod::doSecureShell(c.command), c.done);
    }

    App::instance()->userPass = QStringLiteral("wrong");
    EXPECT_TRUE(MainMod::run("true").refused);
    EXPECT_EQ(MainMod::run("true").failure(), QString::fromLatin1(MainMod::kRefusalText));
    EXPECT_EQ(MainMod::run("true").detail(), QString()) << "a refusal is told by the action's own words";

    AdminTest::ScopedEnv use("TOLVANE_ADMIN_RUNNER", QByteArray("/nonexistent/secureShA"));
    EXPECT_FALSE(MainMod::run("true").done());
    EXPECT_TRUE(MainMod::run("true").failure().startsWith("The administrator command could not be started"));
}

// A command that floods its output is read up to its bound, and it and the runner end there.
TEST_F(RunnerContract, AFloodStopsAtItsBound)
{
    TestSupport::holdFixtureCredentials();
    const qsizetype bound = 1024 * 1024;
    // Far above what reading to the bound takes; a reading past the bound ends here.
    AdminTest::ScopedEnv limit("TOLVANE_ADMIN_LIMIT_MS", QByteArray("10000"));
    // The fake runner runs the line in its own shell: $$ is the process that floods.
    const MainMod::Outcome outcome = MainMod::run("echo $$; exec yes row", MainMod::Kind::Scheduler, bound);
    EXPECT_TRUE(outcome.cutShort);
    EXPECT_FALSE(outcome.done());
    EXPECT_GT(outcome.output.size(), bound);
    EXPECT_LT(outcome.output.size(), 2 * bound) << "reading stops near the bound";
    const qint64 flooding = outcome.output.section('\n', 0, 0).toLongLong();
    ASSERT_GT(flooding, 0);
    EXPECT_TRUE(TestSupport::processEnded(flooding));
}

// A command that never ends is ended at its limit with everything it started, and the
// user is told it did not complete.
TEST_F(RunnerContract, ACommandWithoutAnEndIsEndedAtItsLimit)
{
    TestSupport::holdFixtureCredentials();
    AdminTest::ScopedEnv limit("TOLVANE_ADMIN_LIMIT_MS", QByteArray("500"));
    const MainMod::Outcome outcome = MainMod::run("sleep 100000 & echo $!; wait");
    EXPECT_TRUE(outcome.ended);
    EXPECT_FALSE(outcome.done());
    EXPECT_EQ(outcome.failure(), "The administrator command did not complete within 0.5 seconds and was ended.");
    const qint64 started = outcome.output.section('\n', 0, 0).toLongLong();
    ASSERT_GT(started, 0);
    // Signalled together with the runner, it ends a moment after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TestSupport::processEnded(started); }));
}

// Nothing of a command's group outlives it, however its processes take SIGTERM: at its
// limit it is ended whole; a command that exits is judged by its exit status, and what it
// left running (holding its output open) goes with it.
TEST_F(RunnerContract, NothingOfACommandOutlivesIt)
{
    TestSupport::holdFixtureCredentials();
    AdminTest::ScopedEnv limit("TOLVANE_ADMIN_LIMIT_MS", QByteArray("1000"));
    const AdminTest::CommandToOutlive cases[] = {
        {"ended at its limit", "(trap '' TERM; exec %1) & exec %1", true},
        {"exited, leaving a child that keeps its output", "(trap '' TERM; exec %1) & echo left", false},
    };
    for (const auto &c : cases)
        AdminTest::expectNothingOutlives(c);
}

TEST_F(RunnerContract, GetUserIsTheLoginName)
{
    EXPECT_EQ(MainMod::getUser(), ProcessRunner::run("id", {"-un"}).output.trimmed());
}

// --- the folder-item helpers -------------------------------------------------------

class ShellHelpers : public RunnerContract
{
protected:
    void SetUp() override { TestSupport::holdFixtureCredentials(); }
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(ShellHelpers, PredicatesNeedAPresentNamedItem)
{
    const struct {
        QString item;
        bool exists;
        bool doesntExist;
    } cases[] = {
        {QString(), false, false},
        {QString(""), false, false},
        {QString("/"), false, false},
        {dir.path(), true, false},
        {dir.path() + "/", true, false},
        {path("missing"), false, true},
        {path("missing/"), false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MainMod::NotNilAndExists(c.item), c.exists) << c.item.toStdString();
        EXPECT_EQ(MainMod::NotNilAndDoesntExist(c.item), c.doesntExist) << c.item.toStdString();
    }
}

TEST_F(ShellHelpers, CommandsQuoteTheirPaths)
{
    AdminTest::CommandLog log;
    const QString source = path("it's a file");
    TestSupport::writeFile(source, "x");
    const QString folder = path("new folder/with $HOME");

    EXPECT_TRUE(MainMod::ShellMakeFolder(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(MainMod::ShellCopy(source, folder + "/"));
    EXPECT_TRUE(QFile::exists(folder + "/it's a file"));
    EXPECT_TRUE(MainMod::ShellSetOwner(folder, "root:admin"));
    EXPECT_TRUE(MainMod::ShellRemove(folder));
    EXPECT_FALSE(QFile::exists(folder));

    const QStringList expected = {
        "/bin/mkdir -p '" + folder + "'",
        "/bin/cp -R -p -f '" + dir.path() + "/it'\\''s a file' '" + folder + "/'",
        "/bin/chown -R 'root:lpadmin' '" + folder + "'",
        "/bin/rm -rf '" + folder + "'",
    };
    EXPECT_EQ(log.commands(), expected);
}

TEST_F(ShellHelpers, OwnersAreSetOnlyWhereTheyDiffer)
{
    const QString folder = path("owned");
    const QString deep = folder + "/sub/file";
    TestSupport::writeFile(deep, "x");
    AdminTest::CommandLog log;

    EXPECT_TRUE(MainMod::ShellSetOwner(folder, "root:admin"));
    EXPECT_EQ(log.commands("/bin/chown").size(), 1);
    EXPECT_TRUE(MainMod::ShellSetOwner(folder, "root:admin"));
    EXPECT_EQ(log.commands("/bin/chown").size(), 1) << "nothing differed";

    // One item deep inside that differs is enough to run chown -R again.
    ASSERT_EQ(::chown(QFile::encodeName(deep).constData(), 65534, 65534), 0);
    EXPECT_TRUE(MainMod::ShellSetOwner(folder, "root:admin"));
    EXPECT_EQ(log.commands("/bin/chown").size(), 2);
    EXPECT_EQ(FolderItem::owner(deep), "root");
    EXPECT_EQ(FolderItem::group(deep), "lpadmin");
}

// Without a test limit a command runs under its kind's limit, and the runner is handed the
// same one: 2 minutes for a scheduler request or a listing, 5 for making, copying,
// removing or changing the owner of files.
TEST_F(ShellHelpers, EachKindOfCommandRunsUnderItsOwnLimit)
{
    AdminTest::ScopedEnv noTestLimit("TOLVANE_ADMIN_LIMIT_MS", std::nullopt);
    const int scheduler = 2 * 60 * 1000;
    const int files = 5 * 60 * 1000;
    EXPECT_EQ(MainMod::limitMs(MainMod::Kind::Scheduler), scheduler);
    EXPECT_EQ(MainMod::limitMs(MainMod::Kind::Files), files);

    AdminTest::CommandLog log;
    EXPECT_EQ(MainMod::run("true").limitMs, scheduler);
    EXPECT_EQ(MainMod::run("true", MainMod::Kind::Files).limitMs, files);
    EXPECT_EQ(log.limits(), QStringList({QString::number(scheduler), QString::number(files)}));

    const QString source = path("source");
    TestSupport::writeFile(source, "x");
    const QString folder = path("folder");
    const struct {
        const char *what;
        std::function<void()> call;
        int limitMs;
    } cases[] = {
        {"a listing", [] { MainMod::doSecureShellString("true", 1024); }, scheduler},
        {"a scheduler request", [] { MainMod::doSecureShell("true"); }, scheduler},
        {"a new folder", [&] { MainMod::ShellMakeFolder(folder); }, files},
        {"a copy", [&] { MainMod::ShellCopy(source, folder + "/"); }, files},
        {"a change of owner", [&] { MainMod::ShellSetOwner(folder, "root:admin"); }, files},
        {"a removal", [&] { MainMod::ShellRemove(folder); }, files},
    };
    for (const auto &c : cases) {
        log.clear();
        c.call();
        EXPECT_EQ(log.limits(), QStringList{QString::number(c.limitMs)}) << c.what;
    }
}

TEST_F(ShellHelpers, RemovingWhatIsNotThereSucceeds)
{
    EXPECT_TRUE(MainMod::ShellRemove(path("never there")));
}

TEST_F(ShellHelpers, CommandsThatRunAndFailAreFailures)
{
    // Each command runs (the credentials are right) but cannot do its work.
    TestSupport::writeFile(path("file"), "x");
    EXPECT_FALSE(MainMod::ShellMakeFolder(path("file/sub")));
    EXPECT_FALSE(MainMod::ShellCopy(path("no source"), dir.path() + "/"));
    EXPECT_FALSE(MainMod::ShellCopy(path("file"), path("missing folder/")));
    EXPECT_FALSE(QFile::exists(path("missing folder")));
    EXPECT_FALSE(MainMod::ShellSetOwner(path("file"), "root:no-such-group-here"));
    EXPECT_FALSE(MainMod::ShellSetOwner(path("nothing"), "root:root"));
}

TEST_F(ShellHelpers, RefusedCommandsAreFailures)
{
    App::instance()->userPass = QStringLiteral("wrong");
    EXPECT_FALSE(MainMod::ShellMakeFolder(path("a")));
    EXPECT_FALSE(QFile::exists(path("a")));
    EXPECT_FALSE(MainMod::ShellRemove(path("never there")));
}

} // namespace
