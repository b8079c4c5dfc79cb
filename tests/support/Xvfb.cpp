#include "Xvfb.h"

#include <QStringList>

namespace TestSupport {

Xvfb::Xvfb()
{
    // -displayfd 1: the server picks a free display and writes its number to us.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1024x768x24")});
    if (!m_server.waitForStarted(10000)) {
        m_error = "Xvfb did not start: " + m_server.errorString().toStdString();
        return;
    }
    while (!m_server.canReadLine() && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(30000);
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty())
        m_error = "Xvfb gave no display: " + m_server.readAllStandardError().toStdString();
    else
        m_display = ":" + QString::fromLatin1(number);
}

Xvfb::~Xvfb()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
    }
}

} // namespace TestSupport
