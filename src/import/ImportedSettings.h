#pragma once

#include "settings/SettingsRecord.h"

#include <QString>

// What a settings export may bring into printerVars before its values reach the PPD and
// the lpadmin line: the file is written by hand as easily as by the utility.
namespace ImportedSettings {

// Shown when the record holds a value it may not; %1 is the key.
inline constexpr const char *kRefusal =
    "This settings file cannot be imported: the value of \"%1\" is not valid.";

// The first key whose value breaks its rule, or the empty text when all pass:
// numbers are decimal numbers (some may be empty), the ranges what a model can hold
// (ModelLimits), flags "True" or "False", the print
// offsets two whole numbers, Name and Location follow the name and location rules,
// Language is a short code of letters, a tusb URI's options are whole numbers. Keys
// the file does not hold are not checked.
QString invalidKey(const SettingsRecord &record);

} // namespace ImportedSettings
