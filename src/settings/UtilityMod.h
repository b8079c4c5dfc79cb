#pragma once

#include <QString>

class QWidget;

// Shared printer state and operations of the printer-settings subsystem.
namespace UtilityMod {

// Line end of generated texts (one carriage return) and the double quote of PPD values;
// empty until the application's open event sets them.
extern QString eol;
extern QString spe;

// File name of the driver's raster filter for the configured make.
extern QString rasterName;

// The main window; set by its open event.
extern QWidget *MainWindow;

// Applies the build's printer make: App.driverType and rasterName.
void SetDriverType();

// The bundle's Resources folder.
QString reasourcesLoc();

// Removes PPD files of /Library/Printers/Tolvane/PPDS whose queue no longer exists.
void RemoveOldPPDs();

} // namespace UtilityMod
