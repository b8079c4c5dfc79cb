/*
 * Builds wizard page 18, where the user picks the application the labels come from, and routes its
 * buttons. The popup's rows and the label's wording take the browser and PDF viewer names from
 * PlatformWords. On Next, SourceApp::choose weighs the chosen row against printerVars, and the
 * route it returns either opens the extraction window for the printer's Name or shows the courier
 * or install page. Back goes wherever WizardFlow maps the Back button.
 */
#include "wizard/WhatAppPage.h"

#include "widgets/WindowLayout.h"
#include "platform/PlatformWords.h"
#include "settings/UtilityMod.h"
#include "wizard/SourceApp.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

WhatAppPage::WhatAppPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "whatAppPage");

    whatAppBackBtn = pushButton(this, "whatAppBackBtn", {257, 271, 100, 20}, QStringLiteral("Back"), 0,
                                {.size = 12});
    whatAppNextBtn = pushButton(this, "whatAppNextBtn", {379, 271, 100, 20}, QStringLiteral("Next"), 1,
                                {.size = 12});
    // popupMenu takes its rows as one text split on carriage returns, so the four names are joined
    // with '\r'.
    courierPop1 = popupMenu(this, "courierPop1", {225, 210, 287, 20},
                            QStringList{QLatin1String(PlatformWords::kBrowserRow),
                                        QLatin1String(PlatformWords::kPdfViewerRow), QStringLiteral("Amazon Workspaces"),
                                        QLatin1String(PlatformWords::kOtherApplicationRow)}
                                .join(u'\r'),
                            2, {.size = 12});
    locationLbl1121 = label(this, "locationLbl1121", {47, 103, 641, 86},
                            QStringLiteral("Please choose below what applications you are printing from.\n"
                                           "\n"
                                           "If you are not printing from a Web Browser or %1 (Acrobat will not "
                                           "scale your labels correctly) please choose \"Other Application\" unless "
                                           "your application is listed.")
                                .arg(QLatin1String(PlatformWords::kPdfViewer)),
                            3, {.align = Qt::AlignHCenter, .wrap = true});

    finishPage(this);
    // Handlers are wired after finishPage, once every control exists.
    connectHandlers();
}

void WhatAppPage::connectHandlers()
{
    connect(whatAppNextBtn, &QPushButton::clicked, this, &WhatAppPage::whatAppNextBtn_Action);
    connect(whatAppBackBtn, &QPushButton::clicked, this, &WhatAppPage::whatAppBackBtn_Action);
}

void WhatAppPage::whatAppNextBtn_Action()
{
    // Only the row's text is passed, so the route depends on the row's wording, not on its index.
    switch (SourceApp::choose(UtilityMod::printerVars, courierPop1->currentText())) {
    case SourceApp::Route::Extraction:
        Wizard::openExtraction(UtilityMod::printerVars.text(QStringLiteral("Name")));
        break;
    case SourceApp::Route::CourierPage:
        Wizard::showPage(WizardFlow::courierPage);
        break;
    case SourceApp::Route::InstallPage:
        Wizard::showPage(WizardFlow::installPage);
        break;
    }
}

void WhatAppPage::whatAppBackBtn_Action()
{
    // The page to show is looked up from the button's object name, here "whatAppBackBtn".
    Wizard::back(whatAppBackBtn);
}
