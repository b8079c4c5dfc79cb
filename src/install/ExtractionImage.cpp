/*
 * Holds the single shared path of the PDF that labels are extracted from.
 */
#include "install/ExtractionImage.h"

namespace UtilityMod {

QString extractionImage;

} // namespace UtilityMod
