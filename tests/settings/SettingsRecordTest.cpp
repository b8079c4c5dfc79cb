/*
 * Tests SettingsRecord, a keyed store whose key lookup ignores letter case and whose values are
 * text, flags or 32-bit integers, and the defaults that UtilityMod loads into printerVars. The
 * fixture tests read and change the shared UtilityMod state directly and start from
 * SettingsFixture. The PrinterMake test needs no fixture. Each conversion is checked by storing
 * one value kind and reading it back as text, flag and integer.
 */
#include "SettingsFixture.h"

#include "settings/PrinterMake.h"

namespace {

using Defaults = SettingsFixture;

TEST(SettingsRecord, KeysIgnoreLetterCaseAndKeepTheirFirstSpelling)
{
    SettingsRecord r;
    // The later set of "backend" updates this entry: the value changes, the first spelling stays,
    // and count stays 2.
    r.set("Backend", "tusb");
    r.set("Language", "E");
    r.set("backend", "BvnPrnt");
    EXPECT_EQ(r.count(), 2);
    EXPECT_EQ(r.text("BACKEND"), "BvnPrnt");
    EXPECT_EQ(r.key(0), "Backend");
    EXPECT_TRUE(r.hasKey("language"));
    EXPECT_FALSE(r.hasKey("slowPage"));
}

TEST(SettingsRecord, EntriesKeepInsertionOrderAcrossRemoval)
{
    SettingsRecord r;
    for (const char *k : {"c", "a", "b", "d"})
        r.set(k, k);
    // Removal matches case-insensitively, so "A" removes "a". Setting "a" again appends it at the
    // end and does not restore its old slot.
    r.remove("A");
    EXPECT_EQ(r.keys(), QStringList({"c", "b", "d"}));
    EXPECT_EQ(r.text("d"), "d");
    r.set("a", "again");
    EXPECT_EQ(r.keys(), QStringList({"c", "b", "d", "a"}));
}

TEST(SettingsRecord, AbsentKeyRaisesKeyNotFound)
{
    SettingsRecord r;
    r.set("Name", "x");
    // The exception carries the key as the caller spelled it.
    try {
        (void)r.text("slowPage");
        FAIL() << "reading an absent key must raise";
    } catch (const KeyNotFoundException &e) {
        EXPECT_EQ(e.key(), "slowPage");
    }
    EXPECT_THROW((void)r.flag("nope"), KeyNotFoundException);
    EXPECT_THROW((void)r.integer("nope"), KeyNotFoundException);
}

TEST(SettingsRecord, Conversions)
{
    using V = SettingsRecord::Value;
    // Read across the rows. A true bool reads back as "True". flag is true only for text spelling
    // true in any case, or for a nonzero integer. integer reads the leading digits, so "12abc"
    // gives 12 and "4.9" gives 4, and text without digits gives 0.
    struct Case {
        V stored;
        const char *text;
        bool flag;
        qint32 integer;
    } cases[] = {
        {V(QString("True")), "True", true, 1},
        {V(QString("false")), "false", false, 0},
        {V(QString("TRUE")), "TRUE", true, 1},
        {V(QString("130")), "130", false, 130},
        {V(QString("-1")), "-1", false, -1},
        {V(QString("12abc")), "12abc", false, 12},
        {V(QString("4.9")), "4.9", false, 4},
        {V(QString("")), "", false, 0},
        {V(QString("x")), "x", false, 0},
        {V(true), "True", true, 1},
        {V(false), "False", false, 0},
        {V(qint32(0)), "0", false, 0},
        {V(qint32(-42)), "-42", true, -42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SettingsRecord r;
        r.setValue("k", c.stored);
        EXPECT_EQ(r.text("k"), QString::fromUtf8(c.text));
        EXPECT_EQ(r.flag("k"), c.flag);
        EXPECT_EQ(r.integer("k"), c.integer);
    }
}

TEST_F(Defaults, DefaultsHoldTheSeventyFourKeysWithTheirKinds)
{
    const SettingsRecord &r = UtilityMod::printerVars;
    // The 74 keys split into 61 texts, 12 flags and 1 integer.
    ASSERT_EQ(r.count(), 74);
    EXPECT_EQ(r.key(0), "Connection");
    EXPECT_EQ(r.key(73), "isInstalling");

    int texts = 0, flags = 0, integers = 0;
    for (qsizetype i = 0; i < r.count(); ++i) {
        const auto &v = r.value(r.key(i));
        texts += std::holds_alternative<QString>(v);
        flags += std::holds_alternative<bool>(v);
        integers += std::holds_alternative<qint32>(v);
    }
    EXPECT_EQ(texts, 61);
    EXPECT_EQ(flags, 12);
    EXPECT_EQ(integers, 1);

    EXPECT_TRUE(r.flag("isInstalling"));
    EXPECT_TRUE(r.flag("DefaultQueue"));
    EXPECT_EQ(r.text("Ribbon"), "False");
    EXPECT_EQ(r.text("over"), "0");
    EXPECT_EQ(r.integer("UPS"), 0);
    EXPECT_EQ(r.text("extracPageWidth"), "655");
    EXPECT_EQ(r.text("printOff"), "0,0");
    EXPECT_EQ(r.text("defBarOff"), "");
    for (const char *absent : {"DPIOpts", "headwidth", "PPDLoc", "slowdown", "bufsize", "slowPage", "usingCourier"})
        EXPECT_FALSE(r.hasKey(absent)) << absent;
}

TEST_F(Defaults, ResetDropsLaterEntriesAndSharedSpellingsStayOneEntry)
{
    UtilityMod::printerVars.set("PPDLoc", "/x.PPD");
    UtilityMod::printerVars.set("backend", "BvnPrnt");
    EXPECT_EQ(UtilityMod::printerVars.text("Backend"), "BvnPrnt");
    // 75 is the 74 defaults plus PPDLoc. "backend" merged into Backend and added no entry.
    EXPECT_EQ(UtilityMod::printerVars.count(), 75);
    UtilityMod::SetPrintSetDefaults();
    EXPECT_FALSE(UtilityMod::printerVars.hasKey("PPDLoc"));
    EXPECT_EQ(UtilityMod::printerVars.text("Backend"), "tusb");
}

TEST_F(Defaults, DriverTypeIsArgoxAndTheFilterEndsInOneP)
{
    // Called twice on purpose: the filter still ends in a single P, so a repeat call does not
    // append the suffix again.
    UtilityMod::SetDriverType();
    UtilityMod::SetDriverType();
    EXPECT_EQ(App::instance()->driverType, "Argox");
    EXPECT_EQ(UtilityMod::rasterName, "rastertotolvaneArP");
}

TEST(PrinterMake, FilterNames)
{
    // "Ostrel 5" shares Zebra's filter, and an unknown make gets an empty name.
    const struct {
        const char *make;
        const char *filter;
    } cases[] = {
        {"Argox", "rastertotolvaneAr"}, {"Godex", "rastertotolvaneCI"}, {"Ostrel 5", "rastertotolvaneZ"},
        {"Zebra", "rastertotolvaneZ"},  {"Tolvane", "rastertotolvane"}, {"Stamps.com", "rastertotolvaneSt"},
        {"Unknown", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrinterMake::filterName(c.make), QString::fromUtf8(c.filter)) << c.make;
}

} // namespace
