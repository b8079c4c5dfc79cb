#include "admin/MainMod.h"

#include "platform/FolderItem.h"
#include "platform/Overrides.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"
#include "settings/AppState.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace MainMod {
namespace {

std::function<void()> &prompt()
{
    static std::function<void()> p;
    return p;
}

} // namespace

void setCredentialPrompt(std::function<void()> p) { prompt() = std::move(p); }

void askForCredentialsIfNeeded()
{
    AppState *app = AppState::instance();
    if ((!app->userPass || !app->userName) && prompt())
        prompt()();
}

QString runnerPath()
{
    const QString overridden = Overrides::adminRunner();
    return overridden.isEmpty() ? Paths::resource(QStringLiteral("secureShA")) : overridden;
}

bool isRefusal(const QString &answer)
{
    return answer.contains(QLatin1String(kRefusalText), Qt::CaseInsensitive);
}

int limitMs(Kind kind)
{
    if (const int overridden = Overrides::adminLimitMs(); overridden > 0)
        return overridden;
    // A queue request or a device listing takes seconds at most (lpq over 10,000 jobs about
    // one); the driver's files are a few megabytes, a Debug folder at most some logs.
    return kind == Kind::Files ? 5 * 60 * 1000 : 2 * 60 * 1000;
}

QString Outcome::failure() const
{
    if (done())
        return {};
    if (refused)
        return QLatin1String(kRefusalText);
    if (!started)
        return QStringLiteral("The administrator command could not be started (%1).").arg(output.trimmed());
    if (ended)
        return QStringLiteral("The administrator command did not complete within %1 seconds and was ended.")
            .arg(limitMs / 1000.0);
    for (const QString &line : output.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    if (cutShort)
        return QStringLiteral("The administrator command's answer was too long and was cut.");
    if (exitCode < 0)
        return QStringLiteral("The administrator command ended abnormally.");
    return QStringLiteral("The administrator command failed (exit status %1).").arg(exitCode);
}

QString told(const QString &headline, const QString &detail)
{
    return detail.isEmpty() ? headline : headline + QStringLiteral("\n\n") + detail;
}

Outcome secureShA(const QString &commandLine, const QString &name, const QString &password, Kind kind,
                  qsizetype maxOutputChars)
{
    ProcessRunner::Options options;
    options.maxOutputChars = maxOutputChars;
    options.input = password.toUtf8() + '\n';
    options.timeoutMs = limitMs(kind);
    // sudo passes a signal from its user on to the command: ending the group ends both.
    options.ownGroup = true;
    // The windows keep painting while an administrator command runs, as under a sheet.
    options.eventsThrough = true;
    // The runner is handed the same limit: under sudo the command runs as root, which a
    // user's signals reach only as far as sudo passes them on, so the runner ends it whole.
    const ProcessRunner::Result r
        = ProcessRunner::run(runnerPath(), {commandLine, name, QString::number(options.timeoutMs)}, options);
    Outcome outcome;
    outcome.output = r.output;
    outcome.started = r.started;
    outcome.refused = r.started && isRefusal(r.output);
    outcome.ended = r.timedOut;
    outcome.cutShort = r.cutShort;
    outcome.exitCode = r.exitCode;
    outcome.limitMs = options.timeoutMs;
    return outcome;
}

Outcome run(const QString &commandLine, Kind kind, qsizetype maxOutputChars)
{
    askForCredentialsIfNeeded();
    const AppState *app = AppState::instance();
    return secureShA(commandLine, app->userName.value_or(QString()), app->userPass.value_or(QString()), kind,
                     maxOutputChars);
}

QString doSecureShellString(const QString &commandLine, qsizetype maxOutputChars)
{
    return run(commandLine, Kind::Scheduler, maxOutputChars).output;
}

bool doSecureShell(const QString &commandLine, Kind kind)
{
    return run(commandLine, kind).done();
}

QString getUser()
{
    const passwd *pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

bool ShellCopy(const QString &source, const QString &destination)
{
    // A destination ending in "/" is a folder even when missing: cp then fails rather
    // than making a file of that name.
    const bool intoFolder = destination.endsWith(u'/') || QFileInfo(destination).isDir();
    const QString result = intoFolder ? QDir::cleanPath(destination) + u'/' + FolderItem::name(source)
                                      : destination;
    return doSecureShell(QStringLiteral("/bin/cp -R -p -f ") + Shell::quote(source) + u' '
                             + Shell::quote(destination),
                         Kind::Files)
           && FolderItem::exists(source) && FolderItem::exists(result);
}

bool ShellMakeFolder(const QString &folder)
{
    return doSecureShell(QStringLiteral("/bin/mkdir -p ") + Shell::quote(folder), Kind::Files)
           && QFileInfo(folder).isDir();
}

bool ShellRemove(const QString &item)
{
    return doSecureShell(QStringLiteral("/bin/rm -rf ") + Shell::quote(item), Kind::Files) && !FolderItem::exists(item);
}

bool ShellSetOwner(const QString &item, const QString &owner)
{
    const QString mapped = Paths::owner(owner);
    const qsizetype colon = mapped.indexOf(u':');
    const QString user = colon < 0 ? mapped : mapped.left(colon);
    // Most starts find every owner right already: look before running chown -R.
    if (colon >= 0 && FolderItem::ownedThroughout(item, user, mapped.mid(colon + 1)))
        return true;
    if (!doSecureShell(QStringLiteral("/bin/chown -R ") + Shell::quote(mapped) + u' ' + Shell::quote(item), Kind::Files))
        return false;
    return FolderItem::owner(item) == user
           && (colon < 0 || FolderItem::group(item) == mapped.mid(colon + 1));
}

bool NotNilAndExists(const QString &item)
{
    return !item.isNull() && !FolderItem::name(item).isEmpty() && FolderItem::exists(item);
}

bool NotNilAndDoesntExist(const QString &item)
{
    return !item.isNull() && !FolderItem::name(item).isEmpty() && !FolderItem::exists(item);
}

} // namespace MainMod
