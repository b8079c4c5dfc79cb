/*
 * GoogleTest printers for Qt values: text in double quotes, colours as #AARRGGBB names, lists as
 * {"a", "b"}.
 */
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <ostream>

// Lets GoogleTest print Qt values readably in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << c.name(QColor::HexArgb).toStdString();
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    // The separator goes before every element but the first, so an empty list prints {}.
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list.at(i).toStdString() << '"';
    *os << '}';
}
