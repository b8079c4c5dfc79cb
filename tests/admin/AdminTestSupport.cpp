/*
 * Supplies shared fixtures for the administrator tests: a global gtest environment that moves
 * TOLVANE_RESOURCES onto a copied bundle before any test, scoped objects that swap
 * TOLVANE_ADMIN_RUNNER for a logging wrapper or for the real runner checking a private shadow
 * file, and helpers for hashing passwords, timing commands under a limit and setting file times.
 * Each scoped object owns a QTemporaryDir and restores the environment through ScopedEnv when it
 * is destroyed.
 */
#include "AdminTestSupport.h"

#include "TestSupport.h"
#include "admin/MainMod.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace AdminTest {
namespace {

// Function-local statics hold the values saved in SetUp, so the accessors work whatever order the
// globals start in.
QString &savedBuildResources()
{
    static QString path;
    return path;
}

QString &savedFakeRunner()
{
    static QString path;
    return path;
}

QString &savedBundleRoot()
{
    static QString path;
    return path;
}

// Every test of this program works on a copy of the Resources folder inside a bundle
// folder whose name has a blank, so sources can be touched and quoting shows. The
// bundle stands where the installed utility would under a root of its own, and holds
// a small stand-in for the executable in bin/.
class BundleCopy : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Both variables are read before TOLVANE_RESOURCES is repointed, so buildResources keeps
        // the build's folder.
        savedBuildResources() = QString::fromLocal8Bit(qgetenv("TOLVANE_RESOURCES"));
        savedFakeRunner() = QString::fromLocal8Bit(qgetenv("TOLVANE_ADMIN_RUNNER"));
        ASSERT_TRUE(m_dir.isValid());
        savedBundleRoot() = m_dir.path();
        const QString bundle = m_dir.filePath(QStringLiteral("Library/Printers/Tolvane/Utility/Tolvane Utility"));
        QDir().mkpath(bundle + QStringLiteral("/bin"));
        QFile executable(bundle + QStringLiteral("/bin/")
                         + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        ASSERT_TRUE(executable.open(QIODevice::WriteOnly) && executable.write("#!/bin/sh\n") > 0);
        executable.close();
        // cp -a copies the folder together with its modes and times.
        const auto copy = ProcessRunner::run(QStringLiteral("cp"),
                                             {QStringLiteral("-a"), savedBuildResources(), bundle + QStringLiteral("/Resources")});
        ASSERT_TRUE(copy.ok()) << copy.output.toStdString();
        qputenv("TOLVANE_RESOURCES", (bundle + QStringLiteral("/Resources")).toLocal8Bit());
    }

private:
    QTemporaryDir m_dir;
};

// Registering during static initialisation makes gtest run SetUp once before the first test; gtest
// owns and deletes the environment.
[[maybe_unused]] ::testing::Environment *const bundleCopy = ::testing::AddGlobalTestEnvironment(new BundleCopy);

} // namespace

QString buildResources() { return savedBuildResources(); }
QString fakeRunner() { return savedFakeRunner(); }
QString bundleRoot() { return savedBundleRoot(); }

CommandLog::CommandLog()
    : m_log(m_dir.filePath(QStringLiteral("commands.log")))
    , m_limits(m_dir.filePath(QStringLiteral("limits.log")))
{
    const QString wrapper = m_dir.filePath(QStringLiteral("logging-runner"));
    // One line per command; a command line with line breaks keeps them escaped.
    TestSupport::writeFile(wrapper,
                           QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" | tr '\\n' '\\001' >> %1\necho >> %1\n"
                                          "printf '%s\\n' \"$3\" >> %3\nexec %2 \"$@\"\n")
                               .arg(Shell::quote(m_log), Shell::quote(fakeRunner()), Shell::quote(m_limits))
                               .toUtf8(),
                           0755);
    // The wrapper stays installed for as long as the log, since m_runner restores the previous
    // value on destruction.
    m_runner.emplace("TOLVANE_ADMIN_RUNNER", wrapper.toLocal8Bit());
}

QStringList CommandLog::commands() const
{
    QStringList lines;
    // The wrapper wrote each command with its newlines as \001 plus a closing newline: "a\nb" is
    // stored as "a\001b\001", read back as "a\nb\n" and chopped to "a\nb".
    for (QString line : QString::fromUtf8(TestSupport::readFile(m_log)).split(u'\n', Qt::SkipEmptyParts)) {
        line.replace(QChar(1), u'\n');
        lines << line.chopped(1);
    }
    return lines;
}

QStringList CommandLog::commands(const QString &prefix) const
{
    QStringList lines;
    for (const QString &line : commands()) {
        if (line.startsWith(prefix))
            lines << line;
    }
    return lines;
}

QStringList CommandLog::limits() const
{
    return QString::fromUtf8(TestSupport::readFile(m_limits)).split(u'\n', Qt::SkipEmptyParts);
}

void CommandLog::clear()
{
    QFile::remove(m_log);
    QFile::remove(m_limits);
}

void expectNothingOutlives(const CommandToOutlive &c)
{
    SCOPED_TRACE(c.what);
    // The limit comes from the environment, so the calling test must set TOLVANE_ADMIN_LIMIT_MS
    // first.
    const int limitMs = qEnvironmentVariableIntValue("TOLVANE_ADMIN_LIMIT_MS");
    ASSERT_GT(limitMs, 0) << "the test sets the limit";
    TestSupport::TracedSleep sleep;
    // With a 500 ms limit the call must return in under 500 + 2000 + 1500 = 4000 ms.
    QElapsedTimer timer;
    timer.start();
    // The line's own shell is the first of its group, under either runner: its number names it.
    const MainMod::Outcome outcome = MainMod::run("echo $$; " + QString::fromUtf8(c.command).arg(sleep.command()));
    // The limit, the 2 s the caller gives the runner's group after SIGTERM, and a margin for a
    // busy machine.
    EXPECT_LT(timer.elapsed(), limitMs + 2000 + 1500);
    EXPECT_EQ(outcome.ended, c.ended);
    EXPECT_EQ(outcome.done(), !c.ended) << outcome.failure().toStdString();
    // section takes the first line, the number echo $$ printed; toLongLong gives 0 for anything
    // else, which the next assertion rejects.
    const qint64 group = outcome.output.section('\n', 0, 0).toLongLong();
    ASSERT_GT(group, 0) << outcome.output.toStdString();
    // What was killed last may take a moment to die.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TestSupport::groupEnded(group); }));
    EXPECT_EQ(sleep.left().size(), 0);
}

QString hashPassword(const QString &password)
{
    ProcessRunner::Options options;
    // The script reads one line and chomps it, so the newline appended here ends the password.
    options.input = password.toUtf8() + '\n';
    // The salt is 16 characters drawn from a–z and 0–9, and the '$6$' prefix selects SHA-512 in
    // crypt.
    const auto r = ProcessRunner::run(
        QStringLiteral("perl"),
        {QStringLiteral("-e"),
         QStringLiteral("my $p = <STDIN>; chomp $p; my @c = ('a'..'z', 0..9);"
                        " my $s = join '', map { $c[rand @c] } 1..16; print crypt($p, '$6$' . $s . '$');")},
        options);
    return r.output;
}

RealRunnerAsRoot::RealRunnerAsRoot(const QString &password)
    : RealRunnerAsRoot(Raw{}, hashPassword(password))
{
}

RealRunnerAsRoot RealRunnerAsRoot::withHashField(const QString &hashField)
{
    return RealRunnerAsRoot(Raw{}, hashField);
}

RealRunnerAsRoot::RealRunnerAsRoot(Raw, const QString &hashField)
{
    const QString shadow = m_dir.filePath(QStringLiteral("shadow"));
    // Only root's line carries the given hash field.
    TestSupport::writeFile(shadow, QStringLiteral("daemon:*:19000:0:99999:7:::\nroot:%1:19000:0:99999:7:::\n")
                                       .arg(hashField)
                                       .toUtf8(),
                           0600);
    m_shadow.emplace("TOLVANE_RUNNER_SHADOW", shadow.toLocal8Bit());
    m_runner.emplace("TOLVANE_ADMIN_RUNNER", runner().toLocal8Bit());
}

QString RealRunnerAsRoot::runner() const
{
    return buildResources() + QStringLiteral("/secureShA");
}

OpenDir::OpenDir()
{
    // Owner rwx, group and others r-x, as 0755.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

bool setModified(const QString &path, const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    // Access and modification times get the same value, split into seconds and nanoseconds: 1500
    // ms becomes {1, 500000000}.
    const timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000}, {ms / 1000, (ms % 1000) * 1000000}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace AdminTest
