#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class AuthorizationShell;
class QTimer;

// The administrator share of the main window: its authorization-services runner
// `authSh` with the poll timer `tmPoller`, the output they collect in `ShellReturned`,
// `Authorise` with its three handlers, and the `appOpen` flag the credential prompt
// keeps. The main window holds one (shared()) and forwards to it.
class Window1Admin : public QObject
{
    Q_OBJECT
public:
    explicit Window1Admin(QObject *parent = nullptr);

    // The main window's instance, owned by the application.
    static Window1Admin &shared();

    AuthorizationShell *authSh() const { return m_authSh; }
    QTimer *tmPoller() const { return m_tmPoller; }

    // Output of the last poll that found some.
    QString ShellReturned;
    // False until the credential prompt has put up the "Checking Installation" sheet.
    bool appOpen = false;

    // Starts the command line's tool with its arguments as administrator; "OK" once it
    // runs (or for an empty line), else "Error: " and the runner's error number.
    // Does not wait for the tool.
    QString Authorise(const QString &commandLine);

    // How Authorise reads a command line: the tool, then the arguments.
    struct ToolLine {
        QString tool;
        QStringList arguments;
    };
    static ToolLine splitCommandLine(const QString &commandLine);

    void authSh_Completed();
    void authSh_DataAvailable();
    void tmPoller_Action();

private:
    AuthorizationShell *m_authSh;
    QTimer *m_tmPoller;
};
