#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <functional>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A listener on loopback whose accept queue is full: it drops further connection attempts,
// so they get no answer at all, until release() makes room; the client's next try (the
// kernel repeats a connection attempt after a second) is then taken.
class FullListener
{
public:
    FullListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        m_ok = m_listener >= 0 && m_filler >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), len) == 0
               && ::listen(m_listener, 0) == 0
               && ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &len) == 0
               && ::connect(m_filler, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        m_port = QString::number(ntohs(addr.sin_port));
    }
    ~FullListener()
    {
        for (const int fd : {m_accepted, m_filler, m_listener}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    FullListener(const FullListener &) = delete;
    FullListener &operator=(const FullListener &) = delete;

    bool ok() const { return m_ok; }
    QString port() const { return m_port; }

    // Takes the waiting connection off the queue: the next attempt gets through.
    void release()
    {
        if (m_accepted < 0)
            m_accepted = ::accept(m_listener, nullptr, nullptr);
    }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_accepted = -1;
    bool m_ok = false;
    QString m_port;
};

// Frees a FullListener when the event loop still turns a second after start(): started as
// the user leaves a form whose check waits on the listener, it fires only inside a check that
// went on after leaving (the test turns no event loop of its own before stop()), and lets
// that check end.
class ReleaseIfStillWaiting
{
public:
    explicit ReleaseIfStillWaiting(FullListener &listener)
        : m_listener(listener)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(1000);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_fired = true;
            m_listener.release();
        });
    }

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    // The check still waited after leaving.
    bool fired() const { return m_fired; }

private:
    FullListener &m_listener;
    QTimer m_timer;
    bool m_fired = false;
};

// Does `action` once, from the event loop, at its first turn while `button` is disabled:
// inside a handler that disabled the button and waits with the event loop running.
class WhileDisabled
{
public:
    WhileDisabled(QPushButton *button, std::function<void()> action)
        : m_button(button)
        , m_action(std::move(action))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (!m_button || m_button->isEnabled())
                return;
            m_timer.stop();
            m_done = true;
            m_action();
        });
        m_timer.start();
    }

    bool done() const { return m_done; }

private:
    QPointer<QPushButton> m_button;
    std::function<void()> m_action;
    QTimer m_timer;
    bool m_done = false;
};
