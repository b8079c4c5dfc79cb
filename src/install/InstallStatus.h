#pragma once

#include "port/WizardFlow.h"

#include <QtGlobal>

class MainWindowPort;

// Wizard pages of the installation's end.
namespace InstallPages {
inline constexpr int kStartPage = WizardFlow::startPage;
inline constexpr int kConnectionPage = WizardFlow::connectionPage;
inline constexpr int kInstallPage = WizardFlow::installPage;
inline constexpr int kInstallingPage = WizardFlow::installingPage;
inline constexpr int kCompletePage = WizardFlow::completePage;
inline constexpr int kWhatAppPage = WizardFlow::whatAppPage;
} // namespace InstallPages

// Moves the install pages along: 2 a test label is being printed, 0 it has been sent
// (the question whether it printed follows), 1 finished (the completion page, or back to
// the Maintenance tab after a test from there). Any other state does nothing.
void InstallStatus(MainWindowPort &window, qint32 state);

namespace UtilityMod {

// InstallStatus on the main window while there is one; else nothing.
void reportInstallStatus(qint32 state);

} // namespace UtilityMod
