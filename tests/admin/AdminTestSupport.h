#pragma once

#include "ScopedEnv.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class QDateTime;

namespace AdminTest {

// Sets (or unsets) an environment variable for as long as it lives.
using ScopedEnv = TestSupport::ScopedEnv;


// The build's Resources folder, as the test main set it before the tests moved
// TOLVANE_RESOURCES onto a bundle copy of their own.
QString buildResources();

// The root under which the tests' bundle stands where the installed utility would.
QString bundleRoot();

// The runner the test main installed (the fake one).
QString fakeRunner();

// Puts a runner in front of the fake one that logs every command line it is given, and
// the time limit that comes with it.
class CommandLog
{
public:
    CommandLog();
    QStringList commands() const;
    // The logged lines that begin with the prefix.
    QStringList commands(const QString &prefix) const;
    // The time limit each command was handed, in order.
    QStringList limits() const;
    void clear();

private:
    QTemporaryDir m_dir;
    QString m_log;
    QString m_limits;
    std::optional<ScopedEnv> m_runner;
};

// The real runner, run as root, checking passwords against a shadow file that holds
// root's entry for the given password (or the given raw hash field).
class RealRunnerAsRoot
{
public:
    explicit RealRunnerAsRoot(const QString &password);
    static RealRunnerAsRoot withHashField(const QString &hashField);
    QString runner() const;

private:
    struct Raw {};
    RealRunnerAsRoot(Raw, const QString &hashField);
    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_shadow;
    std::optional<ScopedEnv> m_runner;
};

// A command line run through MainMod::run under a short limit, and how it must go.
struct CommandToOutlive {
    const char *what;
    const char *command;   // %1: a traced sleep
    bool ended;            // ended at its limit, else done
};

// Runs the command with a traced sleep of its own, under the limit TOLVANE_ADMIN_LIMIT_MS: the
// call returns within the limit and the grace, the command was ended or done as the case
// says, and nothing of the line's group is left afterwards.
void expectNothingOutlives(const CommandToOutlive &c);

// crypt(3) of the password with a fresh SHA-512 salt.
QString hashPassword(const QString &password);

// A temporary folder everyone may enter (for programs run as another user).
class OpenDir
{
public:
    OpenDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Sets an item's modification time (files and folders alike).
bool setModified(const QString &path, const QDateTime &time);

using TestSupport::whenModalShows;

} // namespace AdminTest
