/*
 * CR LF is replaced before lone CR, so each pair becomes one line feed, not two.
 */
#include "admin/LineEnds.h"

namespace LineEnds {

QString shown(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

} // namespace LineEnds
