#include "maintenance/MaintenanceTab.h"

#include "widgets/WindowLayout.h"
#include "widgets/ProgressWheel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace WindowLayout;

namespace {

const QColor kBandFill(0xE8E8E8);
const QColor kBandBorder(0xCECECE);

// An action row's caption: right-aligned, one line.
const LabelStyle kCaption{.align = Qt::AlignRight};

// A caption's text centred on its button's caption: same top and height, centred.
void centreOn(QLabel *caption, const QWidget *button)
{
    caption->setGeometry(caption->x(), button->y(), caption->width(), button->height());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

MaintenanceTab::MaintenanceTab(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "maintenanceTab");

    Rectangle6 = rectangle(this, "Rectangle6", {-1, 534, 738, 150}, 36,
                           {.fill = kBandFill, .border = 1, .topLeft = kBandBorder, .bottomRight = kBandBorder});
    pauseSaveBtn = pushButton(Rectangle6, "pauseSaveBtn", {502, 610, 80, 20}, QStringLiteral("Save"), 0,
                              {.family = Family::System, .hidden = true, .disabled = true});
    pauseTxt = textField(Rectangle6, "pauseTxt", {385, 611, 105, 22}, QString(), 1,
                         {.family = Family::System, .hidden = true});
    pauseLbl = label(Rectangle6, "pauseLbl", {246, 610, 135, 22}, QStringLiteral("Pause Between Labels:"), 2,
                     {.align = Qt::AlignRight, .hidden = true});
    delChunkSaveBtn = pushButton(Rectangle6, "delChunkSaveBtn", {502, 577, 80, 20}, QStringLiteral("Save"), 3,
                                 {.family = Family::System, .hidden = true, .disabled = true});
    chunkTxt = textField(Rectangle6, "chunkTxt", {385, 578, 105, 22}, QString(), 4,
                         {.family = Family::System, .hidden = true});
    chunkLbl = label(Rectangle6, "chunkLbl", {314, 577, 67, 22}, QStringLiteral("Chunk Size:"), 5,
                     {.align = Qt::AlignRight, .hidden = true});
    delayTxt = textField(Rectangle6, "delayTxt", {229, 578, 80, 22}, QString(), 6,
                         {.family = Family::System, .hidden = true});
    delayLbl = label(Rectangle6, "delayLbl", {184, 577, 40, 22}, QStringLiteral("Delay:"), 7,
                     {.align = Qt::AlignRight, .hidden = true});
    debugChk = checkBox(Rectangle6, "debugChk", {418, 543, 21, 20}, QString(), 8,
                        {.family = Family::System, .hidden = true});
    debugLbl = label(Rectangle6, "debugLbl", {19, 541, 387, 20}, QStringLiteral("Enable Debug Mode >"), 9,
                     {.align = Qt::AlignRight, .hidden = true});
    sendBtn = pushButton(Rectangle6, "sendBtn", {502, 642, 80, 20}, QStringLiteral("Send"), 10,
                         {.family = Family::System, .hidden = true, .disabled = true});
    sendTxt = textField(Rectangle6, "sendTxt", {385, 643, 105, 22}, QString(), 11,
                        {.family = Family::System, .hidden = true});
    sendLbl = label(Rectangle6, "sendLbl", {246, 642, 135, 22}, QStringLiteral("Send Command:"), 12,
                    {.align = Qt::AlignRight, .hidden = true});

    // Every action button starts disabled except Import and Uninstall: the others need a queue.
    const ButtonStyle action{.size = 12, .disabled = true};
    maintTestBtn = pushButton(this, "maintTestBtn", {419, 141, 171, 28}, QStringLiteral("Test"), 4, action);
    StaticText322 = label(this, "StaticText322", {20, 303, 387, 28},
                          QStringLiteral("Click Check Queue Status to see if the Queue is OK >"), 5, kCaption);
    maintQueueBtn = pushButton(this, "maintQueueBtn", {419, 306, 171, 28}, QStringLiteral("Check Queue Status"), 6,
                               action);
    StaticText3221 = label(this, "StaticText3221", {20, 336, 387, 28},
                           QStringLiteral("Get the internal name for apps such as SalesForce >"), 7, kCaption);
    maintIntNameBtn = pushButton(this, "maintIntNameBtn", {419, 339, 171, 28}, QStringLiteral("Get Internal Name"),
                                 8, action);
    StaticText32211 = label(this, "StaticText32211", {20, 437, 387, 28},
                            QStringLiteral("Delete this printer for reinstallation >"), 9, kCaption);
    maintDelBtn = pushButton(this, "maintDelBtn", {419, 439, 171, 28}, QStringLiteral("Delete This Printer"), 10,
                             action);
    uninstLbl = label(this, "uninstLbl", {20, 484, 387, 28}, QStringLiteral("Uninstall And Remove All Drivers >"), 11,
                      kCaption);
    uninstBtn = pushButton(this, "uninstBtn", {419, 487, 171, 28}, QStringLiteral("Uninstall"), 14);
    StaticText3222 = label(this, "StaticText3222", {80, 171, 327, 28},
                           QStringLiteral("Click to adjust the default printer settings >"), 16, kCaption);
    maintAdjDefBtn = pushButton(this, "maintAdjDefBtn", {419, 174, 171, 28}, QStringLiteral("Adjust Default Settings"),
                                17, action);
    StaticText32221 = label(this, "StaticText32221", {80, 237, 327, 28},
                            QStringLiteral("Click to adjust the extraction settings >"), 18, kCaption);
    maintAdjExtracBtn = pushButton(this, "maintAdjExtracBtn", {419, 240, 171, 28},
                                   QStringLiteral("Adjust Extraction Settings"), 19, action);
    StaticText32212 = label(this, "StaticText32212", {20, 369, 387, 28},
                            QStringLiteral("Export / Import printer settings for another computer >"), 20, kCaption);
    maintExportBtn = pushButton(this, "maintExportBtn", {419, 372, 80, 28}, QStringLiteral("Export"), 21, action);
    maintImportBtn = pushButton(this, "maintImportBtn", {510, 372, 80, 28}, QStringLiteral("Import"), 22,
                                {.size = 12});
    StaticText32222 = label(this, "StaticText32222", {80, 204, 327, 28},
                            QStringLiteral("Click to adjust the available page/label sizes >"), 23, kCaption);
    maintAdjPageBtn = pushButton(this, "maintAdjPageBtn", {419, 207, 171, 28}, QStringLiteral("Edit Page/Label Sizes"),
                                 24, action);

    StaticText32 = label(this, "StaticText32", {80, 138, 327, 28}, QStringLiteral("Click Test to print a test label >"),
                         100, kCaption);
    Label10 = label(this, "Label10", {80, 271, 327, 28},
                    QStringLiteral("Click to calibrate the printer to the label size >"), 101,
                    {.align = Qt::AlignRight, .disabled = true});
    maintCalibrateBtn = pushButton(this, "maintCalibrateBtn", {419, 273, 171, 28}, QStringLiteral("Calibrate Media"),
                                   102, action);
    Label11 = label(this, "Label11", {80, 404, 327, 28},
                    QStringLiteral("Click to reset the printer to it\u2019s factory default settings >"), 103,
                    {.align = Qt::AlignRight, .disabled = true});
    maintResetPrinterBtn = pushButton(this, "maintResetPrinterBtn", {419, 404, 171, 28},
                                      QStringLiteral("Reset Printer To Defaults"), 104, action);

    Rectangle4 = rectangle(this, "Rectangle4", {-1, 83, 737, 46}, 105,
                           {.fill = kBandFill, .border = 1, .topLeft = kBandBorder, .bottomRight = kBandBorder});
    refrBtn = pushButton(Rectangle4, "refrBtn", {602, 94, 93, 28}, QStringLiteral("Refresh List"), 0,
                         {.size = 12, .hidden = true});
    // A placeholder until the tab lists the installed queues.
    port = popupMenu(Rectangle4, "port", {199, 96, 391, 20},
                     QStringLiteral("No Printers Found Using Tolvane Thermal Driver\r"), 1);
    StaticText31 = label(Rectangle4, "StaticText31", {76, 96, 111, 20}, QStringLiteral("Choose Printer >"), 2,
                         kCaption);
    // Shown but still; the tab starts it while it fills `port`.
    portloader = progressWheel(Rectangle4, "portloader", {593, 98, 26, 16}, 3);

    const std::pair<QLabel *, QWidget *> rows[] = {
        {StaticText32, maintTestBtn},       {StaticText3222, maintAdjDefBtn},  {StaticText32222, maintAdjPageBtn},
        {StaticText32221, maintAdjExtracBtn}, {Label10, maintCalibrateBtn},    {StaticText322, maintQueueBtn},
        {StaticText3221, maintIntNameBtn},  {StaticText32212, maintExportBtn}, {Label11, maintResetPrinterBtn},
        {StaticText32211, maintDelBtn},     {uninstLbl, uninstBtn},         {StaticText31, port},
    };
    for (const auto &[caption, button] : rows)
        centreOn(caption, button);

    finishPage(this);
}
