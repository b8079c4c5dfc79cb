/*
 * Maps an install status number to an InstallStatusStep, which is a plain record of what to
 * change, and forwards statuses to the current main window, whose installStatus applies that step.
 * The mapping touches no widgets, so its result depends only on the state and the two flags.
 */
#include "install/InstallStatus.h"

#include "port/MainWindowPort.h"

InstallStatusStep installStatusStep(qint32 state, bool asksWhetherPrinted, bool fromTest)
{
    using Wheel = InstallStatusStep::Wheel;
    InstallStatusStep step;
    switch (state) {
    case 2:
        step.wheel = Wheel::Spinning;
        // Also for a test from the Maintenance tab, whose cell stays chosen.
        step.installTabPanel = true;
        step.page = WizardFlow::installingPage;
        step.text = QStringLiteral("Printing A Test Label\n\nPlease Wait");
        break;
    case 0:
        step.page = WizardFlow::installingPage;
        // asksWhetherPrinted is false only for a model with notes or languages to try, installed
        // outside a Maintenance test.
        if (asksWhetherPrinted) {
            step.wheel = Wheel::Hidden;
            step.text = QStringLiteral("Did the test label print?");
            step.question = true;
        } else {
            // The language probe asks its own questions: the wheel stays in sight, still.
            step.wheel = Wheel::Still;
            step.question = false;
        }
        break;
    case 1:
        step.wheel = Wheel::Hidden;
        // The Maintenance tab's switch runs, and the test flag is cleared afterwards, instead of
        // showing the completion page.
        if (fromTest) {
            step.tab = MainWindowPort::kMaintenanceTab;
            step.endsTest = true;
        } else {
            step.page = WizardFlow::completePage;
        }
        break;
    // An unknown state leaves every field unset, so its step changes nothing.
    default:
        break;
    }
    return step;
}

void InstallStatus(MainWindowPort &window, qint32 state)
{
    window.installStatus(state);
}

namespace UtilityMod {

void reportInstallStatus(qint32 state)
{
    if (MainWindowPort *window = MainWindowPort::current())
        window->installStatus(state);
}

} // namespace UtilityMod
