#pragma once

#include <QString>

#include <functional>

class QWidget;

// How the wizard's pages move the wizard: by page number (WizardFlow), through the main
// window's port.
namespace Wizard {

// Shows a page of PagePanel3; its change event runs.
void showPage(int page);

// A Back button's handler: shows the fixed page the flow gives that button.
void back(const QWidget *button);

// Pages 18 and 10 hand over to the extraction window here: the alias field is given the
// printer's name (the record's Name), then the window is shown modally. Without a main
// window nothing happens. The window switches the wizard's page
// itself when it saves or is cancelled; once this returns, the caller does nothing more.
void openExtraction(const QString &printerName);

// The extraction window's showing. Unset, no window opens and the wizard stays where it is,
// as when the window is closed by its close box.
void setExtractionWindow(std::function<void()> show);

} // namespace Wizard
