/*
 * Puts the process-wide state tests change back to fixed values, so each test starts from the same
 * module globals, seams and application flags whatever ran before it.
 */
#include "TestSupport.h"

#include "app/App.h"
#include "app/Window1.h"
#include "discovery/AvailablePrinters.h"
#include "discovery/UsbDiscovery.h"
#include "install/ExtractionImage.h"
#include "platform/Modifiers.h"
#include "port/Wizard.h"
#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/PrinterModel.h"
#include "settings/UtilityMod.h"

void TestSupport::resetRunState()
{
    // The shared window first: its destructor reads the module state reset below.
    delete Window1::existing();
    // The seams are cleared after the window's deletion, since the window's destructor still reads
    // them.
    Window1::fillprintmenuHandler() = nullptr;
    Wizard::setExtractionWindow(nullptr);
    App::setExtractionDocumentHandler(nullptr);
    Modifiers::setForTesting(std::nullopt);

    UtilityMod::eol = QStringLiteral("\r");
    UtilityMod::spe = QStringLiteral("\"");
    UtilityMod::SetDriverType();
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::sizes.clear();
    UtilityMod::defaultSizes.clear();
    // -1 marks no default size, matching the size lists emptied just above.
    UtilityMod::defaultSizeIndex = -1;
    UtilityMod::printerModels.clear();
    UtilityMod::model.reset();
    UtilityMod::setDb(nullptr);
    UtilityMod::usbBackends() = {};
    UtilityMod::AvailablePrinters.reset();
    UtilityMod::extractionImage.clear();
    x_zpl::loaded = false;
    x_zpl::permaText.clear();

    // The application singleton lives across tests, so its flags are cleared in place; nothing
    // clears its credentials here.
    AppState *app = AppState::instance();
    app->isComma = 0;
    app->retstr.clear();
    app->quiter = false;
}
