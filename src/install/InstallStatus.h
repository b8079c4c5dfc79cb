#pragma once

#include "wizard/WizardFlow.h"

#include <QtGlobal>

class QWidget;
class Window1;

// Wizard pages of the installation's end.
namespace InstallPages {
inline constexpr int kStartPage = WizardFlow::startPage;
inline constexpr int kConnectionPage = WizardFlow::connectionPage;
inline constexpr int kInstallPage = WizardFlow::installPage;
inline constexpr int kInstallingPage = WizardFlow::installingPage;
inline constexpr int kCompletePage = WizardFlow::completePage;
inline constexpr int kWhatAppPage = WizardFlow::whatAppPage;

// The main window holding a page; null when the page stands elsewhere (a layout
// preview), where its buttons then do nothing.
Window1 *windowOf(QWidget *page);
} // namespace InstallPages

// Moves the install pages along: 2 a test label is being printed, 0 it has been sent
// (the question whether it printed follows), 1 finished (the completion page, or back to
// the Maintenance tab after a test from there). Any other state does nothing.
void InstallStatus(Window1 &window, qint32 state);

namespace UtilityMod {

// InstallStatus on UtilityMod::MainWindow, when that is the main window; else nothing.
void reportInstallStatus(qint32 state);

} // namespace UtilityMod
