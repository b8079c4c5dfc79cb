#include "Handshake.h"

#include "TestSupport.h"
#include "WindowSystem.h"

#include "platform/ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace TestSupport {

Handshake::Handshake() = default;

Handshake::~Handshake()
{
    // Deleting a live timer emits destroyed, which removes its hold. Its slot also captures this,
    // so no timer may outlive the Handshake.
    for (const QPointer<QTimer> &hook : std::as_const(m_hooks))
        delete hook.data();
}

QString Handshake::file(const char *name) const
{
    return QDir(m_dir.path()).filePath(QString::fromLatin1(name));
}

QByteArray Handshake::stop() const
{
    const QByteArray hold = Shell::quote(file("hold")).toUtf8();
    // 1500 turns of at least 20 ms.
    return ": > " + Shell::quote(file("started")).toUtf8() + "\nturns=0\nwhile [ -e " + hold
           + " ] && [ $turns -lt 1500 ]; do sleep 0.02; turns=$((turns + 1)); done\n";
}

bool Handshake::started() const
{
    return QFile::exists(file("started"));
}

void Handshake::whenStarted(QObject *context, std::function<void()> act) const
{
    const QString hold = file("hold");
    writeFile(hold, {});
    QFile::remove(file("started"));
    auto *poll = new QTimer(context);
    m_hooks.append(poll);
    // However the hook ends, no stand-in waits for it any more.
    QObject::connect(poll, &QObject::destroyed, [hold] { QFile::remove(hold); });
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, hold, act = std::move(act), acted = false]() mutable {
        if (!acted) {
            if (!started())
                return;
            acted = true;
            // act may delete the timer, for example by destroying context; the guard keeps the
            // slot from touching it then.
            const QPointer<QTimer> alive(poll);
            act();
            if (!alive)
                return;
        }
        if (!inputHandedIn())
            return;
        poll->stop();
        QFile::remove(hold);
        poll->deleteLater();
    });
    poll->start(10);
}

} // namespace TestSupport
