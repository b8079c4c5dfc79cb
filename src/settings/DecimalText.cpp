/*
 * MainMod shapes numbers for display: it rounds them and gives them a decimal comma when
 * AppState's isComma asks for one. NumberText reads and writes text with a decimal point whatever
 * the locale. iscommafunc reads AppState::instance(), so the application state must exist when it
 * is called.
 */
#include "settings/DecimalText.h"

#include "settings/AppState.h"

#include <QLocale>

#include <cmath>

namespace MainMod {

double RoundDecimals(double x, qint32 places)
{
    // std::round takes halves away from zero: 1.25 with places 1 gives f = 10, then 12.5, then 13,
    // then 1.3.
    const qint32 f = qint32(std::pow(10.0, double(places)));
    return std::round(x * f) / f;
}

QString iscommafunc(const QString &s)
{
    if (AppState::instance()->isComma != 1)
        return s;
    QString out = s;
    out.replace(u'.', u',');
    return out;
}

} // namespace MainMod

namespace NumberText {

double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    const qsizetype digitsStart = i;
    // Only ASCII digits count, so the slice handed to the C locale holds nothing but 0-9, a sign
    // and a point.
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    bool anyDigit = i > digitsStart;
    if (i < n && text.at(i) == u'.') {
        const qsizetype fracStart = ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
        anyDigit = anyDigit || i > fracStart;
    }
    // A digit is needed on one side of the point. "-." and "+" give 0, ".5" gives 0.5, and "12abc"
    // reads "12" and gives 12.
    if (!anyDigit)
        return 0.0;
    bool ok = false;
    const double v = QLocale::c().toDouble(QStringView(text).mid(start, i - start), &ok);
    return ok ? v : 0.0;
}

QString plain(double value)
{
    // Fixed notation: the readers stop at an exponent's "e".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace NumberText
