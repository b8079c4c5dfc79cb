#pragma once

#include "platform/Modifiers.h"

#include <QString>
#include <QStringView>

// The wizard's page order: the page numbers of PagePanel3 and the transitions that depend on
// nothing but a key or a modifier. The pages' handlers store their answers, then ask here
// where to go.
namespace WizardFlow {

enum Page : int {
    startPage = 0,
    upsPage = 1,                // never shown
    qzprintPage = 2,
    connectionPage = 3,
    printerPage = 4,
    modelPage = 5,
    ribbonPage = 6,
    namePage = 7,
    locationPage = 8,
    sizesPage = 9,
    courierPage = 10,
    extractionIntroPage = 11,   // never shown
    extractionPresetPage = 12,  // never shown
    aliasPage = 13,
    installPage = 14,
    installingPage = 15,
    completePage = 16,
    appleUsbPage = 17,          // never shown
    whatAppPage = 18,
    labelTypePage = 19,
    ditherPage = 20,
    amazonPage = 21,            // never shown
    printFromPage = 22,         // never shown
    printTypePage = 23,         // never shown
};

inline constexpr int kPageCount = 24;

// A Back button and the fixed page it shows: Back is not a history, so the page does not
// depend on the way the user came.
struct BackStep {
    const char *button;
    Page from;
    Page to;
};

// Every Back button of the wizard's own flow whose target is fixed. Page 19's Back depends on
// the model (labelTypeBack); the Back buttons of pages 9 and 14 belong to the sizes and
// install pages.
inline constexpr BackStep kBackSteps[] = {
    {"printFromSalesForceBackBtn", qzprintPage, startPage},
    {"backBtn3", connectionPage, startPage},
    {"backBtn4", printerPage, connectionPage},
    {"backBtn5", modelPage, connectionPage},     // the device search reruns only through page 3
    {"backBtn6", ribbonPage, modelPage},
    {"backBtn20", ditherPage, labelTypePage},
    {"backBtn7", namePage, labelTypePage},       // page 20 is passed over
    {"backBtn8", locationPage, namePage},
    {"whatAppBackBtn", whatAppPage, sizesPage},
    {"backBtn81131", courierPage, whatAppPage},
    {"backBtn8112", aliasPage, courierPage},     // also when the extraction started on page 18
};

// The page a fixed Back button shows; startPage for a name the table does not hold.
Page backTarget(QStringView button);

// A model type that means the printer can print with a ribbon ("TT", any letter case).
bool isRibbonType(const QString &type);

// Page 0's Next, after the reset: Option (tested first) goes to the model page, Command to
// the qzprint question, otherwise the connection page.
Page afterStart(const Modifiers::State &keys);

// Page 5's Next once a model is accepted: the ribbon question for a ribbon type, else the
// label type page.
Page afterModel(const QString &type);

// Page 19's Back, by the Type held when it is pressed.
Page labelTypeBack(const QString &type);

// Page 14's Back. After a saved extraction it is the alias page, where the name can be
// changed without opening the extraction again; otherwise the source application page.
Page installBack(bool extractionSaved);

} // namespace WizardFlow
