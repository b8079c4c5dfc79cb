#include "discovery/PrinterPage.h"

#include "app/WindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace WindowLayout;

PrinterPage::PrinterPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "printerPage");

    PagePanel4 = pagePanel(this, "PagePanel4", {55, 103, 625, 119}, 0, 2);
    QWidget *found = PagePanel4->widget(0);     // the printers found
    QWidget *network = PagePanel4->widget(1);   // the network address form

    printerPop = popupMenu(found, "printerPop", {239, 155, 256, 20}, QStringLiteral("No Printers Available\r"), 0,
                           {.size = 12});
    StaticText1311 = label(found, "StaticText1311", {134, 112, 467, 31},
                           QStringLiteral("Please select your printer from the list below"), 1,
                           {.align = Qt::AlignHCenter});

    EditField6 = textField(network, "EditField6", {360, 178, 142, 20}, QStringLiteral("Printer_0"), 0, {.size = 12});
    StaticText20 = label(network, "StaticText20", {148, 181, 217, 17}, QStringLiteral("Type a queue name."), 1);
    EditField5 = textField(network, "EditField5", {359, 146, 256, 20}, QString(), 2, {.size = 12});
    StaticText17 = label(network, "StaticText17", {148, 147, 208, 19},
                         QStringLiteral("Type an address for the printer."), 3);
    // Stands where the protocol popup is; hidden until used.
    StaticText18 = label(network, "StaticText18", {360, 117, 173, 15}, QStringLiteral("TCP-IP LPR"), 4,
                         {.family = Family::System, .hidden = true});
    CheckBox1 = checkBox(network, "CheckBox1", {514, 178, 102, 20}, QStringLiteral("Use Default"), 5,
                         {.size = 12, .checked = true});
    valIPCanv = canvas(network, "valIPCanv", {623, 143, 25, 25}, 6);
    PopupMenu5 = popupMenu(network, "PopupMenu5", {360, 113, 256, 20}, QString(), 7);
    StaticText171 = label(network, "StaticText171", {148, 115, 208, 19},
                          QStringLiteral("Choose Network Connection Type"), 8);

    collected = label(found, "collected", {134, 150, 467, 31}, QStringLiteral("Collecting printers please wait..."),
                      2, {.align = Qt::AlignHCenter, .size = kStandardSize, .hidden = true});
    nextBtn4 = pushButton(this, "nextBtn4", {379, 271, 100, 20}, QStringLiteral("Next"), 1, {.cancel = true});
    backBtn4 = pushButton(this, "backBtn4", {257, 271, 100, 20}, QStringLiteral("Back"), 3, {.cancel = true});

    finishPage(this);
}
