/*
 * Helpers for tests: a private CUPS daemon, temporary roots, captured notifier messages, a tmpfs
 * to fill, files, processes found through /proc, shell-quoting probes and event-loop control.
 * Several are scope guards that change something global (an environment variable, the notifier's
 * handler, a mount, a polling timer) in their constructor and put it back in their destructor, so
 * each must outlive the code it watches. The /proc readers parse a stat line from its last ')',
 * since a command name may hold brackets and blanks. The loop helpers remove pending quits so a
 * loop one test ended does not end the next test's waits.
 */
#include "TestSupport.h"

#include "app/App.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QWidget>

#include <memory>
#include <utility>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace TestSupport {

quint16 freeUdpPort()
{
    QUdpSocket probe;
    // Binding to port 0 lets the system choose an unbound port, which localPort reports; the probe
    // socket is released on return.
    probe.bind(QHostAddress::AnyIPv4, 0);
    return probe.localPort();
}

QString fixturePassword()
{
    const QByteArray v = qgetenv("TOLVANE_FAKE_PASSWORD");
    // An unset and an empty variable both fall back to the built-in password.
    return v.isEmpty() ? QStringLiteral("fixture-password") : QString::fromUtf8(v);
}

void holdFixtureCredentials()
{
    const passwd *pw = getpwuid(getuid());
    // Without a passwd entry for the user id, the name falls back to "root".
    App::instance()->userName = QString::fromLocal8Bit(pw ? pw->pw_name : "root");
    App::instance()->userPass = fixturePassword();
    App::instance()->currentUser = *App::instance()->userName;
}

QString cupsDir() { return QString::fromLocal8Bit(qgetenv("TOLVANE_TEST_CUPSD")); }
QString cupsSocket() { return cupsDir() + QStringLiteral("/cups.sock"); }
QString captureDir() { return cupsDir() + QStringLiteral("/capture"); }

Run cups(const QString &program, const QStringList &arguments)
{
    ProcessRunner::Options options;
    options.timeoutMs = 30000;
    const auto r = ProcessRunner::run(program, arguments, options);
    // Only the output and exit code of the runner's result are kept.
    return {r.output, r.exitCode};
}

::testing::AssertionResult cupsRunning()
{
    // Checked before calling lpstat, so a run outside ctest gets the setup message rather than a
    // socket error.
    if (cupsDir().isEmpty())
        return ::testing::AssertionFailure()
               << "TOLVANE_TEST_CUPSD is not set: run the tests through ctest, which starts the private cupsd";
    const Run r = cups(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    // lpstat -r prints "scheduler is running" when the daemon answers; any other output fails,
    // quoting it and naming the error log.
    if (!r.output.contains(QLatin1String("is running")))
        return ::testing::AssertionFailure()
               << "the private cupsd at " << cupsSocket().toStdString()
               << " does not answer (lpstat -r said: " << r.output.trimmed().toStdString()
               << "); see " << cupsDir().toStdString() << "/log/error_log";
    return ::testing::AssertionSuccess();
}

QStringList waitForCapturedJobs(int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QStringList jobs;
    // As a do-while, the folder is listed at least once, so a timeout of 0 still returns what is
    // already there; it is polled every 100 ms, sorted by name.
    do {
        jobs = QDir(captureDir()).entryList({QStringLiteral("*.job")}, QDir::Files, QDir::Name);
        if (jobs.size() >= count)
            break;
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    // Names become absolute paths; on timeout the shorter list is returned as it is, so callers
    // check its size.
    for (QString &j : jobs)
        j = captureDir() + u'/' + j;
    return jobs;
}

TempRoot::TempRoot()
{
    // Readable by the private cupsd, which runs backends and filters as lp.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           | QFile::ReadGroup | QFile::ExeGroup
                                           | QFile::ReadOther | QFile::ExeOther);
    // An earlier root is remembered so that it comes back on destruction.
    if (qEnvironmentVariableIsSet("TOLVANE_ROOT"))
        m_previous = qgetenv("TOLVANE_ROOT");
    // Set after the permissions change, so the root names a folder the lp user can already
    // traverse.
    qputenv("TOLVANE_ROOT", m_dir.path().toLocal8Bit());
}

TempRoot::~TempRoot()
{
    // With no earlier value the variable is removed, as it was before construction.
    if (m_previous)
        qputenv("TOLVANE_ROOT", *m_previous);
    else
        qunsetenv("TOLVANE_ROOT");
}

void TempRoot::mkpath(const QString &systemPath) const
{
    // Goes through operator(), so the folder is always made under the root and never at the system
    // path itself.
    QDir().mkpath((*this)(systemPath));
}

CapturedMessages::CapturedMessages(int answer)
    : m_answer(answer)
{
    // The handler captures this, so the object must stay alive while the notifier can call it;
    // each message is stored and the current answer returned, which setAnswer may change between
    // messages.
    Notifier::setHandler([this](const Notifier::Shown &s) {
        m_shown.push_back(s);
        return m_answer;
    });
}

CapturedMessages::~CapturedMessages()
{
    // Clearing the handler keeps the notifier from calling a destroyed object.
    Notifier::setHandler(nullptr);
}

QStringList CapturedMessages::texts() const
{
    QStringList out;
    for (const auto &s : m_shown)
        out << s.text;
    return out;
}

SmallDisk::SmallDisk(const QString &folder, int kilobytes)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    // The size is in kilobytes: 64 gives "size=64k,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    // A failed mount leaves m_whyNot non-empty, which is what mounted() tests; errno is read right
    // after the call.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        m_whyNot = QStringLiteral("needs root: a full disk is a small tmpfs mounted here, and the mount failed (%1)")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk()
{
    // Only a mount that succeeded is undone; MNT_DETACH detaches it even while files there are
    // open.
    if (mounted())
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SmallDisk::fill() const
{
    QFile filler(m_folder + QStringLiteral("/.filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    // 4 KiB blocks are written until a write comes up short or a flush fails, as on a full tmpfs;
    // a file that cannot be opened leaves the disk as it was.
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

void writeFile(const QString &path, const QByteArray &content, int mode)
{
    // Parent folders are made first, so a path in a new subfolder can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Throws rather than returning, so a test stops at the setup step that failed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(content);
    f.close();
    // The default -1 keeps the mode the file was created with; chmod runs after close, once the
    // content is written.
    if (mode >= 0)
        ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A missing stat file means the process is gone, which counts as ended.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter sits two bytes after the last ')', past the bracket and a blank: "123 (a)
    // b) Z 1" gives "Z".
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

bool groupEnded(qint64 group)
{
    // Entries without a readable stat file are skipped.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // After the name, whose brackets and blanks are anyone's: state, parent, group.
        const QByteArray line = stat.readAll();
        // After the name, field 0 is the state, 1 the parent and 2 the group: "S 1 4321 ..." gives
        // group 4321.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Any member of the group that is not a zombie means the group has not ended.
        if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z")
            return false;
    }
    return true;
}

// The length runs from 1000000 to 9999999 seconds, a seven-digit number another command line is
// unlikely to hold.
TracedSleep::TracedSleep()
    : m_seconds(1000000 + qint64(QRandomGenerator::global()->bounded(9000000)))
{
}

TracedSleep::~TracedSleep()
{
    // SIGKILL cannot be caught, so no process still running the command outlives the object.
    for (const qint64 pid : left())
        ::kill(pid_t(pid), SIGKILL);
}

QString TracedSleep::command() const { return QStringLiteral("sleep %1").arg(m_seconds); }

QList<qint64> TracedSleep::left() const
{
    const QByteArray wanted = command().toUtf8();
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Non-numeric entries are not processes, and this process is left out.
        if (!number || pid == getpid())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // Arguments are NUL-separated: "sleep" and its length are two of them.
        if (cmdline.readAll().replace('\0', ' ').contains(wanted) && !processEnded(pid))
            found << pid;
    }
    return found;
}

ShellPayload::ShellPayload()
    : m_dir(QDir::tempPath() + QStringLiteral("/tolvane-inject-XXXXXX"))
{
    marker = m_dir.filePath(QStringLiteral("marker"));
    // Four routes to a shell command, each touching the same marker: closing a single quote, $( ),
    // backticks and closing a double quote.
    text = "x'; touch " + marker + "; echo '$(touch " + marker + ")`touch " + marker + "`\"; touch " + marker + "; \"";
    // A blank in the marker's path would split it into two words for the unquoted touch, so the
    // payload stays unready.
    if (!m_dir.isValid() || marker.contains(u' '))
        return;
    QProcess control;
    // The control run pastes the payload unquoted after "true"; the marker appearing shows the
    // payload runs commands there, and its removal readies the real test.
    control.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), "true " + text});
    m_ready = control.waitForFinished() && QFile::exists(marker) && QFile::remove(marker);
}

void ShellPayload::standIn(const QString &tool) const
{
    writeFile(m_dir.filePath("bin/" + tool), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ARGS_FILE\"\n",
              0755);
}

QStringList ShellPayload::run(const QString &line) const
{
    const QString args = m_dir.filePath(QStringLiteral("args"));
    QFile::remove(args);
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), m_dir.filePath(QStringLiteral("bin")) + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("ARGS_FILE"), args);
    sh.setProcessEnvironment(env);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    sh.waitForFinished();
    // The record ends with a newline, so split leaves an empty last element that is dropped:
    // "a\nb\n" gives {"a", "b"}, and no record gives {}.
    QStringList out = QString::fromUtf8(readFile(args)).split(u'\n');
    out.removeLast();
    return out;
}

int runApplication()
{
    const int code = QCoreApplication::exec();
    // A Quit event still queued after the loop returned is removed, so it cannot end the next wait
    // at once.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
    return code;
}

bool takePendingExit()
{
    QEventLoop probe;
    // The zero timer ends the probe with 1 when its loop runs normally; any other result means a
    // pending end stopped it first.
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    if (probe.exec() == 1)
        return false;
    // The application's loop forgets a pending end as it starts; this one ends at once.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return true;
}

ModalHook::ModalHook(QTimer *timer)
    : m_timer(timer)
{
}

// The moved-from hook keeps a null timer, so its destructor deletes nothing.
ModalHook::ModalHook(ModalHook &&other) noexcept
    : m_timer(std::exchange(other.m_timer, nullptr))
{
}

ModalHook::~ModalHook()
{
    // Deleting the timer stops the polling and frees the lambda holding the test's action, which
    // disarms the hook.
    delete m_timer;
}

namespace {

ModalHook whenModal(std::function<bool(const QWidget *)> isIt, std::function<void(QWidget *)> action)
{
    // The timer has no parent; the returned hook owns it.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, isIt = std::move(isIt), action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        // A modal window not yet visible is skipped and checked again at the next tick.
        if (!modal || !isIt(modal) || !modal->isVisible())
            return;
        // Stopped before the action runs, so an action that opens a nested loop is not started a
        // second time by a later tick.
        timer->stop();
        action(modal);
    });
    timer->start(20);
    return ModalHook(timer);
}

} // namespace

ModalHook whenModalShows(const char *className, const std::function<void(QWidget *)> &action)
{
    // inherits matches the named class or any class derived from it.
    return whenModal([className](const QWidget *modal) { return modal->inherits(className); }, action);
}

ModalHook whenShownModal(const QMetaObject &type, std::function<void(QWidget *)> action)
{
    // type is captured by reference, so the meta-object must outlive the hook; cast matches the
    // type and its subclasses.
    return whenModal([&type](const QWidget *modal) { return type.cast(modal) != nullptr; }, std::move(action));
}

} // namespace TestSupport
