#pragma once

#include "settings/SettingsRecord.h"

#include <QString>

// Where the labels come from (page 18) decides whether they must be cut out of a full page.
namespace SourceApp {

enum class Route {
    Extraction,    // the extraction window opens
    CourierPage,   // a web browser: which courier site (page 10)
    InstallPage,   // no extraction: straight to the install page (page 14)
};

// Page 18's Next for the chosen row's text: stores what the choice decides and returns
// where the wizard goes. The PDF viewer and Amazon Workspaces switch extraction on (Amazon
// also forces it), the other application row switches it off and resets the area.
Route choose(SettingsRecord &record, const QString &rowText);

} // namespace SourceApp
