#include "install/InstallPage.h"

#include "app/WindowLayout.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

InstallPage::InstallPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "installPage");

    StaticText16 = label(this, "StaticText16", {60, 103, 616, 120},
                         QStringLiteral("If you need to change the default settings after installation ie Darkness. "
                                        "Install the printer and then go to the maintenance tab, select your printer "
                                        "and click 'Adjust Default Settings'.\n"
                                        "\n"
                                        "Click \"Install Printer\" to finish the printer installation."),
                         0, {.align = Qt::AlignHCenter, .wrap = true});
    AddPrinterBackBtn = pushButton(this, "AddPrinterBackBtn", {301, 271, 134, 20}, QStringLiteral("Back"), 2,
                                   {.size = 12});
    // A green frame around the Install Printer button.
    RoundRectangle1 = roundRectangle(this, "RoundRectangle1", {291, 200, 154, 41}, 100,
                                     {.fill = QColor(0xF9F9F9), .border = 3, .borderColour = QColor(0x7AC64B),
                                      .ovalWidth = 16, .ovalHeight = 16});
    addPrinterBtn = pushButton(this, "addPrinterBtn", {302, 210, 134, 20}, QStringLiteral("Install Printer"), 101,
                               {.size = 12, .isDefault = true});

    finishPage(this);
}
