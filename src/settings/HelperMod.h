#pragma once

#include <QtGlobal>

// Length conversions: 25.4 millimetres and 72 points per inch. Point results are whole
// numbers, rounded to the nearest (halves away from zero).
namespace HelperMod {

inline constexpr double kMMPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

double InchesToMM(double inches);
double mmToInches(double mm);
qint32 InchesToPx(double inches);
qint32 mmToPx(double mm);
double pxToMM(qint32 points);

} // namespace HelperMod
