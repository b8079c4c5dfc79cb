#include "settings/HelperMod.h"

#include <cmath>

namespace HelperMod {

double InchesToMM(double inches) { return inches * kMMPerInch; }

double mmToInches(double mm) { return mm / kMMPerInch; }

qint32 InchesToPx(double inches) { return qint32(std::round(inches * kPointsPerInch)); }

// Divides first, then multiplies: the order is part of the contract.
qint32 mmToPx(double mm) { return qint32(std::round((mm / kMMPerInch) * kPointsPerInch)); }

double pxToMM(qint32 points) { return (double(points) / kPointsPerInch) * kMMPerInch; }

} // namespace HelperMod
