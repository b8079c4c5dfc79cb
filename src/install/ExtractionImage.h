#pragma once

#include <QString>

namespace UtilityMod {

// The PDF the user extracts labels from (its path; empty: none). Set by a PDF opened
// with the application, by the wizard's PDF choice and by the extraction window's Save;
// cleared when a set-up starts; printed by the test label.
extern QString extractionImage;

} // namespace UtilityMod
