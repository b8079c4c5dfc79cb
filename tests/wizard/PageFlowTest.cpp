/*
 * Drives the wizard window through its page transitions by clicking named buttons, then checks
 * which page shows. A table of Row entries sets up each condition (modifier keys, the stored
 * printer Type, a popup choice or typed text), presses one button and names the page expected
 * after it. The extraction window is replaced by a callback, so the pages after it can be reached.
 * Other tests feed USB discovery from scripts written under the test root, check that Back buttons
 * have fixed targets, and save a picture of each page.
 */
#include "WizardWindow.h"

#include "Artifacts.h"
#include "discovery/UsbDiscovery.h"
#include "wizard/AliasPage.h"
#include "port/Wizard.h"

#include <QLineEdit>

#include <functional>

namespace {

using namespace WizardFlow;

class PageFlowTest : public WizardWindow
{
public:
    // Replaces the text of the named line edit without key events.
    void typeInto(const char *field, const QString &text) { control<QLineEdit>(field)->setText(text); }
};

// One transition: on page `from`, with `given` done, pressing `button` shows page `to`.
struct Row {
    // Page shown before the press.
    int from;
    const char *button;
    // Used only in the failure trace; empty where the row needs no setup.
    const char *condition;
    // Runs after the page is shown and before the click; null when the press needs no setup.
    std::function<void(PageFlowTest &)> given;
    int to;
};

// Fixes the modifier state that the start page's Next reads, so a row can stand for Option,
// Command or both held.
void keys(bool option, bool command)
{
    Modifiers::setForTesting(Modifiers::State{.option = option, .command = command});
}

// Stores the printer Type that the label-type page's button reads to choose between ribbonPage and
// modelPage.
void type(const char *type)
{
    UtilityMod::printerVars.set("Type", type);
}

TEST_F(PageFlowTest, EveryTransitionOfTheWizardsOwnPages)
{
    // The extraction window as it behaves when the user saves an extraction.
    int extractionShown = 0;
    // Counts each opening and jumps to aliasPage, as a saved extraction does, so rows that open
    // the window end on aliasPage.
    Wizard::setExtractionWindow([&] {
        ++extractionShown;
        Wizard::showPage(aliasPage);
    });

    // Option takes precedence over Command on the start page. On the label-type page, Type "TT" in
    // either case leads to ribbonPage and "DT" to modelPage. The rows that stay on their page are
    // the refused Nexts.
    const Row rows[] = {
        {startPage, "startNextBtn", "no key", [](auto &) { keys(false, false); }, connectionPage},
        {startPage, "startNextBtn", "Command", [](auto &) { keys(false, true); }, qzprintPage},
        {startPage, "startNextBtn", "Option", [](auto &) { keys(true, false); }, modelPage},
        {startPage, "startNextBtn", "Option and Command", [](auto &) { keys(true, true); }, modelPage},
        {qzprintPage, "printFromSalesForceYesBtn", "", nullptr, connectionPage},
        {qzprintPage, "printFromSalesForceNoBtn", "", nullptr, connectionPage},
        {qzprintPage, "printFromSalesForceBackBtn", "", nullptr, startPage},
        {modelPage, "nextBtn5", "no model", [](auto &t) { t.template control<QComboBox>("printerModelPop")->setCurrentIndex(-1); },
         modelPage},
        {modelPage, "nextBtn5", "a TT model", [](auto &t) { t.choose("printerModelPop", "A-3140"); }, ribbonPage},
        {modelPage, "nextBtn5", "a DT model", [](auto &t) { t.choose("printerModelPop", "OS-2130D"); }, labelTypePage},
        {modelPage, "backBtn5", "", nullptr, connectionPage},
        {connectionPage, "backBtn3", "", nullptr, startPage},
        {ribbonPage, "ribbonYesBtn", "", nullptr, labelTypePage},
        {ribbonPage, "ribbonNoBtn", "", nullptr, labelTypePage},
        {ribbonPage, "backBtn6", "", nullptr, modelPage},
        {labelTypePage, "backBtn82111", "", nullptr, ditherPage},
        {labelTypePage, "backBtn8113111", "Type TT", [](auto &) { type("TT"); }, ribbonPage},
        {labelTypePage, "backBtn8113111", "Type tt", [](auto &) { type("tt"); }, ribbonPage},
        {labelTypePage, "backBtn8113111", "Type DT", [](auto &) { type("DT"); }, modelPage},
        {ditherPage, "nextBtn20", "", nullptr, namePage},
        {ditherPage, "backBtn20", "", nullptr, labelTypePage},
        {namePage, "nextBtn7", "a good name", [](auto &t) { t.typeInto("EditField3", "My Printer"); }, locationPage},
        {namePage, "nextBtn7", "a blank name", [](auto &t) { t.typeInto("EditField3", " "); }, namePage},
        {namePage, "nextBtn7", "a bad name", [](auto &t) { t.typeInto("EditField3", "a_b"); }, namePage},
        {namePage, "backBtn7", "", nullptr, labelTypePage},
        {locationPage, "nextBtn8", "", nullptr, sizesPage},
        {locationPage, "backBtn8", "", nullptr, namePage},
        {whatAppPage, "whatAppNextBtn", "Web Browser",
         [](auto &t) { t.choose("courierPop1", "Web Browser (ie Firefox, Chrome etc)"); }, courierPage},
        {whatAppPage, "whatAppNextBtn", "PDF Viewer (saved)", [](auto &t) { t.choose("courierPop1", "PDF Viewer"); },
         aliasPage},
        {whatAppPage, "whatAppNextBtn", "Amazon Workspaces (saved)",
         [](auto &t) { t.choose("courierPop1", "Amazon Workspaces"); }, aliasPage},
        {whatAppPage, "whatAppNextBtn", "Other Application",
         [](auto &t) { t.choose("courierPop1", "Other Application i.e. a word processor"); }, installPage},
        {whatAppPage, "whatAppBackBtn", "", nullptr, sizesPage},
        {courierPage, "nextBtn821", "(saved)", nullptr, aliasPage},
        {courierPage, "backBtn81131", "", nullptr, whatAppPage},
        {aliasPage, "nextBtn12", "a good name", [](auto &t) { t.typeInto("nameFld2", "Label Printer for Fed Ex"); },
         installPage},
        {aliasPage, "nextBtn12", "a bad name", [](auto &t) { t.typeInto("nameFld2", "Fed_Ex"); }, aliasPage},
        {aliasPage, "backBtn8112", "", nullptr, courierPage},
        // Back from Install never leads through the extraction again once it was saved.
        {installPage, "AddPrinterBackBtn", "after a saved extraction",
         [](auto &) { UtilityMod::printerVars.set("extrac", true); }, aliasPage},
        {installPage, "AddPrinterBackBtn", "without extraction",
         [](auto &) { UtilityMod::printerVars.set("extrac", false); }, whatAppPage},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "page " << row.from << ", " << row.button << " " << row.condition);
        // Each row starts with no modifiers and a new message record, so a key state or message
        // cannot carry over from the row before.
        Modifiers::setForTesting(Modifiers::State{});
        messages.emplace();
        showPage(row.from);
        if (row.given)
            row.given(*this);
        click(row.button);
        EXPECT_EQ(page(), row.to);
        // A refused Next says why; no other press shows a message.
        EXPECT_EQ(messages->shown().empty(), row.to != row.from);
    }
    // The stub opens for the two what-app choices marked saved and for the courier page's Next.
    EXPECT_EQ(extractionShown, 3) << "PDF Viewer, Amazon Workspaces and page 10";
}

TEST_F(PageFlowTest, ConnectionAndPrinterPagesLeadToTheModelPageOrBack)
{
    // USB discovery runs the backends of the root: first none lists a printer, then one does.
    const QString folder = root->path() + "/usr/lib/cups/backend/";
    const auto listing = [&](const QByteArray &lines) {
        TestSupport::writeFile(folder + "tusb", "#!/bin/sh\nprintf '%s' '" + lines + "'\n", 0755);
    };
    TestSupport::writeFile(folder + "usb", "#!/bin/sh\nexit 0\n", 0755);
    UtilityMod::usbBackends() = {folder + "tusb", folder + "usb", 1000};
    listing("");

    // With no printer listed, Next shows one message and the connection page stays.
    showPage(connectionPage);
    choose("connectionPop", "USB Connected Printer");
    click("nextBtn3");
    EXPECT_EQ(page(), connectionPage) << "no printer: the page change goes back";
    EXPECT_EQ(messages->shown().size(), 1u);

    // One backend line in the direct form, with the device URI and its quoted fields, makes
    // printerPage reachable.
    listing("direct tusb://Argox/OS-2140?serial=F1 \"Argox OS-2140\" \"\" \"\" \"\"\n");
    click("nextBtn3");
    ASSERT_EQ(page(), printerPage);
    // Index -1 means no printer is chosen, so Next is refused with a message until row 0 is
    // picked.
    control<QComboBox>("printerPop")->setCurrentIndex(-1);
    click("nextBtn4");
    EXPECT_EQ(page(), printerPage);
    EXPECT_EQ(messages->texts().last(), "You need to choose a printer to print to.");
    control<QComboBox>("printerPop")->setCurrentIndex(0);
    click("nextBtn4");
    EXPECT_EQ(page(), modelPage);
}

TEST_F(PageFlowTest, FixedBackTargetsAreNoHistory)
{
    // Back from 13 goes to 10 also when the extraction started on page 18, and Back from 7
    // skips page 20.
    Wizard::setExtractionWindow([] { Wizard::showPage(aliasPage); });
    // Arriving on aliasPage from whatAppPage through the stub, Back still goes to courierPage.
    showPage(whatAppPage);
    choose("courierPop1", "PDF Viewer");
    click("whatAppNextBtn");
    ASSERT_EQ(page(), aliasPage);
    click("backBtn8112");
    EXPECT_EQ(page(), courierPage);

    // In the same way, Back from namePage goes to labelTypePage even though ditherPage led to it.
    showPage(ditherPage);
    click("nextBtn20");
    ASSERT_EQ(page(), namePage);
    click("backBtn7");
    EXPECT_EQ(page(), labelTypePage);
}

TEST_F(PageFlowTest, PicturesOfEveryPageOfTheWay)
{
    // The file name pads the page value to two digits, so page 7 would give "wizard-page-07".
    for (const int shown : {startPage, qzprintPage, modelPage, ribbonPage, labelTypePage, ditherPage, namePage,
                            locationPage, whatAppPage, courierPage, aliasPage}) {
        showPage(shown);
        TestSupport::saveGrab(window, QString("wizard-page-%1").arg(shown, 2, 10, QChar('0')));
    }
}

} // namespace
