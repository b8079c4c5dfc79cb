#include "wizard/ExtractionIntroPage.h"

#include "guide/exampleWin.h"
#include "platform/PlatformWords.h"
#include "port/MainWindowPort.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

// Builds the page that explains page extraction, with a Show Example button that opens the example
// window. Only Show Example is connected in this constructor; Setup And Use Extraction, No
// Extraction and Back get no handlers here. The text fills %1 and %2 from PlatformWords constants.
ExtractionIntroPage::ExtractionIntroPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "extractionIntroPage");

    // The empty lines leave room for the Show Example button, which lies over the text.
    locationLbl1 = label(this, "locationLbl1", {47, 114, 641, 249},
                         QStringLiteral("This needs to be used for all Web based printing, as Browsers cannot print "
                                        "to small labels correctly.\n"
                                        "Some other applications have this problem too, for example %1 and "
                                        "%2.\n"
                                        "\n"
                                        "\n"
                                        "Page extraction allows you to take a section of a page, rotate, scale and "
                                        "print that section,\n"
                                        "rather than printing the whole page like on a normal printer. \n"
                                        "This way you can print without changing your page size for each printer. \n"
                                        "You can also setup a special virtual printer for each website and just "
                                        "choose that to set the label size etc.\n"
                                        "\n"
                                        "\n"
                                        "Or continue without extraction, using normal page setup sizes.")
                             .arg(QLatin1String(PlatformWords::kPdfViewer), QLatin1String(PlatformWords::kWordProcessor)),
                         0, {.align = Qt::AlignHCenter, .wrap = true});
    // As a child of the label, this button is placed relative to the label: 158 below the label's
    // top at 114 puts it 272 down the page, and 277 across from 47 puts it at 324, over the blank
    // lines of the text.
    PushButton10 = pushButton(locationLbl1, "PushButton10", {277, 158, 180, 20}, QStringLiteral("Show Example"), 0);
    nextBtn10 = pushButton(this, "nextBtn10", {278, 269, 180, 20}, QStringLiteral("Setup And Use Extraction"), 1,
                           {.size = 12});
    // No Extraction and Back share the row at 335, below the centred Setup button at 269.
    backBtn82 = pushButton(this, "backBtn82", {374, 335, 100, 20}, QStringLiteral("No Extraction"), 2, {.size = 12});
    Label1 = label(this, "Label1", {209, 83, 317, 31}, QStringLiteral("Page Extraction (Important)"), 3,
                   {.align = Qt::AlignHCenter, .size = 18, .bold = true});
    // Created last, so it stacks above every other control on the page.
    backBtn8113 = pushButton(this, "backBtn8113", {255, 335, 100, 20}, QStringLiteral("Back"), 4, {.size = 12});

    connect(PushButton10, &QPushButton::clicked, this, &ExtractionIntroPage::PushButton10_Action);

    finishPage(this);
}

void ExtractionIntroPage::PushButton10_Action()
{
    MainWindowPort *main = MainWindowPort::current();
    // With no current main window, the example opens within this page's own top-level window
    // instead of the main window's sheet parent.
    exampleWin::instance()->ShowModalWithin(main ? main->sheetParent() : window());
}
