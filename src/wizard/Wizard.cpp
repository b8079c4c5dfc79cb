/*
 * Moves the main window between wizard pages and opens the extraction window, whose show function
 * is registered through setExtractionWindow and kept in a function-local static.
 */
#include "wizard/Wizard.h"

#include "app/Window1.h"
#include "port/MainWindowPort.h"
#include "settings/UtilityMod.h"
#include "wizard/AliasPage.h"
#include "wizard/WizardFlow.h"

#include <QLineEdit>
#include <QStackedWidget>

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
    // Without a current main window the request is dropped.
    if (MainWindowPort *window = MainWindowPort::current())
        window->showWizardPage(page);
}

void back(const QWidget *button)
{
    showPage(WizardFlow::backTarget(button->objectName()));
}

void openExtraction()
{
    Window1::instance()->aliasPage()->nameFld2->setText(UtilityMod::printerVars.text(QStringLiteral("Name")));
    // Until setExtractionWindow has run, only the name field is filled.
    if (extractionWindow())
        extractionWindow()();
}

void setExtractionWindow(std::function<void()> show)
{
    extractionWindow() = std::move(show);
}

} // namespace Wizard
