#pragma once

#include "port/WizardFlow.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class MainWindowPort;

// What one install status does to the installing page and the main window, in the order
// the fields are listed. Unset fields leave their part as it is.
struct InstallStatusStep {
    // The installing page's progress wheel.
    enum class Wheel { Untouched, Spinning, Hidden, Still };
    Wheel wheel = Wheel::Untouched;
    bool installTabPanel = false;      // the Install tab's panel shows, without the tab switch
    std::optional<int> page;           // the wizard page shown
    std::optional<int> tab;            // the tab chosen (its switch runs)
    QString text;                      // the installing page's text; empty keeps it
    std::optional<bool> question;      // the Yes and No buttons shown or hidden
    bool endsTest = false;             // the test from the Maintenance tab is over
};

// 2 a test label is being printed, 0 it has been sent (the question whether it printed
// follows when `asksWhetherPrinted`), 1 finished (the completion page, or back to the
// Maintenance tab after a test from there). Any other state does nothing.
InstallStatusStep installStatusStep(qint32 state, bool asksWhetherPrinted, bool fromTest);

// Moves the install pages along (installStatusStep) on that main window.
void InstallStatus(MainWindowPort &window, qint32 state);

namespace UtilityMod {

// InstallStatus on the main window while there is one; else nothing.
void reportInstallStatus(qint32 state);

} // namespace UtilityMod
