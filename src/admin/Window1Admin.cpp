/*
 * Splits a command line into a tool and its arguments, then starts the tool as administrator
 * through an AuthorizationShell that is polled every 10 ms. Authorise starts the poll timer before
 * the shell runs the tool. Each tick calls Poll, DataAvailable copies what was read into
 * ShellReturned, and Completed stops the timer. shared() makes one instance owned by the
 * application object, and makes a new one if that one was destroyed.
 */
#include "admin/Window1Admin.h"

#include "admin/AuthorizationShell.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

// Stands for an escaped blank ("\ ") while the line is split at blanks.
constexpr QChar kBlank(1);

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

} // namespace

Window1Admin::Window1Admin(QObject *parent)
    : QObject(parent)
    , m_authSh(new AuthorizationShell(this))
    , m_tmPoller(new QTimer(this))
{
    m_authSh->setObjectName(QStringLiteral("authSh"));
    m_tmPoller->setObjectName(QStringLiteral("tmPoller"));
    m_tmPoller->setInterval(10);
    connect(m_authSh, &AuthorizationShell::Completed, this, &Window1Admin::authSh_Completed);
    connect(m_authSh, &AuthorizationShell::DataAvailable, this, &Window1Admin::authSh_DataAvailable);
    connect(m_tmPoller, &QTimer::timeout, this, &Window1Admin::tmPoller_Action);
}

Window1Admin &Window1Admin::shared()
{
    static QPointer<Window1Admin> instance;
    if (!instance)
        instance = new Window1Admin(QCoreApplication::instance());
    return *instance;
}

Window1Admin::ToolLine Window1Admin::splitCommandLine(const QString &commandLine)
{
    QString line = commandLine;
    // Escaped blanks become kBlank so the splits at ' ' below keep them inside one word; they turn
    // back into blanks in the tool and in each argument.
    line.replace(QLatin1String("\\ "), QString(kBlank));

    ToolLine result;
    QString argumentText;
    bool hasArguments = true;
    if (!line.isEmpty() && isQuote(line.at(0))) {
        const qsizetype end = line.indexOf(line.at(0), 1);
        if (end < 0) {
            // Never closed: the rest of the line is the tool.
            result.tool = line.mid(1);
            hasArguments = false;
        } else {
            result.tool = line.mid(1, end - 1);
            // end + 2 skips the closing quote and the blank after it: "\"My Tool\" -a x" gives the
            // tool "My Tool" and the argument text "-a x".
            argumentText = line.mid(end + 2);
            hasArguments = !argumentText.isEmpty();
        }
    } else {
        const qsizetype blank = line.indexOf(u' ');
        result.tool = blank < 0 ? line : line.left(blank);
        hasArguments = blank >= 0;
        // With no blank, mid(0) is the whole line, but hasArguments is false, so it is never
        // split.
        argumentText = line.mid(blank + 1);
    }
    result.tool.replace(kBlank, u' ');

    // Doubled blanks give empty words, and these become empty arguments.
    const QStringList words = hasArguments ? argumentText.split(u' ') : QStringList();
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString argument = words.at(i);
        // A quoted argument with blanks spans words up to the one that closes it.
        if (!argument.isEmpty() && isQuote(argument.at(0))) {
            const QChar quote = argument.at(0);
            const bool closed = argument.size() > 1 && argument.endsWith(quote);
            // An opening quote that is never closed takes in every word that is left.
            while (!closed && i + 1 < words.size()) {
                argument += u' ' + words.at(++i);
                if (words.at(i).endsWith(quote))
                    break;
            }
        }
        argument.replace(kBlank, u' ');
        // Every quote character is dropped, inner ones too: the words 'a and b' join as 'a b' and
        // end up as a b.
        argument.remove(u'"');
        argument.remove(u'\'');
        result.arguments << argument;
    }
    return result;
}

QString Window1Admin::Authorise(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return QStringLiteral("OK");
    const ToolLine line = splitCommandLine(commandLine);
    m_tmPoller->start();
    if (!m_authSh->AuthorizeAndExecute(line.tool, line.arguments))
        return QStringLiteral("Error: ") + QString::number(m_authSh->ErrorNumber());
    return QStringLiteral("OK");
}

void Window1Admin::tmPoller_Action()
{
    m_authSh->Poll();
}

void Window1Admin::authSh_DataAvailable()
{
    // Each read replaces the text held before; nothing is appended.
    ShellReturned = m_authSh->ReadAll();
}

void Window1Admin::authSh_Completed()
{
    m_tmPoller->stop();
}
