#pragma once

#include "settings/extracSetting.h"

#include <QList>

#include <optional>

namespace UtilityMod {

// The catalogue's extraction presets (its `extractions` table), in table order; empty
// when the catalogue has no such table. Absent when the catalogue cannot be opened.
std::optional<QList<extracSetting>> readExtractionPresets();

} // namespace UtilityMod
