#pragma once

#include <QString>

// The printer makes a build can serve and their raster filters.
namespace PrinterMake {

// The make this build is configured for.
inline constexpr const char *kConfigured = "Argox";

// The make's raster filter name (before the "P" the installed filter carries);
// the empty text for a make the table lacks.
QString filterName(const QString &make);

} // namespace PrinterMake
