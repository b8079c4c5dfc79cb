/*
 * Lays out a Yes/No question on the wizard panel about whether one sheet carries two labels. The
 * constructor connects no handlers to either button.
 */
#include "wizard/AmazonPage.h"

#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

AmazonPage::AmazonPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "amazonPage");

    locationLbl112112 = label(this, "locationLbl112112", {47, 125, 641, 60},
                              QStringLiteral("Are there two labels on a single sheet?\u2028\u2028"
                                             "(An Amazon one and a Shipping one)"),
                              0, {.align = Qt::AlignHCenter, .wrap = true});
    amazNoBtn = pushButton(this, "amazNoBtn", {257, 215, 100, 20}, QStringLiteral("No"), 1, {.size = 12});
    amazYesBtn = pushButton(this, "amazYesBtn", {379, 215, 100, 20}, QStringLiteral("Yes"), 2, {.size = 12});

    finishPage(this);
}
