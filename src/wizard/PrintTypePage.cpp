/*
 * Lays out the label-type page: an explanation with a small preview canvas set into its text, a
 * heading, a two-column list with an image canvas above it, and Back and Next buttons. The page
 * connects no handlers, and Next starts disabled; nothing in the code shown enables it.
 */
#include "wizard/PrintTypePage.h"

#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

PrintTypePage::PrintTypePage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "printTypePage");

    // The eight blanks leave the gap in which the preview icon Canvas1 stands.
    Label7 = label(this, "Label7", {20, 135, 404, 130},
                   QStringLiteral("If your label type is not listed then please choose \"Other\" to begin the "
                                  "manual setup process.\n"
                                  "\n"
                                  "Click the        Icon to see a preview of what the page you will be extracting "
                                  "and printing should look like.\n"
                                  "\n"
                                  "Click next when you have chosen."),
                   0, {.wrap = true});
    // Canvas1's parent is Label7, not the page, so its position is measured from the label's
    // corner and it moves together with the label.
    Canvas1 = canvas(Label7, "Canvas1", {71, 195, 17, 13}, 0);
    printingLabelTypeBackBtn = pushButton(this, "printingLabelTypeBackBtn", {111, 271, 100, 20},
                                          QStringLiteral("Back"), 1, {.size = 12});
    // Disabled from the start; nothing shown here enables it.
    printingLabelTypeNextBtn = pushButton(this, "printingLabelTypeNextBtn", {233, 271, 100, 20},
                                          QStringLiteral("Next"), 2, {.size = 12, .disabled = true});
    printTypeLst = listBox(this, "printTypeLst", {436, 125, 286, 174}, 3,
                           {.columns = 2, .widths = QStringLiteral(",30"), .rowHeight = 40,
                            .requiresSelection = true, .family = Family::System});
    Label8 = label(this, "Label8", {20, 88, 404, 40},
                   QStringLiteral("Please select the type of label you will be printing from the list on the right."),
                   4, {.wrap = true, .size = 13, .bold = true});
    // Sits directly above printTypeLst, across the same 286-pixel width.
    selCourImg = canvas(this, "selCourImg", {436, 88, 286, 35}, 5);

    finishPage(this);
}
