#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QProcess;
class QTimer;

// Runs one tool with a list of arguments as administrator and hands its output over
// asynchronously: a timer polls every 10 ms, and DataAvailable and Completed report.
// The tool goes through the administrator runner in its argument form
// (secureShA --argv NAME TOOL ARGS...), the password on the runner's standard input.
class AuthorizationShell : public QObject
{
    Q_OBJECT
public:
    // Error numbers of the authorization services that this runner reports.
    static constexpr int kBusy = 1;                   // a tool of this instance still runs
    static constexpr int kDenied = -60005;            // the credentials were refused
    static constexpr int kToolExecuteFailure = -60031;  // the tool or the runner did not start

    explicit AuthorizationShell(QObject *parent = nullptr);
    AuthorizationShell(const QString &user, const QString &pass, QObject *parent = nullptr);
    ~AuthorizationShell() override;

    // Starts the tool as administrator; true once it runs. The first start makes the
    // authorization (the credentials set here, else the application's held ones,
    // asking for them when none are held); later starts reuse it.
    bool AuthorizeAndExecute(const QString &tool, const QStringList &arguments = {});
    void Close();
    int ErrorNumber() const;
    bool IsLive() const;
    // Takes the output written so far; raises DataAvailable when there was some and
    // Completed when the output has ended.
    void Poll();
    QString ReadAll();
    void Reset();
    QString Result() const;
    // Ignored once an authorization exists.
    void SetUsernameAndPassword(const QString &user, const QString &pass);
    void Write(const QString &s);
    void WriteLine(const QString &s);

Q_SIGNALS:
    void Completed();
    void DataAvailable();

private:
    struct Credentials {
        QString user;
        QString pass;
    };

    void pHandlePollTimerAction();
    void freeAuthorization();

    std::optional<Credentials> authRef;   // the authorization in use
    QByteArray buffer;
    QByteArray pending;                   // output read while starting, not yet polled
    int errNum = 0;
    QProcess *file = nullptr;             // the runner that carries the tool
    std::optional<Credentials> usernamePassword;
    bool zIsLive = false;
    QTimer *zPollTimer = nullptr;
};
