/*
 * Builds wizard page 1 in the wizard's page panel: a canvas holding No and Yes buttons under a
 * centred, wrapping question, laid out through WindowLayout's helpers between beginPage and
 * finishPage, with the canvas kept sized to the page.
 */
#include "wizard/UpsPage.h"

#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

using namespace WindowLayout;

UpsPage::UpsPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "upsPage");

    upsCanv = canvas(this, "upsCanv", {0, 83, 736, 592}, 4);
    printFromUPSNoBtn = pushButton(upsCanv, "printFromUPSNoBtn", {256, 189, 100, 20}, QStringLiteral("No"), 0,
                                   {.cancel = true});
    printFromUPSYesBtn = pushButton(upsCanv, "printFromUPSYesBtn", {379, 189, 100, 20}, QStringLiteral("Yes"),
                                    1, {.cancel = true});
    printFromUPSLbl = label(upsCanv, "printFromUPSLbl", {101, 127, 533, 38},
                            QStringLiteral("Do you wish to print from the UPS website using a Zebra, UPS or "
                                           "Ostrel 4 printer?"),
                            2, {.align = Qt::AlignHCenter, .wrap = true});

    finishPage(this);
}

void UpsPage::resizeEvent(QResizeEvent *event)
{
    // After the base handling, std::max never lets the canvas shrink: on a page 500 tall, 500 − 83
    // = 417 is under its 592, so it stays 592.
    QWidget::resizeEvent(event);
    // The canvas covers the whole page down to the window's bottom edge, however tall.
    upsCanv->resize(width(), std::max(upsCanv->height(), height() - upsCanv->y()));
}
