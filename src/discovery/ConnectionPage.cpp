#include "discovery/ConnectionPage.h"

#include "app/WindowLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

ConnectionPage::ConnectionPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "connectionPage");

    connectionPop = popupMenu(this, "connectionPop", {240, 168, 256, 20}, QStringLiteral("USB Connected Printer"), 0,
                              {.size = 12});
    StaticText131 = label(this, "StaticText131", {134, 125, 467, 31},
                          QStringLiteral("What type of connection is your printer using?"), 1,
                          {.align = Qt::AlignHCenter});
    nextBtn3 = pushButton(this, "nextBtn3", {379, 271, 100, 20}, QStringLiteral("Next"), 3, {.cancel = true});
    backBtn3 = pushButton(this, "backBtn3", {257, 271, 100, 20}, QStringLiteral("Back"), 4, {.cancel = true});

    finishPage(this);
}
