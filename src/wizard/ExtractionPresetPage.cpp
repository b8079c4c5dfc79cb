/*
 * Builds the extraction preset page: a heading, a hint and a Custom Setup button, plus a preset
 * popup and a page-size popup that both start hidden and disabled, so only the button can be used.
 * The constructor connects no handlers.
 */
#include "wizard/ExtractionPresetPage.h"

#include "widgets/WindowLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

ExtractionPresetPage::ExtractionPresetPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "extractionPresetPage");

    nextBtn11 = pushButton(this, "nextBtn11", {379, 271, 100, 20}, QStringLiteral("Next"), 0, {.size = 12});
    backBtn811 = pushButton(this, "backBtn811", {257, 271, 100, 20}, QStringLiteral("Back"), 1, {.size = 12});
    locationLbl11 = label(this, "locationLbl11", {121, 128, 493, 16},
                          QStringLiteral("Click the Custom Setup button to set up your own extraction settings."), 2,
                          {.align = Qt::AlignHCenter, .wrap = true});
    customExtracBtn = pushButton(this, "customExtracBtn", {257, 172, 222, 20}, QStringLiteral("Custom Setup"), 3);
    // Its rectangle overlaps Custom Setup's: 160 to 180 high against 172 to 192. Because it is
    // created later, it would stack above the button if it were ever shown.
    extracPresetPop = popupMenu(this, "extracPresetPop", {191, 160, 222, 20},
                                QStringLiteral("USPS\rUPS\rFedex\rDPD\rebay/PayPal USPS\rCustom"), 4,
                                {.hidden = true, .disabled = true});
    Label2 = label(this, "Label2", {209, 90, 317, 31}, QStringLiteral("Page Extraction"), 5,
                   {.align = Qt::AlignHCenter, .size = 18, .bold = true});
    // Also hidden and disabled, next to the preset popup at the same height.
    pageSizPop = popupMenu(this, "pageSizPop", {425, 160, 119, 20}, QStringLiteral("A4\rUS Letter"), 6,
                           {.hidden = true, .disabled = true});

    finishPage(this);
}
