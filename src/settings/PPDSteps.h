#pragma once

#include "settings/SettingsRecord.h"

#include <QString>

// The stretches of the PPD writer's marker steps. Each replaces every occurrence of its
// markers, letter case ignored, in the order the writer fixes, and only reads the record.
namespace PPDSteps {

void replaceMarker(QString &doc, const QString &marker, const QString &value);

// The CUPS model number of the record's printer language. Sets *isFin when the
// language code is "FIN" (the writer then stores "FIN" as the language).
QString cupsModelNumber(const SettingsRecord &record, bool *isFin = nullptr);

// Steps 19 to 43: darkness, speed and gap ranges, extraction flag, orientation,
// bar offset and black mark.
void fillRangeOptions(QString &doc, const SettingsRecord &record);

// Steps 44 to 54: cutter, peeler and rewinder, reverse, pause, offset, dithering.
void fillDeviceOptions(QString &doc, const SettingsRecord &record);

// Steps 55 to 75: extraction, crop, repeat and move sections.
void fillExtraction(QString &doc, const SettingsRecord &record);

// Steps 76 to 82: raw output, shared printer, dark threshold, printer-special code.
void fillDeviceOptionsTail(QString &doc, const SettingsRecord &record);

// Step 83: the special-option list.
QString specialOptions(const SettingsRecord &record);

} // namespace PPDSteps
