/*
 * Reads each override from the environment at every call, falling back to built-in defaults where
 * the value is unset or empty.
 */
#include "platform/Overrides.h"

#include <QByteArray>

namespace {

QString env(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

quint16 port(const char *name, quint16 fallback)
{
    bool ok = false;
    const uint value = env(name).toUInt(&ok);
    // A port must parse as a whole number from 1 to 65535: "0", "70000" or "abc" all give the
    // fallback.
    return ok && value > 0 && value <= 65535 ? quint16(value) : fallback;
}

} // namespace

namespace Overrides {

QString root() { return env("TOLVANE_ROOT"); }
QString resources() { return env("TOLVANE_RESOURCES"); }
QString adminRunner() { return env("TOLVANE_ADMIN_RUNNER"); }

QString webBase()
{
    const QString v = env("TOLVANE_WEB_BASE");
    return v.isEmpty() ? QStringLiteral("https://www.tolvane.com") : v;
}

QString supportAddress()
{
    const QString v = env("TOLVANE_SUPPORT_ADDRESS");
    return v.isEmpty() ? QStringLiteral("support@tolvane.com") : v;
}

quint16 sharedQueryPort() { return port("TOLVANE_QUERY_PORT", 6632); }
quint16 sharedAnswerPort() { return port("TOLVANE_ANSWER_PORT", 6633); }

QString sharedBroadcastAddress()
{
    const QString v = env("TOLVANE_BROADCAST_ADDRESS");
    return v.isEmpty() ? QStringLiteral("255.255.255.255") : v;
}

int autoQuitMs()
{
    // toInt gives 0 for unset or unparsable text, and negatives clamp to 0, so "-5" means never.
    return qMax(0, env("TOLVANE_AUTOQUIT_MS").toInt());
}

int adminLimitMs()
{
    return qMax(0, env("TOLVANE_ADMIN_LIMIT_MS").toInt());
}

} // namespace Overrides
