#pragma once

#include "settings/SettingsRecord.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Shared printer state and operations of the printer-settings subsystem. Further
// members are declared beside their concepts: LabelSize.h (sizes), PrinterModel.h
// (catalogue), PPDWriter.h (MakePPD and its sections), QuasiSets.h (stored settings).
namespace UtilityMod {

// Line end of generated texts (one carriage return) and the double quote of PPD values;
// empty until the application's open event sets them.
extern QString eol;
extern QString spe;

// File name of the driver's raster filter for the configured make.
extern QString rasterName;

// The settings record of the printer being set up or edited. Every part of the
// utility works on this one object; SetPrintSetDefaults replaces its contents.
extern SettingsRecord printerVars;

// Makes printerVars a fresh record of the 74 defaults; every earlier entry is gone.
void SetPrintSetDefaults();
// The record of the 74 defaults.
SettingsRecord PrintSetDefaults();

// Applies the build's printer make: App.driverType and rasterName.
void SetDriverType();

// The bundle's Resources folder.
QString reasourcesLoc();

// The running application's bundle here: the folder that holds bin/ and Resources/.
QString applicationBundle();

// Removes PPD files of /Library/Printers/Tolvane/PPDS whose queue no longer exists.
// Asks the scheduler once for every queue (no rights needed) and deletes only when it
// answers without the file's queue.
void RemoveOldPPDs();

} // namespace UtilityMod
