#include "wizard/ModelPage.h"

#include "app/WindowLayout.h"
#include "platform/Overrides.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowLayout;

ModelPage::ModelPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "modelPage");

    printerModelPop = popupMenu(this, "printerModelPop", {240, 193, 256, 20}, QString(), 0, {.size = 12});
    nextBtn5 = pushButton(this, "nextBtn5", {379, 271, 100, 20}, QStringLiteral("Next"), 1, {.cancel = true});
    StaticText13111 = label(this, "StaticText13111", {134, 107, 467, 74},
                            QStringLiteral("Please select your printer model from the list below.\n"
                                           "\n"
                                           "If your model is not listed below and you do not know what to choose "
                                           "please contact us at ")
                                + Overrides::supportAddress() + QStringLiteral(" for assistance."),
                            2, {.align = Qt::AlignHCenter, .wrap = true});
    backBtn5 = pushButton(this, "backBtn5", {257, 271, 100, 20}, QStringLiteral("Back"), 4, {.cancel = true});

    finishPage(this);
}
