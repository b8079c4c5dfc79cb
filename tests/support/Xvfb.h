#pragma once

#include <QProcess>
#include <QString>

#include <string>

namespace TestSupport {

// A private X server on a display it picks itself, stopped by its pid when this ends.
class Xvfb
{
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    // ":<number>", empty when the server did not start (then error() says why).
    QString display() const { return m_display; }
    std::string error() const { return m_error; }

private:
    QProcess m_server;
    QString m_display;
    std::string m_error;
};

} // namespace TestSupport
