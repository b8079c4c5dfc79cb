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

QString secureShA(const QString &commandLine, const QString &name, const QString &password, qsizetype maxOutputChars)
{
    ProcessRunner::Options options;
    options.maxOutputChars = maxOutputChars;
    options.input = password.toUtf8() + '\n';
    options.timeoutMs = 0;
    // The windows keep painting while an administrator command runs, as under a sheet.
    options.eventsThrough = true;
    return ProcessRunner::run(runnerPath(), {commandLine, name}, options).output;
}

QString doSecureShellString(const QString &commandLine, qsizetype maxOutputChars)
{
    askForCredentialsIfNeeded();
    const AppState *app = AppState::instance();
    return secureShA(commandLine, app->userName.value_or(QString()), app->userPass.value_or(QString()),
                     maxOutputChars);
}

std::optional<QString> secureShellAnswer(const QString &commandLine, qsizetype maxOutputChars)
{
    QString answer = doSecureShellString(commandLine, maxOutputChars);
    if (isRefusal(answer))
        return std::nullopt;
    return answer;
}

bool doSecureShell(const QString &commandLine)
{
    return !isRefusal(doSecureShellString(commandLine));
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
                         + Shell::quote(destination))
           && FolderItem::exists(source) && FolderItem::exists(result);
}

bool ShellMakeFolder(const QString &folder)
{
    return doSecureShell(QStringLiteral("/bin/mkdir -p ") + Shell::quote(folder))
           && QFileInfo(folder).isDir();
}

bool ShellRemove(const QString &item)
{
    return doSecureShell(QStringLiteral("/bin/rm -rf ") + Shell::quote(item)) && !FolderItem::exists(item);
}

bool ShellSetOwner(const QString &item, const QString &owner)
{
    const QString mapped = Paths::owner(owner);
    const qsizetype colon = mapped.indexOf(u':');
    const QString user = colon < 0 ? mapped : mapped.left(colon);
    // Most starts find every owner right already: look before running chown -R.
    if (colon >= 0 && FolderItem::ownedThroughout(item, user, mapped.mid(colon + 1)))
        return true;
    if (!doSecureShell(QStringLiteral("/bin/chown -R ") + Shell::quote(mapped) + u' ' + Shell::quote(item)))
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
