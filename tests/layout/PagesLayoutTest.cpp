/*
 * Checks the wizard pages and the maintenance tab, built once in a shared LayoutHost, against
 * their expected object names, widget kinds, window rectangles, texts, popup rows, fonts, colours,
 * painted pixels, initial state, keyboard buttons, focus order, stacking, label fit, list
 * behaviour and progress wheel. The host lives for the whole suite, so any test that switches
 * pages, shows hidden controls or resizes a panel puts them back afterwards. A control made by the
 * page factories is recognised by having the WindowLayout::kTabProperty property set. Two
 * standalone tests check WindowLayout::columnWidths and WindowLayout::place directly.
 */
#include "LayoutHost.h"

#include "widgets/WindowLayout.h"
#include "discovery/PrinterPage.h"
#include "install/InstallingPage.h"
#include "maintenance/MaintenanceTab.h"
#include "platform/Overrides.h"
#include "sizes/SizesPage.h"
#include "widgets/ProgressWheel.h"
#include "wizard/PrintFromPage.h"
#include "wizard/UpsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Converts to std::string so gtest messages print readable text.
std::string str(const QString &s)
{
    return s.toStdString();
}

// One fixture for the whole suite: building every page once is enough to read them.
class PagesLayout : public ::testing::Test
{
protected:
    // The host is built before the first test of the suite and deleted after the last, so every
    // test sees the state the previous ones left.
    static void SetUpTestSuite() { host = new LayoutHost; }
    static void TearDownTestSuite()
    {
        delete host;
        host = nullptr;
    }
    static LayoutHost *host;
};
LayoutHost *PagesLayout::host = nullptr;

TEST_F(PagesLayout, EveryPageFillsThePanelUnderItsName)
{
    // There are 24 pages, indexes 0 to 23, one per wizardPages entry.
    ASSERT_EQ(host->PagePanel3->count(), 24);
    for (const auto &page : LayoutHost::wizardPages()) {
        QWidget *w = host->PagePanel3->widget(page.index);
        EXPECT_EQ(w->objectName(), QLatin1String(page.name));
        // Every page fills the whole panel from its origin.
        EXPECT_EQ(w->geometry(), QRect(0, 0, 736, 592)) << page.name;
    }
    EXPECT_EQ(host->TabPanel1->widget(2), host->maintenance);
    // The maintenance tab takes TabPanel1's full 602-pixel height.
    EXPECT_EQ(host->maintenance->geometry(), QRect(0, 0, 736, 602));
}

// Every control of the pages and the maintenance tab, with its kind: each exists once.
TEST_F(PagesLayout, EveryControlExistsOnceWithItsKind)
{
    const struct {
        const char *kind;
        QStringList names;
    } kinds[] = {
        {"QLabel",
         {"pauseLbl", "chunkLbl", "delayLbl", "debugLbl", "sendLbl", "StaticText322", "StaticText3221",
          "StaticText32211", "uninstLbl", "StaticText3222", "StaticText32221", "StaticText32212", "StaticText32222",
          "startLbl2", "StaticText131", "StaticText1311", "StaticText20", "StaticText17", "StaticText18",
          "StaticText171", "collected", "StaticText13111", "StaticText9", "locationLbl", "StaticText16",
          "infoLblRibbon", "printFromSalesForceLbl", "instCompLbl", "instCompLbl2", "sizeDesclbl", "locationLbl111",
          "printFromUPSLbl", "labelSizeListLbl", "Label3", "checkingInstallLbl1", "locationLbl112", "StaticText13112",
          "locationLbl1121", "startLbl", "locationLbl11211", "locationLbl112111", "locationLbl112112", "locationLbl1",
          "locationLbl11", "Label1", "Label2", "Label6", "Label7", "Label8", "Label9", "StaticText32", "Label10",
          "Label11", "StaticText31"}},
        {"QPushButton",
         {"pauseSaveBtn", "delChunkSaveBtn", "sendBtn", "maintTestBtn", "maintQueueBtn", "maintIntNameBtn",
          "maintDelBtn", "uninstBtn", "maintAdjDefBtn", "maintAdjExtracBtn", "maintExportBtn", "maintImportBtn",
          "maintAdjPageBtn", "startNextBtn", "nextBtn3", "nextBtn4", "nextBtn5", "nextBtn7", "backBtn3", "backBtn4",
          "backBtn5", "backBtn7", "backBtn8", "nextBtn8", "backBtn6", "ribbonNoBtn", "ribbonYesBtn",
          "printFromSalesForceNoBtn", "printFromSalesForceYesBtn", "printFromSalesForceBackBtn", "instAnotherBtn",
          "nextBtn9", "backBtn81", "sizeAddBtn", "sizeCancelBtn", "AddPrinterBackBtn", "nextBtn12", "backBtn8112",
          "printFromUPSNoBtn", "printFromUPSYesBtn", "nextBtn821", "backBtn81131", "defLblSizBtn", "custsizebut",
          "backBtn81111", "testAppleBtn", "didPrintBtn", "didNotPrintBtn", "whatAppBackBtn", "whatAppNextBtn",
          "backBtn8113111", "backBtn82111", "addPrinterBtn", "backBtn20", "nextBtn20", "amazNoBtn", "amazYesBtn",
          "PushButton10", "nextBtn10", "backBtn82", "nextBtn11", "backBtn811", "customExtracBtn", "backBtn8113",
          "printingFromBackBtn", "printingFromNextBtn", "printingLabelTypeBackBtn", "printingLabelTypeNextBtn",
          "remLblSizBtn", "maintCalibrateBtn", "maintResetPrinterBtn", "refrBtn"}},
        {"QLineEdit",
         {"pauseTxt", "chunkTxt", "delayTxt", "sendTxt", "EditField6", "EditField5", "EditField3", "EditField4",
          "heiTxt", "widTxt", "sizNameFld", "nameFld2"}},
        {"QComboBox",
         {"connectionPop", "printerPop", "PopupMenu5", "printerModelPop", "sizesPop", "measPop", "courierPop",
          "printerPop1", "courierPop1", "labeltypepop", "ditherpop", "extracPresetPop", "pageSizPop", "port"}},
        {"QCheckBox", {"debugChk", "CheckBox1"}},
        {"ListBox", {"sizesLst", "printFromLst", "printTypeLst"}},
        {"Canvas", {"valIPCanv", "completeIcon", "upsCanv", "Canvas1", "selCourImg"}},
        {"Rectangle", {"Rectangle6", "Rectangle4"}},
        {"RoundRectangle", {"RoundRectangle1"}},
        {"ProgressWheel", {"printInstallSpin", "portloader"}},
        {"QStackedWidget", {"PagePanel4"}},
    };
    // expected counts every name in the table. The ASSERT stops the test on a missing control
    // before inherits would be called through a null pointer.
    int expected = 0;
    for (const auto &kind : kinds) {
        for (const QString &name : kind.names) {
            const QWidget *w = host->control(name);
            ASSERT_NE(w, nullptr) << str(name);
            // inherits compares class names from the meta-object, so project kinds such as ListBox
            // and Canvas are matched by their class names.
            EXPECT_TRUE(w->inherits(kind.kind)) << str(name) << " is a " << w->metaObject()->className();
            ++expected;
        }
    }
    // Nothing beyond the list: every control the factories made is named in it.
    int made = 0;
    // Counts every widget that carries kTabProperty. If the count equals the table's total, no
    // factory-made control is missing from the table, given that control() already fails on
    // duplicate names.
    for (const QWidget *w : host->window.findChildren<QWidget *>())
        made += w->property(WindowLayout::kTabProperty).isValid() ? 1 : 0;
    EXPECT_EQ(made, expected);
}

TEST_F(PagesLayout, ControlsStandWhereTheTablesPutThem)
{
    // The rectangles are in window coordinates, so a control on a wizard page includes the
    // 83-pixel offset. For example, upsCanv at its page origin reads 0,83 at 736 x 592.
    const struct {
        const char *name;
        QRect rect;   // window coordinates
    } cases[] = {
        {"startLbl2", {49, 179, 637, 42}},
        {"startNextBtn", {318, 271, 100, 20}},
        {"startLbl", {73, 90, 608, 88}},
        {"upsCanv", {0, 83, 736, 592}},
        {"printFromUPSNoBtn", {256, 189, 100, 20}},        // over the canvas
        {"PagePanel4", {55, 103, 625, 119}},
        {"printerPop", {239, 155, 256, 20}},               // PagePanel4 page 0
        {"EditField5", {359, 146, 256, 20}},               // PagePanel4 page 1
        {"valIPCanv", {623, 143, 25, 25}},
        {"StaticText18", {360, 117, 173, 15}},
        {"measPop", {252, 162, 79, 20}},                   // over sizeDesclbl
        {"widTxt", {20, 160, 105, 25}},
        {"sizesLst", {379, 131, 337, 85}},
        {"remLblSizBtn", {553, 104, 66, 20}},
        {"PushButton10", {277, 158, 180, 20}},             // over locationLbl1
        {"locationLbl111", {121, 96, 493, 84}},
        {"printInstallSpin", {350, 159, 35, 35}},          // over checkingInstallLbl1
        {"RoundRectangle1", {291, 200, 154, 41}},
        {"addPrinterBtn", {302, 210, 134, 20}},
        {"completeIcon", {337, 269, 65, 65}},
        {"printerPop1", {239, 166, 256, 20}},              // over StaticText13112
        {"Canvas1", {71, 195, 17, 13}},                    // over Label7
        {"printTypeLst", {436, 125, 286, 174}},
        {"selCourImg", {436, 88, 286, 35}},
        {"Rectangle6", {-1, 534, 738, 150}},
        {"debugChk", {418, 543, 21, 20}},                  // over Rectangle6
        {"sendTxt", {385, 643, 105, 22}},
        {"Rectangle4", {-1, 83, 737, 46}},
        {"refrBtn", {602, 94, 93, 28}},                    // over Rectangle4
        {"port", {199, 96, 391, 20}},
        {"portloader", {593, 98, 26, 16}},
        {"maintExportBtn", {419, 372, 80, 28}},
        {"Label11", {80, 404, 327, 28}},
        {"uninstBtn", {419, 487, 171, 28}},
    };
    // windowRect maps through every parent, including the pages of PagePanel4, so controls on its
    // non-current page can be checked too.
    for (const auto &c : cases)
        EXPECT_EQ(host->windowRect(QLatin1String(c.name)), c.rect) << c.name;
}

// QAbstractButton covers both push buttons and check boxes. Any other widget returns "<no text>",
// which the name check below never matches.
QString textOf(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return QStringLiteral("<no text>");
}

TEST_F(PagesLayout, TextsNameThisComputersThings)
{
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"startLbl",
         "Please plug your printer in and attach the connection cable. \nIf using USB, attach the USB cable directly to "
         "your computer.\n\nWarning: Plugging the printer into a USB hub or Keyboard will cause errors."},
        {"locationLbl1121",
         "Please choose below what applications you are printing from.\n\nIf you are not printing from a Web Browser "
         "or a PDF viewer (Acrobat will not scale your labels correctly) please choose \"Other Application\" unless "
         "your application is listed."},
    };
    // Compared as std::string, so a failure prints both texts in full.
    for (const auto &c : cases)
        EXPECT_EQ(str(textOf(host->control(QLatin1String(c.name)))), str(c.text)) << c.name;
    EXPECT_TRUE(textOf(host->control("locationLbl1")).contains("for example a PDF viewer and a word processor."));
    EXPECT_TRUE(textOf(host->control("StaticText13112")).startsWith("Below are listed the printers connected using "
                                                                    "CUPS's USB backend.\n"));

    // No text of any page or the Maintenance tab names the other platform's things.
    const QRegularExpression other(QStringLiteral("\\b(Apple|Mac|Safari|Preview|Pages|Nerilo|Adminstrator)\\b"));
    int texts = 0;
    // Every widget in the window adds its text, and a combo box adds each of its item texts as
    // well.
    for (const QWidget *w : host->window.findChildren<QWidget *>()) {
        QStringList shown{textOf(w)};
        if (auto *pop = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < pop->count(); ++i)
                shown << pop->itemText(i);
        }
        for (const QString &text : shown) {
            ++texts;
            EXPECT_FALSE(text.contains(other)) << w->objectName().toStdString() << ": " << str(text);
        }
    }
    // A floor on the number of texts checked, so a search that found few widgets cannot pass
    // unnoticed.
    EXPECT_GT(texts, 100);
}

TEST_F(PagesLayout, TextsAreTheSystemsOwn)
{
    // The support address comes from Overrides at run time, so the expected text is built from it
    // rather than written in full.
    const QString support = Overrides::supportAddress();
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"printFromSalesForceLbl",
         "Do you wish to print from the Salesforce / Magneto / Stamps.com\nwebsite using qzprint to your printer?"},
        {"StaticText13111",
         "Please select your printer model from the list below.\n\nIf your model is not listed below and you do not "
         "know what to choose please contact us at " + support + " for assistance."},
        {"checkingInstallLbl1", "Installing Printer\n\nPlease Wait"},
        {"Label11", QStringLiteral("Click to reset the printer to it\u2019s factory default settings >")},
        {"locationLbl112111",
         QStringLiteral("Please choose below what you are printing onto the labels.\n\nIf you are printing any "
                        "barcodes choose the \u201CBarcodes\" option.\nThis will ensure that the barcodes printed are "
                        "readable.")},
        {"locationLbl112112",
         QStringLiteral("Are there two labels on a single sheet?\u2028\u2028(An Amazon one and a Shipping one)")},
        {"StaticText16",
         "If you need to change the default settings after installation ie Darkness. Install the printer and then go "
         "to the maintenance tab, select your printer and click 'Adjust Default Settings'.\n\nClick \"Install "
         "Printer\" to finish the printer installation."},
        {"backBtn82111", "Next"},
        {"addPrinterBtn", "Install Printer"},
        {"backBtn81111", "Quit"},
        {"custsizebut", "Add Other Size Label"},
        {"EditField6", "Printer_0"},
        {"EditField3", "My Printer"},
        {"EditField4", ""},
        {"CheckBox1", "Use Default"},
        {"debugChk", ""},
        {"StaticText31", "Choose Printer >"},
        {"debugLbl", "Enable Debug Mode >"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(textOf(host->control(QLatin1String(c.name)))), str(c.text)) << c.name;

    // These are placeholder texts, which show only while the field is empty; EditField5 must have
    // none. The qobject_cast result is used without a check, so each name must be a QLineEdit, as
    // the kind test requires.
    const struct {
        const char *name;
        const char *cue;
    } cues[] = {{"heiTxt", "Height (in)"}, {"widTxt", "Width (in)"}, {"sizNameFld", "Name"}, {"EditField5", ""}};
    for (const auto &c : cues)
        EXPECT_EQ(qobject_cast<QLineEdit *>(host->control(QLatin1String(c.name)))->placeholderText(),
                  QLatin1String(c.cue))
            << c.name;
}

TEST_F(PagesLayout, PopupsHoldTheirInitialRows)
{
    const struct {
        const char *name;
        QStringList rows;
    } cases[] = {
        {"connectionPop", {"USB Connected Printer"}},
        {"printerPop", {"No Printers Available"}},
        {"PopupMenu5", {}},
        {"printerModelPop", {}},
        // sizesPop and measPop are filled and set as the sizes page opens (tests/sizes).
        {"courierPop", {"Other Website Or Application", "UPS Website", "eBay Shipping", "DPD Website", "Fedex Website"}},
        {"extracPresetPop", {"USPS", "UPS", "Fedex", "DPD", "ebay/PayPal USPS", "Custom"}},
        {"pageSizPop", {"A4", "US Letter"}},
        {"courierPop1",
         {"Web Browser (ie Firefox, Chrome etc)", "PDF Viewer", "Amazon Workspaces", "Other Application i.e. a word processor"}},
        {"labeltypepop",
         {"Die Cut Standard Labels On Rolls (with backing between each label)", "Continuous Paper (Not Labels)",
          "See Through Reflective Sensed Labels (very rare)", "Black Marked on underside of backing or Slotted Labels"}},
        {"ditherpop", {"Barcodes && Text", "Images with more than one colour (Dither)"}},
        {"printerPop1", {}},
        {"port", {"No Printers Found Using Tolvane Thermal Driver"}},
    };
    // ASSERT_NE stops on a missing or non-combo control before it is used.
    for (const auto &c : cases) {
        auto *pop = qobject_cast<QComboBox *>(host->control(QLatin1String(c.name)));
        ASSERT_NE(pop, nullptr) << c.name;
        QStringList stored;
        for (int i = 0; i < pop->count(); ++i)
            stored << pop->itemData(i).toString();
        EXPECT_EQ(stored, c.rows) << c.name;
        // A filled popup starts on row 0; an empty one has currentIndex -1.
        EXPECT_EQ(pop->currentIndex(), c.rows.isEmpty() ? -1 : 0) << c.name;
    }
    // The doubled ampersand shows as one.
    EXPECT_EQ(qobject_cast<QComboBox *>(host->control("ditherpop"))->itemText(0), "Barcodes & Text");
}

TEST_F(PagesLayout, FontsAndColours)
{
    const struct {
        const char *name;
        int size;
        bool bold;
    } cases[] = {
        {"startLbl", 12, true},          {"startLbl2", 12, false},       {"startNextBtn", 13, false},
        {"nextBtn8", 12, false},         {"sizeDesclbl", 13, false},     {"Label3", 16, true},
        {"checkingInstallLbl1", 24, false}, {"instCompLbl", 20, false}, {"instCompLbl2", 13, false},
        {"Label1", 18, true},            {"Label9", 13, true},           {"remLblSizBtn", 13, false},
        {"addPrinterBtn", 12, false},    {"port", 13, false},            {"maintTestBtn", 12, false},
        {"uninstBtn", 13, false},        {"pauseTxt", 13, false},        {"StaticText18", 12, false},
        {"collected", 13, false},        {"printFromLst", 13, false},    {"EditField3", 12, false},
        {"nameFld2", 13, false},         {"CheckBox1", 12, false},       {"debugChk", 13, false},
    };
    // pixelSize returns -1 for a font sized in points, so these controls must have their fonts set
    // in pixels.
    for (const auto &c : cases) {
        const QFont f = host->control(QLatin1String(c.name))->font();
        EXPECT_EQ(f.pixelSize(), c.size) << c.name;
        EXPECT_EQ(f.bold(), c.bold) << c.name;
    }
    // Every text is set in a font that is installed, not in a fallback of another width.
    for (const QWidget *w : host->window.findChildren<QWidget *>()) {
        // Only widgets that show text are checked, and only factory-made ones (those with
        // kTabProperty), so child widgets Qt creates inside controls are skipped.
        const bool showsText = w->inherits("QLabel") || w->inherits("QAbstractButton") || w->inherits("QLineEdit")
                               || w->inherits("QComboBox") || w->inherits("ListBox");
        if (showsText && w->property(WindowLayout::kTabProperty).isValid()) {
            // QFontInfo reports the family actually resolved, so a missing font shows up as the
            // substitute's family name.
            EXPECT_EQ(str(QFontInfo(w->font()).family()), "Liberation Sans") << str(w->objectName());
        }
    }

    const struct {
        const char *name;
        QColor colour;
    } colours[] = {{"checkingInstallLbl1", QColor(0x383C40)}, {"startLbl", Qt::black}, {"Label11", Qt::black}};
    // Colours are read from the Active WindowText role of each control's palette.
    for (const auto &c : colours)
        EXPECT_EQ(host->control(QLatin1String(c.name))->palette().color(QPalette::Active, QPalette::WindowText),
                  c.colour)
            << c.name;
    // The dimmed captions draw in the style's disabled colour, not in black.
    EXPECT_NE(host->control("Label10")->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::black));
}

TEST_F(PagesLayout, PaintedColoursOfBandsAndFrames)
{
    // The maintenance tab is grabbed at the full 685 height. Page 14 is grabbed only to 313,
    // because every point checked on it lies higher.
    host->showMaintenance();
    const QImage tab = host->grab(685);
    host->showWizardPage(14);
    // Points are in window coordinates. For example, the frame border at 292,220 lies one pixel
    // inside the left edge of RoundRectangle1 (291,200, 154 x 41), and the fill point 296,205 lies
    // five pixels in from that edge and below its top.
    const QImage install = host->grab(313);
    const struct {
        const char *what;
        const QImage &image;
        QPoint at;
        QColor colour;
    } cases[] = {
        {"chooser strip fill", tab, {5, 100}, QColor(0xE8E8E8)},
        {"chooser strip top edge", tab, {5, 83}, QColor(0xCECECE)},
        {"chooser strip bottom edge", tab, {5, 128}, QColor(0xCECECE)},
        {"chooser strip right edge on the last column", tab, {735, 100}, QColor(0xCECECE)},
        {"debug band fill", tab, {5, 600}, QColor(0xE8E8E8)},
        {"debug band top edge", tab, {5, 534}, QColor(0xCECECE)},
        {"window below the strip", tab, {5, 200}, QColor(0xFAFAFA)},
        {"install frame border", install, {292, 220}, QColor(0x7AC64B)},
        {"install frame fill", install, {296, 205}, QColor(0xF9F9F9)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.image.pixelColor(c.at).name(), c.colour.name()) << c.what;
    // Page 0 is shown again for the tests that follow.
    host->showWizardPage(0);
}

TEST_F(PagesLayout, InitialVisibilityAndState)
{
    const QStringList hidden = {
        "StaticText18", "collected", "measPop", "heiTxt", "widTxt", "sizNameFld", "sizeCancelBtn", "didPrintBtn",
        "didNotPrintBtn", "extracPresetPop", "pageSizPop", "refrBtn", "pauseSaveBtn", "pauseTxt", "pauseLbl",
        "delChunkSaveBtn", "chunkTxt", "chunkLbl", "delayTxt", "delayLbl", "debugChk", "debugLbl", "sendBtn",
        "sendTxt", "sendLbl"};
    const QStringList disabled = {
        "extracPresetPop", "pageSizPop", "pauseSaveBtn", "delChunkSaveBtn", "sendBtn", "printInstallSpin",
        "printingFromNextBtn", "printingLabelTypeNextBtn", "maintTestBtn", "maintQueueBtn", "maintIntNameBtn",
        "maintDelBtn", "maintAdjDefBtn", "maintAdjExtracBtn", "maintExportBtn", "maintAdjPageBtn",
        "maintCalibrateBtn", "maintResetPrinterBtn", "Label10", "Label11", "portloader"};
    // Each factory-made control must be hidden exactly when listed in hidden and disabled exactly
    // when listed in disabled, so an unlisted control that starts hidden also fails.
    for (const QWidget *w : host->window.findChildren<QWidget *>()) {
        if (!w->property(WindowLayout::kTabProperty).isValid())
            continue;
        const QString name = w->objectName();
        EXPECT_EQ(w->isHidden(), hidden.contains(name)) << str(name);
        EXPECT_EQ(w->isEnabled(), !disabled.contains(name)) << str(name);
    }
    // CheckBox1 starts checked and debugChk unchecked.
    EXPECT_TRUE(qobject_cast<QCheckBox *>(host->control("CheckBox1"))->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox *>(host->control("debugChk"))->isChecked());
    // PagePanel4 starts on its page 0, the one that holds printerPop.
    EXPECT_EQ(qobject_cast<QStackedWidget *>(host->control("PagePanel4"))->currentIndex(), 0);
}

TEST_F(PagesLayout, CancelAndDefaultButtons)
{
    const QStringList cancel = {
        "startNextBtn", "printFromUPSNoBtn", "printFromUPSYesBtn", "printFromSalesForceNoBtn",
        "printFromSalesForceYesBtn", "printFromSalesForceBackBtn", "nextBtn3", "backBtn3", "nextBtn4", "backBtn4",
        "nextBtn5", "backBtn5", "backBtn6", "ribbonNoBtn", "ribbonYesBtn", "nextBtn7", "backBtn7"};
    // Every push button in the window is checked both ways: it is flagged as cancel exactly when
    // listed, and only addPrinterBtn is the default button.
    for (const QPushButton *b : host->window.findChildren<QPushButton *>()) {
        EXPECT_EQ(b->property(WindowLayout::kCancelProperty).toBool(), cancel.contains(b->objectName()))
            << str(b->objectName());
        EXPECT_EQ(b->isDefault(), b->objectName() == "addPrinterBtn") << str(b->objectName());
    }
}

TEST_F(PagesLayout, EscapeAndReturnPressTheFlaggedButtons)
{
    // Key clicks reach the buttons only through an active window. The ASSERT stops the test if the
    // platform never activates it.
    host->window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host->window));
    const struct {
        int page;
        const char *focus;
        Qt::Key key;
        const char *pressed;   // empty: nothing is pressed
    } cases[] = {
        {0, "startNextBtn", Qt::Key_Escape, "startNextBtn"},
        {6, "ribbonYesBtn", Qt::Key_Escape, "backBtn6"},    // the first cancel button of the page
        {14, "AddPrinterBackBtn", Qt::Key_Return, "addPrinterBtn"},
        {8, "EditField4", Qt::Key_Escape, ""},             // no cancel button on the location page
    };
    for (const auto &c : cases) {
        host->showWizardPage(c.page);
        QWidget *page = host->pages[c.page];
        // Every button on the page gets a spy. Exactly the named button must emit clicked once,
        // and all others not at all; an empty name matches no button, so nothing may be pressed.
        QList<QPushButton *> buttons = page->findChildren<QPushButton *>();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QPushButton *b : buttons)
            spies.push_back(std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
        QWidget *focus = host->control(QLatin1String(c.focus));
        focus->setFocus();
        QTest::keyClick(focus, c.key);
        for (int i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(spies[i]->count(), buttons[i]->objectName() == QLatin1String(c.pressed) ? 1 : 0)
                << "page " << c.page << ": " << str(buttons[i]->objectName());
    }
    // Page 0 is shown again for the tests that follow.
    host->showWizardPage(0);
}

TEST_F(PagesLayout, FocusFollowsTheTabNumbers)
{
    const struct {
        QWidget *page;
        QStringList order;
    } cases[] = {
        {host->pages[9],
         {"sizesPop", "nextBtn9", "backBtn81", "measPop", "widTxt", "heiTxt", "sizNameFld", "sizeCancelBtn",
          "sizeAddBtn", "sizesLst", "defLblSizBtn", "custsizebut", "remLblSizBtn"}},
        {host->pages[4], {"printerPop", "EditField6", "EditField5", "CheckBox1", "PopupMenu5", "nextBtn4", "backBtn4"}},
        {host->pages[6], {"backBtn6", "ribbonNoBtn", "ribbonYesBtn"}},
        {host->pages[7], {"EditField3", "nextBtn7", "backBtn7"}},
        {host->maintenance,
         {"maintTestBtn", "maintQueueBtn", "maintIntNameBtn", "maintDelBtn", "uninstBtn", "maintAdjDefBtn",
          "maintAdjExtracBtn", "maintExportBtn", "maintImportBtn", "maintAdjPageBtn", "pauseSaveBtn", "pauseTxt",
          "delChunkSaveBtn", "chunkTxt", "delayTxt", "debugChk", "sendBtn", "sendTxt", "maintCalibrateBtn",
          "maintResetPrinterBtn", "refrBtn", "port"}},
    };
    for (const auto &c : cases) {
        QStringList computed;
        // focusOrder derives the order from the tab numbers the pages were given.
        const auto order = WindowLayout::focusOrder(c.page);
        for (const QWidget *w : order)
            computed << w->objectName();
        EXPECT_EQ(computed, c.order) << str(c.page->objectName());

        // The window's focus chain visits them in that order.
        const QSet<const QWidget *> members(order.begin(), order.end());
        QStringList chain;
        const QWidget *w = order.first();
        for (int guard = 0; guard < 10000 && chain.size() < order.size(); ++guard, w = w->nextInFocusChain())
            if (members.contains(w))
                chain << w->objectName();
        EXPECT_EQ(chain, c.order) << str(c.page->objectName());
    }
}

TEST_F(PagesLayout, LaterControlsLieAbove)
{
    // sizNameFld and sizeCancelBtn start hidden, so they are shown for childAt to find them. They
    // are hidden again at the end, because the visibility test expects them hidden.
    auto *sizes = static_cast<SizesPage *>(host->pages[9]);
    sizes->sizNameFld->show();
    sizes->sizeCancelBtn->show();
    host->showWizardPage(9);
    const struct {
        int page;
        QPoint at;
        const char *top;
    } cases[] = {
        {9, {30, 209}, "sizNameFld"},        // the name field covers the size popup
        {9, {220, 209}, "sizeCancelBtn"},
        {15, {367, 176}, "printInstallSpin"}, // the wheel stands over its label
        {16, {340, 280}, "instCompLbl2"},    // the text lies over the top of the icon
        {16, {340, 320}, "completeIcon"},
        {14, {310, 220}, "addPrinterBtn"},   // the button above its green frame
        {14, {293, 220}, "RoundRectangle1"},
        {1, {300, 199}, "printFromUPSNoBtn"}, // the buttons above the page-wide canvas
    };
    for (const auto &c : cases) {
        host->showWizardPage(c.page);
        QApplication::processEvents();
        // childAt returns the deepest widget at the point, which can be a part inside the expected
        // control. That is why a descendant of the control is accepted too.
        const QWidget *hit = host->window.childAt(c.at);
        const QWidget *expected = host->control(QLatin1String(c.top));
        EXPECT_TRUE(hit && (hit == expected || expected->isAncestorOf(hit)))
            << c.top << " at " << c.at.x() << "," << c.at.y() << ": found "
            << (hit ? str(hit->objectName()) + " (" + hit->metaObject()->className() + ")" : std::string("nothing"));
    }
    sizes->sizNameFld->hide();
    sizes->sizeCancelBtn->hide();
    host->showWizardPage(0);
}

// A label shows its whole text within its rectangle (wrapped where it wraps).
TEST_F(PagesLayout, LabelsShowTheirWholeText)
{
    // Lines are split at newlines and at U+2028, the separator used in locationLbl112112's text.
    for (const QLabel *l : host->window.findChildren<QLabel *>()) {
        const QFontMetrics fm(l->font());
        const QStringList lines = l->text().split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")));
        int width = 0;
        int height = 0;
        // A wrapping label fits if the height it needs at its own width is within its height; its
        // width fits by construction.
        if (l->wordWrap()) {
            width = l->width();
            height = l->heightForWidth(l->width());
        } else {
            for (const QString &line : lines)
                width = std::max(width, fm.horizontalAdvance(line));
            // An unwrapped label needs its widest line across and one lineSpacing for each line
            // down.
            height = int(lines.size()) * fm.lineSpacing();
        }
        EXPECT_LE(width, l->width()) << str(l->objectName());
        EXPECT_LE(height, l->height()) << str(l->objectName());
    }
}

TEST_F(PagesLayout, ListsSplitTheirWidthAndKeepTheirChoice)
{
    host->showWizardPage(9);
    QApplication::processEvents();
    auto *sizesLst = static_cast<SizesPage *>(host->pages[9])->sizesLst;
    // The viewport's width excludes the frame and any scroll bar, and it is the width the columns
    // share.
    const int available = sizesLst->viewport()->width();
    EXPECT_EQ(sizesLst->columnCount(), 4);
    EXPECT_EQ(sizesLst->columnWidth(1), 0);
    EXPECT_EQ(sizesLst->columnWidth(2), 0);
    EXPECT_EQ(sizesLst->columnWidth(0) + sizesLst->columnWidth(3), available);
    // Columns 1 and 2 are zero-wide, so columns 0 and 3 share the viewport, and column 3 gets 15%
    // of it within one pixel of rounding.
    EXPECT_NEAR(sizesLst->columnWidth(3), available * 0.15, 1.0);

    // The size list lets the user clear the choice; the site list keeps it.
    const struct {
        int page;
        ListBox *list;
        bool keeps;
    } cases[] = {
        {9, sizesLst, false},
        {22, static_cast<PrintFromPage *>(host->pages[22])->printFromLst, true},
    };
    for (const auto &c : cases) {
        host->showWizardPage(c.page);
        // Two rows are added only for this check and removed again at the end.
        c.list->setRowCount(2);
        c.list->setItem(0, 0, new QTableWidgetItem(QStringLiteral("UPS")));
        c.list->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Other Website")));
        QApplication::processEvents();
        const QPoint row0 = c.list->visualRect(c.list->model()->index(0, 0)).center();
        // A plain click selects row 0. A control-click on the same row clears it only in a list
        // that allows an empty choice.
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, row0);
        ASSERT_TRUE(c.list->selectionModel()->isRowSelected(0, {})) << str(c.list->objectName());
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, Qt::ControlModifier, row0);
        EXPECT_EQ(c.list->selectionModel()->isRowSelected(0, {}), c.keeps) << str(c.list->objectName());
        c.list->setRowCount(0);
    }
    host->showWizardPage(0);
}

TEST_F(PagesLayout, WheelsTurnOnlyWhileEnabledAndShown)
{
    // The wheel must spin only while it is both enabled and on the shown page. It is enabled on
    // its page, then the page is left, then it is disabled and the page shown again.
    auto *spin = static_cast<InstallingPage *>(host->pages[15])->printInstallSpin;
    host->showWizardPage(15);
    EXPECT_FALSE(spin->isSpinning());
    spin->setEnabled(true);
    EXPECT_TRUE(spin->isSpinning());
    host->showWizardPage(0);
    EXPECT_FALSE(spin->isSpinning());
    // Disabling it also restores the initial state, in which printInstallSpin is listed as
    // disabled.
    spin->setEnabled(false);
    host->showWizardPage(15);
    EXPECT_FALSE(spin->isSpinning());
    host->showWizardPage(0);
}

TEST_F(PagesLayout, PageWideCanvasReachesThePanelsBottom)
{
    auto *ups = static_cast<UpsPage *>(host->pages[1]);
    // The panel is grown to 602 so the page-wide canvas must follow it. It is put back to 592
    // afterwards.
    host->PagePanel3->resize(736, 602);
    host->showWizardPage(1);
    QApplication::processEvents();
    EXPECT_EQ(ups->upsCanv->geometry(), QRect(0, 0, 736, 602));
    host->PagePanel3->resize(736, 592);
    host->showWizardPage(0);
}

// Widths can be fixed pixels, percentages, star shares or empty entries. For example, "*,2*" over
// 300 splits into 1 and 2 shares of 100, giving 100 and 200. ",30" over 284 gives the fixed 30
// first and the rest, 254, to the empty entry.
TEST(ColumnWidths, FromTheWidthsText)
{
    const struct {
        const char *widths;
        int columns;
        int available;
        QList<int> expected;
    } cases[] = {
        {"85%,0,0,15%", 4, 335, {285, 0, 0, 50}},
        {",30", 2, 284, {254, 30}},
        {"366", 2, 290, {366, 0}},           // a fixed column wider than the list leaves nothing
        {"", 1, 286, {286}},
        {"*,2*", 2, 300, {100, 200}},
        {"50,50", 3, 100, {50, 50, 0}},
        {"100%", 1, 200, {200}},
        {"", 3, 100, {33, 33, 34}},          // shares split the rest, leftovers to the last
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowLayout::columnWidths(QLatin1String(c.widths), c.columns, c.available), c.expected)
            << c.widths << " over " << c.available;
}

TEST(Place, MapsWindowCoordinatesThroughEveryParent)
{
    QWidget window;
    window.resize(736, 400);
    auto *outer = new QWidget(&window);
    outer->setGeometry(0, 43, 736, 357);
    auto *inner = new QWidget(outer);
    inner->setGeometry(-1, 40, 738, 150);
    auto *control = new QWidget(inner);
    // place takes window coordinates and subtracts every parent's offset: x 20 - 0 - (-1) = 21,
    // and y 100 - 43 - 40 = 17.
    WindowLayout::place(control, 20, 100, 50, 10);
    EXPECT_EQ(control->geometry(), QRect(21, 17, 50, 10));
    EXPECT_EQ(QRect(control->mapTo(&window, QPoint()), control->size()), QRect(20, 100, 50, 10));
}

} // namespace
