#pragma once

#include "settings/SettingsRecord.h"

#include <QString>
#include <QStringList>

// What a printer model can hold in the ranges of its settings record: darkness, speed,
// gap, bar offset and black mark. The dialog draws each range as a slider and the PPD
// writer offers its ends as choices, so a stored range must stay a number of that size.
namespace ModelLimits {

inline constexpr int kLowest = -1000;
inline constexpr int kHighest = 1000;

// The range keys: lowest, default and highest of each range.
const QStringList &rangeKeys();

// A range key's text is a decimal number from kLowest to kHighest; a default may also be
// empty (a record before a model was chosen).
bool holds(const QString &key, const QString &text);

// The first range key of the record whose value the model cannot hold; empty when none.
QString firstRefusedKey(const SettingsRecord &record);

} // namespace ModelLimits
