#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class QObject;
class QTimer;

namespace TestSupport {

// The test's side of a stand-in program (a slow runner, a slow reader, a backend) that
// stops where a user acts: while a hook is armed, a stand-in that starts marks its start and
// waits there until the test has handed in what it gives meanwhile; then it goes on. Input
// thus arrives while the stand-in runs however busy the machine is. Without a hook a
// stand-in goes straight on.
class Handshake
{
public:
    Handshake();
    // Disarms its hooks: nothing of a test outlives it.
    ~Handshake();
    Handshake(const Handshake &) = delete;
    Handshake &operator=(const Handshake &) = delete;

    // The shell lines of the stop, for the stand-in's script. A stand-in that nobody lets go
    // on goes on by itself after half a minute, or once this is gone.
    QByteArray stop() const;
    // Whether a stand-in has started (since the last hook was armed).
    bool started() const;
    // Runs `act` once from the event loop as soon as a stand-in has started; the stand-in
    // goes on once the window system has handed in whatever `act` queued. Nothing if
    // `context` goes first; then the stand-in goes straight on too.
    void whenStarted(QObject *context, std::function<void()> act) const;

private:
    QString file(const char *name) const;

    QTemporaryDir m_dir;
    mutable QList<QPointer<QTimer>> m_hooks;
};

} // namespace TestSupport
