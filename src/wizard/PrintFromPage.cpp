/*
 * Lays out the page that asks where the user prints from: an explanation, a heading, a list on the
 * right, and Back and Next buttons. The page connects no handlers, and Next starts disabled;
 * nothing in the code shown enables it or reacts to a click.
 */
#include "wizard/PrintFromPage.h"

#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

PrintFromPage::PrintFromPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "printFromPage");

    Label6 = label(this, "Label6", {20, 172, 404, 91},
                   QStringLiteral("If you are not printing from a website then please choose \"Other Application\" "
                                  "at the bottom of the list.\n"
                                  "\n"
                                  "\n"
                                  "Click next when you have chosen."),
                   0, {.wrap = true});
    printingFromBackBtn = pushButton(this, "printingFromBackBtn", {111, 271, 100, 20}, QStringLiteral("Back"), 1,
                                     {.size = 12});
    // Disabled from the start; nothing shown here enables it.
    printingFromNextBtn = pushButton(this, "printingFromNextBtn", {233, 271, 100, 20}, QStringLiteral("Next"), 2,
                                     {.size = 12, .disabled = true});
    // The list is built with requiresSelection set and rows 40 high.
    printFromLst = listBox(this, "printFromLst", {436, 95, 286, 204}, 3,
                           {.rowHeight = 40, .requiresSelection = true, .family = Family::System});
    Label9 = label(this, "Label9", {20, 93, 404, 44},
                   QStringLiteral("Please select where you will be printing from from the list on the right."), 4,
                   {.wrap = true, .size = 13, .bold = true});

    finishPage(this);
}
