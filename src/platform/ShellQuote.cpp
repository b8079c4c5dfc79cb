/*
 * Builds /bin/sh command text: each value becomes one single-quoted word, and a command can be
 * prefixed so that it replaces its shell.
 */
#include "platform/ShellQuote.h"

namespace Shell {

QString quote(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'\'';
    for (const QChar c : value) {
        if (c == u'\'')
            out += QLatin1String("'\\''");
        else
            out += c;
    }
    out += u'\'';
    return out;
}

QString quoteAll(const QStringList &values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &v : values)
        quoted << quote(v);
    return quoted.join(u' ');
}

QString inPlace(const QString &simpleCommand)
{
    return QStringLiteral("exec ") + simpleCommand;
}

} // namespace Shell
