/*
 * Tests SourceApp::choose, which takes the settings record and a row of the source-application
 * popup, returns the wizard route for that row and sets the extraction flags to match. Each case
 * starts again from the record defaults. The other-application row resets only the extraction area
 * and leaves the crop, repeat and forceExtrac values as they were. The web browser row leaves the
 * whole record unchanged.
 */
#include "WizardFixture.h"

#include "wizard/SourceApp.h"

namespace {

class SourceAppTest : public WizardFixture
{
};

TEST_F(SourceAppTest, EachRowOfPage18)
{
    using R = SourceApp::Route;
    struct Case {
        const char *row;
        R route;
        bool extrac;
        bool forceExtrac;
    };
    // The last row differs from the one above it only in letter case and routes the same way, so
    // the row text is matched without regard to case.
    const Case cases[] = {
        {"Web Browser (ie Firefox, Chrome etc)", R::CourierPage, false, false},
        {"PDF Viewer", R::Extraction, true, false},
        {"Amazon Workspaces", R::Extraction, true, true},
        {"Other Application i.e. a word processor", R::InstallPage, false, false},
        {"other application I.E. A WORD PROCESSOR", R::InstallPage, false, false},
    };
    for (const Case &c : cases) {
        // Reset for each case so flags set by an earlier row, such as forceExtrac from Amazon
        // Workspaces, cannot carry into the next case.
        UtilityMod::SetPrintSetDefaults();
        EXPECT_EQ(SourceApp::choose(UtilityMod::printerVars, c.row), c.route) << c.row;
        EXPECT_EQ(UtilityMod::printerVars.flag("extrac"), c.extrac) << c.row;
        EXPECT_EQ(UtilityMod::printerVars.flag("forceExtrac"), c.forceExtrac) << c.row;
    }
}

TEST_F(SourceAppTest, OtherApplicationResetsTheAreaOnly)
{
    SettingsRecord &r = UtilityMod::printerVars;
    setTexts({{"extracRot", "90"}, {"extracTop", "120"}, {"extracLeft", "300"}, {"extracScale", "80"},
              {"extracWidth", "10160"}, {"extracHeight", "15240"}, {"cropWidth", "9000"}, {"repeatAcross", "2"}});
    r.set("extrac", true);
    r.set("forceExtrac", true);

    EXPECT_EQ(SourceApp::choose(r, "Other Application i.e. a word processor"), SourceApp::Route::InstallPage);

    EXPECT_FALSE(r.flag("extrac"));
    EXPECT_EQ(r.text("extracScale"), "100");
    for (const char *key : {"extracRot", "extracTop", "extracLeft", "extracWidth", "extracHeight"})
        EXPECT_EQ(r.text(key), "0") << key;
    EXPECT_EQ(r.text("cropWidth"), "9000");
    EXPECT_EQ(r.text("repeatAcross"), "2");
    EXPECT_TRUE(r.flag("forceExtrac")) << "only the start page clears it";
}

TEST_F(SourceAppTest, WebBrowserStoresNothing)
{
    // A copy taken before the call, so the equality check covers every key and value in the
    // record.
    const SettingsRecord before = UtilityMod::printerVars;
    SourceApp::choose(UtilityMod::printerVars, "Web Browser (ie Firefox, Chrome etc)");
    EXPECT_EQ(UtilityMod::printerVars, before);
}

} // namespace
