#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace TestSupport {

// A private X server on a display it picks itself, stopped by its pid when this ends.
class Xvfb
{
public:
    explicit Xvfb(QSize screen = QSize(1024, 768));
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

// openbox managing a display, as on a desktop; stopped by its pid when this ends.
class Openbox
{
public:
    explicit Openbox(const QString &display);
    ~Openbox();
    Openbox(const Openbox &) = delete;
    Openbox &operator=(const Openbox &) = delete;

    // Empty once openbox manages the screen, else why not.
    std::string error() const { return m_error; }

private:
    QProcess m_manager;
    QTemporaryDir m_dir;
    std::string m_error;
};

// A probe program run on a fresh Xvfb of that screen size under openbox, through the xcb
// platform, with a temporary root and the maker's web server on a closed port. `missing`
// names a program that is not installed (the test skips), `error` why it could not run;
// otherwise `output` holds what it printed and `exitCode` its status.
struct DesktopRun {
    std::string missing;
    std::string error;
    QString output;
    int exitCode = -1;
};
DesktopRun runOnDesktop(QSize screen, const QString &program, const QStringList &arguments);

} // namespace TestSupport
