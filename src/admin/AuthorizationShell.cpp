/*
 * Runs a tool as administrator through a runner process and passes its output on by polling.
 * AuthorizeAndExecute settles the credentials once: the ones set on this object, else the
 * application's held ones, asking for them when none are held. It then starts the runner, writes
 * the password as the first input line and waits for the runner's authorised marker. After that a
 * 10 ms timer calls Poll, which moves output into buffer and emits DataAvailable and then
 * Completed. ReadAll drains buffer while Result only reads it.
 */
#include "admin/AuthorizationShell.h"

#include "admin/MainMod.h"
#include "settings/AppState.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// The runner's first line once the credentials are accepted and the tool starts.
constexpr char kAuthorised[] = "authorised\n";
// How long authorising may take (sudo waits a little after a wrong password).
constexpr int kStartMs = 30000;

} // namespace

AuthorizationShell::AuthorizationShell(QObject *parent)
    : QObject(parent)
{
}

AuthorizationShell::AuthorizationShell(const QString &user, const QString &pass, QObject *parent)
    : AuthorizationShell(parent)
{
    SetUsernameAndPassword(user, pass);
}

AuthorizationShell::~AuthorizationShell()
{
    freeAuthorization();
    // A runner still going is ended with its owner.
    if (file && file->state() != QProcess::NotRunning) {
        file->kill();
        file->waitForFinished(5000);
    }
}

void AuthorizationShell::SetUsernameAndPassword(const QString &user, const QString &pass)
{
    // Credentials given after an authorization exists are dropped, so a running session keeps the
    // user it started with.
    if (!authRef)
        usernamePassword = Credentials{user, pass};
}

bool AuthorizationShell::AuthorizeAndExecute(const QString &tool, const QStringList &arguments)
{
    if (zIsLive) {
        errNum = kBusy;
        return false;
    }

    // Set credentials win over the application's; the authorization is kept across calls until
    // freed or refused.
    if (!authRef) {
        if (usernamePassword) {
            authRef = usernamePassword;
        } else {
            MainMod::askForCredentialsIfNeeded();
            const AppState *app = AppState::instance();
            if (!app->userName || !app->userPass) {
                errNum = kDenied;
                return false;
            }
            authRef = Credentials{*app->userName, *app->userPass};
        }
    }

    if (!QFileInfo::exists(tool)) {
        errNum = kToolExecuteFailure;
        return false;
    }

    delete file;
    file = new QProcess(this);
    file->setProcessChannelMode(QProcess::MergedChannels);
    // The runner gets the user and tool on its command line, but the password only through
    // standard input below.
    file->start(MainMod::runnerPath(), QStringList{QStringLiteral("--argv"), authRef->user, tool} + arguments);
    if (!file->waitForStarted(10000)) {
        errNum = kToolExecuteFailure;
        return false;
    }
    file->write(authRef->pass.toUtf8() + '\n');

    // The runner says "authorised" before the tool's own output; without it, it ended.
    QByteArray head;
    const QDeadlineTimer deadline(kStartMs);
    // Reads until the first full line arrives, the runner exits or the deadline passes, waiting at
    // most the remaining time and never 0 ms.
    while (!head.contains('\n') && file->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        file->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        head += file->readAll();
    }
    head += file->readAll();
    if (!head.startsWith(kAuthorised)) {
        errNum = MainMod::isRefusal(QString::fromUtf8(head)) ? kDenied : kToolExecuteFailure;
        // Dropping refused credentials makes the next call take new ones instead of retrying the
        // same ones.
        if (errNum == kDenied)
            authRef.reset();
        file->kill();
        file->waitForFinished(5000);
        return false;
    }
    // Output that followed the marker in the same read is kept for the first Poll, so none of the
    // tool's output is lost.
    pending = head.mid(int(sizeof kAuthorised) - 1);

    zIsLive = true;
    errNum = 0;
    if (!zPollTimer) {
        zPollTimer = new QTimer(this);
        zPollTimer->setInterval(10);
        connect(zPollTimer, &QTimer::timeout, this, &AuthorizationShell::pHandlePollTimerAction);
    }
    zPollTimer->start();
    return true;
}

void AuthorizationShell::pHandlePollTimerAction()
{
    if (zIsLive)
        Poll();
    if (!zIsLive && zPollTimer)
        zPollTimer->stop();
}

void AuthorizationShell::Poll()
{
    QByteArray output;
    if (zIsLive) {
        output = pending;
        pending.clear();
        // A zero wait lets the event loop-less process deliver what is ready without blocking the
        // poll.
        file->waitForReadyRead(0);
        output += file->readAll();
        // A final read after exit catches output that arrived together with the end of the
        // process.
        if (file->state() == QProcess::NotRunning) {
            output += file->readAll();
            zIsLive = false;
        }
    }
    buffer += output;
    if (!output.isEmpty())
        Q_EMIT DataAvailable();
    if (!zIsLive)
        Q_EMIT Completed();
}

QString AuthorizationShell::ReadAll()
{
    const QString text = QString::fromUtf8(buffer);
    buffer.clear();
    return text;
}

QString AuthorizationShell::Result() const { return QString::fromUtf8(buffer); }
int AuthorizationShell::ErrorNumber() const { return errNum; }
bool AuthorizationShell::IsLive() const { return zIsLive; }

void AuthorizationShell::Write(const QString &s)
{
    if (zIsLive)
        file->write(s.toUtf8());
}

void AuthorizationShell::WriteLine(const QString &s)
{
    Write(s + u'\n');
}

void AuthorizationShell::freeAuthorization()
{
    if (zPollTimer) {
        zPollTimer->stop();
        zPollTimer->disconnect(this);
        delete zPollTimer;
        zPollTimer = nullptr;
    }
    authRef.reset();
}

void AuthorizationShell::Close()
{
    freeAuthorization();
}

void AuthorizationShell::Reset()
{
    // Also clears the live flag and both output stores, so a later call starts from nothing.
    freeAuthorization();
    errNum = 0;
    zIsLive = false;
    buffer.clear();
    pending.clear();
}
