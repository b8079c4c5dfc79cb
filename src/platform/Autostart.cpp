/*
 * Stands in for launchctl on a desktop that uses XDG autostart entries: `load` turns a launchd
 * property list into a `.desktop` file named after its label, `unload` removes that file, and
 * `start` and `stop` launch or end the program the entry names. Each public call first adds a
 * "launchctl <verb> <argument>" line to a shared record, which `recordedCalls` reads and
 * `clearRecordedCalls` empties. The entry file links the calls: `start`, `stop` and `unload` read
 * the program back from the Exec line that `load` wrote, so an entry must exist before they do
 * anything to processes.
 */
#include "platform/Autostart.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace Autostart {
namespace {

QStringList &calls()
{
    // One list for the whole process, shared by every call; it grows until `clearRecordedCalls`.
    static QStringList c;
    return c;
}

void record(const QString &verb, const QString &argument)
{
    calls() << QStringLiteral("launchctl %1 %2").arg(verb, argument);
}

// A label becomes a file name and a line of the entry: it must stay one name inside
// the autostart folder and one line.
bool usableLabel(const QString &label)
{
    // A slash would put the entry in another folder.
    if (label.isEmpty() || label == QLatin1String(".") || label == QLatin1String("..")
        || label.contains(u'/'))
        return false;
    for (const QChar c : label) {
        // A control character such as a newline would end the Name= line early and start a key of
        // its own.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// The Exec value of a desktop entry: every argument in double quotes with the four
// characters the quoting rule reserves escaped, "%" doubled for the field-code rule,
// then the general string escapes (applied last, so a backslash ends up as four).
QString execValue(const QStringList &arguments)
{
    QStringList quoted;
    for (const QString &a : arguments) {
        QString q;
        for (const QChar c : a) {
            // Example: the argument $HOME becomes "\$HOME" here, then "\\$HOME" after the general
            // escapes below.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                q += u'\\';
            q += c;
        }
        quoted << u'"' + q + u'"';
    }
    QString line = quoted.join(u' ');
    // This is done after the quoting, so a % in any argument reads back as a single one.
    line.replace(u'%', QLatin1String("%%"));

    QString escaped;
    for (const QChar c : line) {
        if (c == u'\\')
            escaped += QLatin1String("\\\\");
        else if (c == u'\n')
            escaped += QLatin1String("\\n");
        else if (c == u'\t')
            escaped += QLatin1String("\\t");
        else if (c == u'\r')
            escaped += QLatin1String("\\r");
        else
            escaped += c;
    }
    return escaped;
}

// Reverses execValue for the entries we write (and plain unquoted words).
QStringList execArguments(const QString &value)
{
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // This first pass undoes the general escapes. \s gives a space, any other escaped
        // character stands for itself, and a lone backslash at the end stays as it is.
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            line += n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n == u'r' ? QChar(u'\r')
                  : n == u's' ? QChar(u' ') : n;
        } else {
            line += c;
        }
    }
    line.replace(QLatin1String("%%"), QLatin1String("%"));

    QStringList arguments;
    QString current;
    bool inWord = false;
    bool quoted = false;
    // The second pass splits at spaces outside quotes, and inside quotes a backslash keeps the
    // next character; for example "a b" c gives the two arguments `a b` and `c`.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < line.size())
                current += line.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            // Setting inWord at the opening quote keeps "" as one empty argument.
            quoted = inWord = true;
        } else if (c == u' ') {
            if (inWord)
                arguments << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        arguments << current;
    return arguments;
}

QStringList entryArguments(const QString &label)
{
    if (!usableLabel(label))
        return {};
    QFile file(entryPath(label));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Only the first Exec= line counts; sections and other keys are not told apart.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("Exec=")))
            return execArguments(line.mid(5));
    }
    return {};
}

// This user's processes running the program, directly or as a script's interpreter.
QList<pid_t> runningProcesses(const QString &program)
{
    QList<pid_t> found;
    const QByteArray wanted = QFile::encodeName(program);
    // Every numeric entry of /proc is a process; this process itself is skipped.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (!numeric || pid == getpid())
            continue;
        struct stat st;
        // The owner of /proc/<pid> must be the effective user, so other users' processes are never
        // signalled.
        if (::stat(QFile::encodeName(QStringLiteral("/proc/") + entry).constData(), &st) != 0
            || st.st_uid != geteuid())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> argv = cmdline.readAll().split('\0');
        // argv[1] matches a script run by an interpreter, as in /bin/sh /path/script. Both compare
        // the exact bytes, so a program started through another spelling of its path is not found.
        if ((!argv.isEmpty() && argv.at(0) == wanted) || (argv.size() > 1 && argv.at(1) == wanted))
            found << pid;
    }
    return found;
}

void endProcesses(const QString &label)
{
    // The program is the entry's first argument; with no entry or no Exec line nothing is
    // signalled.
    const QStringList arguments = entryArguments(label);
    if (arguments.isEmpty())
        return;
    // SIGTERM only, with no wait for the processes to end.
    for (const pid_t pid : runningProcesses(arguments.first()))
        ::kill(pid, SIGTERM);
}

} // namespace

QString entryPath(const QString &label)
{
    // Falls back to ~/.config when Qt gives no location.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return Paths::system(config + QStringLiteral("/autostart/") + label + QStringLiteral(".desktop"));
}

Agent readAgent(const QString &plistPath)
{
    QFile file(plistPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};

    // The top-level dict only: key, then its value.
    Agent agent;
    QXmlStreamReader xml(&file);
    // plist is depth 1 and its dict depth 2, so the top-level keys and values sit at depth 3.
    // readElementText consumes the end element, which is why depth is lowered by hand.
    int depth = 0;
    QString key;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QStringView name = xml.name();
            if (depth == 3 && name == QLatin1String("key")) {
                key = xml.readElementText();
                --depth;
            } else if (depth == 3 && name == QLatin1String("string")) {
                const QString value = xml.readElementText();
                --depth;
                if (key == QLatin1String("Label"))
                    agent.label = value;
                else if (key == QLatin1String("Program") && agent.arguments.isEmpty())
                    agent.arguments << value;
            } else if (depth == 3 && name == QLatin1String("array") && key == QLatin1String("ProgramArguments")) {
                agent.arguments.clear();
                // readNextStartElement consumes the array's end element, so depth is lowered by
                // hand after the loop.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("string"))
                        agent.arguments << xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // Malformed XML gives an empty Agent even when some keys were read.
    if (xml.hasError())
        return {};
    // Only an absolute program path goes through Paths::system.
    if (!agent.arguments.isEmpty() && agent.arguments.first().startsWith(u'/'))
        agent.arguments.first() = Paths::system(agent.arguments.first());
    return agent;
}

void stop(const QString &label)
{
    record(QStringLiteral("stop"), label);
    endProcesses(label);
}

void unload(const QString &plistPath)
{
    record(QStringLiteral("unload"), plistPath);
    // Without a label the file name stands in: /x/com.foo.agent.plist gives com.foo.agent.
    QString label = readAgent(plistPath).label;
    if (label.isEmpty())
        label = QFileInfo(plistPath).completeBaseName();
    if (!usableLabel(label))
        return;
    endProcesses(label);
    // The processes are ended before the entry goes, since endProcesses finds the program through
    // the entry.
    QFile::remove(entryPath(label));
}

bool load(const QString &plistPath)
{
    record(QStringLiteral("load"), plistPath);
    const Agent agent = readAgent(plistPath);
    // Without a usable label or any argument nothing is written.
    if (!usableLabel(agent.label) || agent.arguments.isEmpty())
        return false;

    const QString path = entryPath(agent.label);
    // The autostart folder may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + agent.label + u'\n';
    text += QStringLiteral("Exec=") + execValue(agent.arguments) + u'\n';
    text += QStringLiteral("NoDisplay=true\nX-GNOME-Autostart-enabled=true\n");
    // A full disk keeps the old entry; a link planted at the entry's place is replaced, not followed.
    return SafeFile::replace(path, text.toUtf8());
}

void start(const QString &label)
{
    record(QStringLiteral("start"), label);
    QStringList arguments = entryArguments(label);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    // Nothing starts when the program is not executable or is already running; whether
    // startDetached succeeded is not checked.
    if (!QFileInfo(program).isExecutable() || !runningProcesses(program).isEmpty())
        return;
    QProcess::startDetached(program, arguments);
}

QStringList recordedCalls() { return calls(); }
void clearRecordedCalls() { calls().clear(); }

} // namespace Autostart
