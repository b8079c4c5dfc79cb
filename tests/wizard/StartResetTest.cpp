/*
 * Tests StartReset, which writes the wizard's start values into a settings record, and its begin
 * step, which also empties the label sizes and picks the first wizard page from the modifier keys
 * held. kStartValues is the expected table in write order. SetPrintSetDefaults is a different
 * baseline: a fresh record of 74 entries whose values differ from the start values, such as
 * Backend and extracPageWidth. Most tests work on the shared UtilityMod::printerVars, which the
 * fixture sets up for each test.
 */
#include "WizardFixture.h"

#include "install/ExtractionImage.h"
#include "wizard/StartReset.h"

namespace {

using Value = SettingsRecord::Value;

// The wizard's start values, in the order they are written.
const std::vector<std::pair<const char *, Value>> kStartValues = {
    {"Connection", QString()},          {"DefaultQueue", true},             {"Address", QString()},
    {"QueueName", QString()},           {"Backend", QString()},             {"Name", QString()},
    {"Location", QString()},            {"Make", QString()},                {"Model", QString()},
    {"Language", QString("E")},         {"DPI", QString("203")},            {"Type", QString("TT")},
    {"Ribbon", false},                  {"defHeat", QString("7")},          {"minHeat", QString("0")},
    {"maxHeat", QString("15")},         {"defSpeed", QString("5")},         {"minSpeed", QString("1")},
    {"maxSpeed", QString("5")},         {"cutter", QString("1")},           {"rewinder", QString("1")},
    {"peeler", QString("1")},           {"extrac", false},                  {"orient", QString("-1")},
    {"defGap", QString("0")},           {"minGap", QString("0")},           {"maxGap", QString("10")},
    {"defBarOff", QString()},           {"minBarOff", QString("0")},        {"maxBarOff", QString("0")},
    {"extracRot", QString("0")},        {"extracTop", QString("0")},        {"extracLeft", QString("0")},
    {"extracScale", QString("0")},      {"extracWidth", QString("0")},      {"extracHeight", QString("0")},
    {"extracPageWidth", QString("595")}, {"extracPageHeight", QString("842")}, {"cropLeft", QString("0")},
    {"cropTop", QString("0")},          {"cropWidth", QString("0")},        {"cropHeight", QString("0")},
    {"repeatAcross", QString("1")},     {"repeatDown", QString("1")},       {"repeatHOff", QString("0")},
    {"repeatVOff", QString("0")},       {"defReverse", QString("1")},       {"defBlackMark", QString("0")},
    {"minBlackMark", QString("0")},     {"maxBlackMark", QString("0")},     {"defPeelRew", QString("0")},
    {"defCutter", QString("0")},        {"defEdge", QString("0")},          {"forceExtrac", false},
    {"rfid", QString()},                {"UPS", false},                     {"SalesForce", false},
    {"isShared", false},                {"printOff", QString("0,0")},       {"dithermode", QString("0")},
    {"darkThreshold", QString("130")},  {"tvPrinterSpec", QString()},       {"amazSpecial", false},
    {"usePrinterSettings", false},      {"slowdown", QString()},            {"bufsize", QString()},
};

class StartResetTest : public WizardFixture
{
};

TEST_F(StartResetTest, WritesTheSixtySixStartValuesInOrder)
{
    SettingsRecord record;
    StartReset::writeStartValues(record);
    // An empty record ends up holding exactly the table, so both its count and its key order are
    // checked.
    ASSERT_EQ(record.count(), 66);
    // Matching sizes keep kStartValues.at(i) in range for every position the loop reads.
    ASSERT_EQ(kStartValues.size(), 66u);
    for (qsizetype i = 0; i < record.count(); ++i) {
        const auto &[key, value] = kStartValues.at(size_t(i));
        EXPECT_EQ(record.key(i), key) << "position " << i;
        EXPECT_EQ(record.value(key), value) << key;
    }
}

TEST_F(StartResetTest, WritesInPlaceAndKeepsKeysOutsideItsTable)
{
    SettingsRecord &record = UtilityMod::printerVars;
    // These four keys are not in the start table, so they should come through the reset with their
    // old values.
    record.set("over", qint32(2));
    record.set("overTop", "10,20");
    record.set("DPIOpts", "203,300");
    record.set("headwidth", "4");
    record.set("extrac", true);
    record.set("extracWidth", "5000");
    record.set("cropWidth", "4000");
    record.set("Backend", "tusb://Argox/OS-2140?serial=1");

    StartReset::writeStartValues(record);

    EXPECT_EQ(record.integer("over"), 2);
    EXPECT_EQ(record.text("overTop"), "10,20");
    EXPECT_EQ(record.text("DPIOpts"), "203,300");
    EXPECT_EQ(record.text("headwidth"), "4");
    // isInstalling is not in the start table, so it keeps the value the record defaults gave it.
    EXPECT_TRUE(record.flag("isInstalling")) << "a record default this reset leaves alone";
    EXPECT_FALSE(record.flag("extrac"));
    EXPECT_EQ(record.text("cropWidth"), "0") << "read back from the reset extracWidth";
    EXPECT_EQ(record.text("Backend"), "");
    EXPECT_EQ(record.text("extracPageWidth"), "595");
    // Worked count: 74 record defaults, plus slowdown and bufsize, which only the start table
    // adds, plus DPIOpts and headwidth set above, gives 78.
    EXPECT_EQ(record.count(), 74 + 2 + 2) << "the defaults, slowdown and bufsize, DPIOpts and headwidth";
}

// SetPrintSetDefaults replaces the record rather than merging into it: slowdown, set just before,
// is gone afterwards and the count is back to 74.
TEST_F(StartResetTest, AFreshRecordHoldsTheRecordDefaultsInstead)
{
    UtilityMod::printerVars.set("slowdown", "5");
    UtilityMod::SetPrintSetDefaults();
    const SettingsRecord &record = UtilityMod::printerVars;
    EXPECT_EQ(record.count(), 74);
    EXPECT_EQ(record.text("Backend"), "tusb");
    EXPECT_EQ(record.text("extracPageWidth"), "655");
    EXPECT_FALSE(record.hasKey("slowdown"));
}

TEST_F(StartResetTest, BeginEmptiesTheSizesAndForgetsTheDefaultSize)
{
    addSize("Big", 4, 6);
    addSize("Small", 2, 1);
    // Index 1 is valid in the two-size list above, so the test can see whether begin clears it.
    UtilityMod::defaultSizeIndex = 1;
    UtilityMod::extractionImage = "/tmp/labels.pdf";

    // An empty modifier set stands for no key held.
    StartReset::begin(UtilityMod::printerVars, {});

    EXPECT_TRUE(UtilityMod::extractionImage.isEmpty());
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1) << "no index left pointing into the emptied list";
    // Asserted first so that first() is never called on an empty list.
    ASSERT_EQ(UtilityMod::defaultSizes.size(), 10);
    EXPECT_EQ(UtilityMod::defaultSizes.first()->Name, "Label 2 x 1 inches 50.8 x 25.4 mm");
}

TEST_F(StartResetTest, ModifierRoutes)
{
    struct Case {
        bool option;
        bool command;
        WizardFlow::Page page;
        const char *backend;
    };
    // With no key held the wizard goes to the connection page. Command alone leads to the qzprint
    // page. Option, with or without Command, leads to the model page and sets Backend to "port";
    // in every other case Backend is left empty.
    const Case cases[] = {
        {false, false, WizardFlow::connectionPage, ""},
        {false, true, WizardFlow::qzprintPage, ""},
        {true, false, WizardFlow::modelPage, "port"},
        {true, true, WizardFlow::modelPage, "port"},   // Option wins
    };
    for (const Case &c : cases) {
        // Set before every call so each case shows that begin clears Address and SalesForce,
        // whatever the route.
        UtilityMod::printerVars.set("Address", "10.0.0.9");
        UtilityMod::printerVars.set("SalesForce", true);
        const WizardFlow::Page page
            = StartReset::begin(UtilityMod::printerVars, {.option = c.option, .command = c.command});
        EXPECT_EQ(page, c.page) << c.option << c.command;
        EXPECT_EQ(UtilityMod::printerVars.text("Backend"), c.backend);
        EXPECT_EQ(UtilityMod::printerVars.text("Address"), "");
        EXPECT_EQ(UtilityMod::printerVars.text("Connection"), "");
        EXPECT_FALSE(UtilityMod::printerVars.flag("SalesForce")) << "reset before page 2 asks";
    }
}

} // namespace
