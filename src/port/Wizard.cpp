/*
 * Forwards wizard requests to the current main window, doing nothing when there is none, and holds
 * one registered callback that opens the extraction window.
 */
#include "port/Wizard.h"

#include "port/MainWindowPort.h"
#include "port/WizardFlow.h"

#include <QWidget>

namespace Wizard {
namespace {

std::function<void()> &extractionWindow()
{
    static std::function<void()> show;
    return show;
}

} // namespace

void showPage(int page)
{
    if (MainWindowPort *window = MainWindowPort::current())
        window->showWizardPage(page);
}

void back(const QWidget *button)
{
    // The button's object name picks the page the flow goes back to.
    showPage(WizardFlow::backTarget(button->objectName()));
}

void openExtraction(const QString &printerName)
{
    MainWindowPort *window = MainWindowPort::current();
    if (!window)
        return;
    window->setAliasName(printerName);
    if (extractionWindow())
        extractionWindow()();
}

void setExtractionWindow(std::function<void()> show)
{
    extractionWindow() = std::move(show);
}

} // namespace Wizard
