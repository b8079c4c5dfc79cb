#pragma once

#include <QString>

// Decimal numbers as the user reads them.
namespace MainMod {

// x rounded to the given number of decimal places (0 to 9); halves go away from zero.
double RoundDecimals(double x, qint32 places);

// s with every "." turned into "," when the user's locale writes a decimal comma
// (AppState::isComma == 1); s unchanged otherwise.
QString iscommafunc(const QString &s);

} // namespace MainMod

// Numbers in texts that files and other programs read: always a decimal point.
namespace NumberText {

// The decimal number at the start of a text (blanks before it skipped, a sign and a
// fraction included); 0 when the text does not start with one.
double leadingNumber(const QString &text);

// The shortest text that reads back as the same double, with a decimal point, no grouping
// and no exponent, whatever the locale: 2, 1.5, 6.25, 1.5748031496062993, 0.000005.
QString plain(double value);

} // namespace NumberText
