/*
 * Builds the wizard page where the user picks the delivery site they print from, or another
 * source, before extraction is set up. The popup's rows are given as one CR-separated string, so
 * their order fixes each row's index. Next turns the extraction flag on in the printer settings
 * and opens the extraction window for the name stored earlier. Back goes through Wizard::back.
 */
#include "wizard/CourierPage.h"

#include "widgets/WindowLayout.h"
#include "settings/UtilityMod.h"
#include "port/Wizard.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

CourierPage::CourierPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "courierPage");

    locationLbl112 = label(this, "locationLbl112", {47, 103, 641, 89},
                           QStringLiteral("If you are printing from a courier delivery website i.e. UPS, DPD, Fedex, "
                                          "USPS etc, or ebay/PayPal shipping.\n"
                                          "\n"
                                          "Please select the instructions for correct setup and settings from the "
                                          "popup menu below.\n"
                                          "\n"
                                          "Or choose Other Website Or Application for printing from another website "
                                          "or application."),
                           0, {.align = Qt::AlignHCenter, .wrap = true});
    nextBtn821 = pushButton(this, "nextBtn821", {379, 271, 100, 20}, QStringLiteral("Next"), 1, {.size = 12});
    backBtn81131 = pushButton(this, "backBtn81131", {257, 271, 100, 20}, QStringLiteral("Back"), 2, {.size = 12});
    courierPop = popupMenu(this, "courierPop", {257, 214, 222, 20},
                           QStringLiteral("Other Website Or Application\rUPS Website\reBay Shipping\rDPD Website\r"
                                          "Fedex Website"),
                           3, {.size = 12});

    finishPage(this);
    connectHandlers();
}

void CourierPage::connectHandlers()
{
    connect(nextBtn821, &QPushButton::clicked, this, &CourierPage::nextBtn821_Action);
    connect(backBtn81131, &QPushButton::clicked, this, &CourierPage::backBtn81131_Action);
}

void CourierPage::nextBtn821_Action()
{
    // The site chosen is not stored: the extraction window and its guide read the popup.
    UtilityMod::printerVars.set(QStringLiteral("extrac"), true);
    // The name comes from the stored settings, not from a field on this page.
    Wizard::openExtraction(UtilityMod::printerVars.text(QStringLiteral("Name")));
}

void CourierPage::backBtn81131_Action()
{
    Wizard::back(backBtn81131);
}
