/*
 * Tests getprinteroptions, which loads a printer's settings into the shared UtilityMod state: the
 * record printerVars, the label sizes and defaultSizeIndex. Given a queue name with file mode off,
 * it reads that queue's PPD from kFolder; in file mode it parses the given settings text, settings
 * lines first and then size lines. Each test either writes a PPD with UtilityMod::MakePPD or
 * writePPD, clears the state and reads it back, or checks that a refused read returns 1, leaves a
 * message and keeps the earlier record and sizes. Because this state is global, every test sets
 * what it relies on before each call.
 */
#include "../settings/SettingsFixture.h"

#include "admin/DriverMod.h"
#include "maintenance/QueueSettingsReader.h"
#include "maintenance/SettingsExport.h"
#include "settings/DecimalText.h"
#include "settings/QuasiSets.h"

#include <QDir>

namespace {

using QueueSettingsReader::getprinteroptions;

// Files that writePPD puts here are named "<queue>.PPD", and the tests read queue "Q" from Q.PPD,
// so this is the folder where the reader finds a queue.
const char kFolder[] = "/Library/Printers/Tolvane/PPDS";

class Reader : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        TestSupport::holdFixtureCredentials();
        // Creates the PPD folder below the temporary root, after the base SetUp, so the queue
        // files the tests write have a folder to go to.
        root.mkpath(kFolder);
    }

    void writePPD(const QString &file, const QString &text)
    {
        // root(...) places the absolute-looking folder path inside the temporary root, and the
        // text is stored as UTF-8, so a non-ASCII value such as "Büro" reaches the reader intact.
        TestSupport::writeFile(root(QString(kFolder) + "/" + file), text.toUtf8());
    }

    // Lists each size as its name and internal name, and the internal name carries the size in
    // whole points: a 2 x 1 inch label is "a w144h72", since 2 × 72 = 144 and 1 × 72 = 72.
    static QStringList sizeNames()
    {
        QStringList out;
        for (const LabelSizeRef &s : UtilityMod::sizes)
            out << s->Name + " " + s->InternalName();
        return out;
    }

    TestSupport::TempRoot root;
};

// A record with every kind of value, written by the PPD writer with the shipped
// template, reads back as the same texts, sizes and default size.
TEST_F(Reader, WhatTheWriterStoresReadsBack)
{
    SettingsRecord &r = UtilityMod::printerVars;
    // The values hold ":", ",", "=", "|", brackets, a non-ASCII letter and an empty text, to show
    // each one survives the write and the read.
    setTexts({{"Name", "Shop-Label: 2"}, {"Make", "Argox"}, {"Model", "A-3140Z"}, {"Language", "Z"},
              {"Location", "Back room, shelf 3 (Büro) = A"}, {"overTop", "100|200|"}, {"headwidth", "4"},
              {"slowPage", ""}});
    // This one is set as an integer: it is read back as text, yet integer("over") still gives 2.
    r.set("over", qint32(2));
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    // This custom size is given in millimetres, but sizes are kept in whole points, so 40 mm
    // (113.39 points) comes back as 113 points, which is 39.864 mm; the last check allows for
    // that.
    addSize("Custom 40 x 20", 40, 20, true);
    addSize("Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6);
    UtilityMod::defaultSizeIndex = 1;
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));

    // These copies are taken before the state is reset, so whatever the read produces can only
    // have come from the file.
    const SettingsRecord written = r;
    const QStringList writtenSizes = sizeNames();
    // Resetting the record, the sizes and the default index means each later check proves that the
    // reader restored that part.
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::sizes.clear();
    UtilityMod::defaultSizeIndex = -1;

    ASSERT_EQ(getprinteroptions("Shop-Label: 2", "", false), 0);
    const SettingsRecord &back = UtilityMod::printerVars;
    for (qsizetype i = 0; i < written.count(); ++i) {
        const QString key = written.key(i);
        if (key == "PPDLoc" || key == "DPIOpts")
            continue; // set by the run that wrote the file, so stored only by the next one
        ASSERT_TRUE(back.hasKey(key)) << key.toStdString();
        EXPECT_EQ(back.text(key), written.text(key)) << key.toStdString();
        // Every value is read back as text, whatever type it was set with.
        EXPECT_TRUE(std::holds_alternative<QString>(back.value(key))) << key.toStdString();
    }
    EXPECT_FALSE(back.flag("extrac"));
    EXPECT_EQ(back.integer("over"), 2);
    EXPECT_EQ(sizeNames(), writtenSizes);
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 1);
    EXPECT_NEAR(UtilityMod::sizes.at(1)->WidthMM(), 39.86, 0.005);
}

TEST_F(Reader, ExtractionQueueKeepsItsSizesButNamesNoDefault)
{
    addSize("a", 2, 1);
    addSize("b", 3, 2);
    UtilityMod::printerVars.set("Name", "Extract");
    UtilityMod::printerVars.set("extrac", true);
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));

    const struct {
        qint32 before, after;
    } cases[] = {{1, 1}, {-1, -1}, {5, -1}};
    for (const auto &c : cases) {
        UtilityMod::sizes.clear();
        UtilityMod::defaultSizeIndex = c.before;
        ASSERT_EQ(getprinteroptions("Extract", "", false), 0);
        EXPECT_EQ(sizeNames(), QStringList({"a w144h72", "b w216h144"}));
        EXPECT_EQ(UtilityMod::defaultSizeIndex, c.after) << c.before;
    }
}

TEST_F(Reader, PageSizeEntries)
{
    // Line ends mix "\r\n" and "\r" to show that either one ends an entry. The entry after
    // *CloseUI lies outside the PageSize group and must not be read.
    writePPD("Q.PPD", "*QuasiSet0: \"Name=Q;\"\r\n"
                      "*OpenUI *PageSize/Media Size: PickOne\r\n"
                      "*DefaultPageSize: w144h72\r"
                      "*PageSize w144h72/4/6 label:               \"<</PageSize[144 72]/ImagingBBox null>>setpagedevice\"\r"
                      "*PageSize w288h432/Label: big:     \"<</PageSize[288 432]/ImagingBBox null>>setpagedevice\"\r"
                      "*PageSize w144h720/Tall:               \"<</PageSize[144 720]/ImagingBBox null>>setpagedevice\"\r"
                      "*PageSize w1h1/My TOLEXTRAC size:               \"<</PageSize[1 1]/ImagingBBox null>>setpagedevice\"\r"
                      "*PageSize tolExtrac/Extract From Page:               \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\r"
                      "*CloseUI: *PageSize\r\n"
                      "*PageSize w9h9/After the group:  \"<</PageSize[9 9]/ImagingBBox null>>setpagedevice\"\r");
    ASSERT_EQ(getprinteroptions("Q", "", false), 0);
    // A name runs to its ":" and may hold "/"; only the tolExtrac keyword is the extraction
    // choice; the default is the entry whose keyword is the default's, not one containing it.
    EXPECT_EQ(sizeNames(), QStringList({"4/6 label w144h72", "Label w288h432", "Tall w144h720", "My TOLEXTRAC size w1h1"}));
    // The second entry, 288 x 432 points, is 4 x 6 inches: 4 × 25.4 = 101.6 mm and 6 × 25.4 =
    // 152.4 mm.
    EXPECT_DOUBLE_EQ(UtilityMod::sizes.at(1)->WidthMM(), 101.6);
    EXPECT_DOUBLE_EQ(UtilityMod::sizes.at(1)->HeightMM(), 152.4);
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 0);
}

// The shipped presets hold "/": they come back whole, with their numbers.
TEST_F(Reader, PresetNamesWithSlashesReadBackWhole)
{
    UtilityMod::SetDefaultLabelSizes();
    UtilityMod::sizes = UtilityMod::defaultSizes;
    UtilityMod::printerVars.set("Name", "Presets");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    const QStringList writtenSizes = sizeNames();
    // Makes sure the shipped presets really include a name with "/", so the round trip below
    // covers what the test's title says.
    ASSERT_TRUE(writtenSizes.join("|").contains("Label 1/2 x 1/4 inches 12.5 x 6.25 mm")) << writtenSizes.join("|").toStdString();
    UtilityMod::sizes.clear();
    ASSERT_EQ(getprinteroptions("Presets", "", false), 0);
    EXPECT_EQ(sizeNames(), writtenSizes);
}

// Numbers past what a label can be would not fit a whole number of points: such a size
// is left out and the user is told; the rest reads back.
TEST_F(Reader, SizesOutOfRangeAreLeftOutWithAMessage)
{
    // %1 is the keyword, %2 the name, and %3 and %4 the width and height in points.
    const QString entry = "*PageSize %1/%2:               \"<</PageSize[%3 %4]/ImagingBBox null>>setpagedevice\"\r";
    writePPD("R.PPD", "*QuasiSet0: \"Name=R;\"\r*DefaultPageSize: w144h72\r"
                          + entry.arg("w144h72", "Fine", "144", "72")
                          + entry.arg("w2835h72", "Largest", "2835", "72")
                          + entry.arg("wXh1", "Huge", "99999999999", "72")
                          + entry.arg("wXh2", "Long", "72", QString(300, u'9'))
                          + entry.arg("wXh3", "Over", "2836", "72")
                          + "*CloseUI: *PageSize\r");
    ASSERT_EQ(getprinteroptions("R", "", false), 0);
    // A side of 2835 points is the largest one taken and 2836 the smallest one refused;
    // 99999999999 and a 300-digit number are refused as well.
    EXPECT_EQ(sizeNames(), QStringList({"Fine w144h72", "Largest w2835h72"}));
    ASSERT_EQ(messages->texts().size(), 1);
    // One message lists every size that was left out, in file order, joined by ", ".
    EXPECT_TRUE(messages->texts().at(0).endsWith("left out: Huge, Long, Over")) << messages->texts().at(0).toStdString();

    // Starts a fresh message log, so the count below sees only this read.
    messages.emplace();
    // In file mode the sides are in inches. Fine, at 2 x 1, gives w144h72, and Edge, at 39.37
    // inches, is 2834.64 points, which rounds to 2835, the largest side taken; a negative side is
    // refused.
    const QString lines = "*QuasiSet0: \"Name=S;\"\r\r\rFine!-!2!-!1\rHuge!-!" + QString(300, u'9')
                          + "!-!1\rNegative!-!-2!-!1\rEdge!-!39.37!-!1\r";
    ASSERT_EQ(getprinteroptions("", lines, true), 0);
    EXPECT_EQ(sizeNames(), QStringList({"Fine w144h72", "Edge w2835h72"}));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().at(0).endsWith("left out: Huge, Negative")) << messages->texts().at(0).toStdString();
}

TEST_F(Reader, QueuesLoadedOneAfterAnotherMergeIntoTheRecord)
{
    // A sets slowPage and B does not; B gives Location twice and has a value that holds "=".
    writePPD("A.PPD", "*QuasiSet0: \"Name=A;slowPage=5;Location=Desk A;\"\r");
    writePPD("B.PPD", "*QuasiSet0: \"Name=B;Location=Desk B;Location=Desk C;k=a=b;\"\r");
    ASSERT_EQ(getprinteroptions("A", "", false), 0);
    ASSERT_EQ(getprinteroptions("B", "", false), 0);
    const SettingsRecord &r = UtilityMod::printerVars;
    EXPECT_EQ(r.text("slowPage"), "5");
    EXPECT_EQ(r.text("Name"), "B");
    // When a key is given twice the last value stands, and a pair is split only at its first "=",
    // so k holds "a=b". slowPage from A survives because a read merges into the record instead of
    // replacing it.
    EXPECT_EQ(r.text("Location"), "Desk C");
    EXPECT_EQ(r.text("k"), "a=b");
    // Neither file has a PageSize group, so the sizes end up empty.
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
}

TEST_F(Reader, ModelIsFoundAgainByName)
{
    const auto a = std::make_shared<PrinterModel>("A-3140");
    const auto b = std::make_shared<PrinterModel>("a-3140");
    const auto other = std::make_shared<PrinterModel>("OS-2130D");
    // Model names are matched without regard to case, so "A-3140" matches both a and b.
    UtilityMod::printerModels = {a, other, b};

    writePPD("M.PPD", "*QuasiSet0: \"Model=A-3140;\"\r");
    ASSERT_EQ(getprinteroptions("M", "", false), 0);
    // When several models match, the last one in printerModels wins.
    EXPECT_EQ(UtilityMod::model, b) << "the last matching entry";

    writePPD("M.PPD", "*QuasiSet0: \"Model=Unknown;\"\r");
    ASSERT_EQ(getprinteroptions("M", "", false), 0);
    EXPECT_EQ(UtilityMod::model, b) << "no match keeps the model";
}

TEST_F(Reader, QueuesWithoutAReadablePPD)
{
    // This copy is taken before addSize, and the checks below show the failed reads change neither
    // the record nor the one size.
    const SettingsRecord before = UtilityMod::printerVars;
    addSize("kept", 2, 1);
    writePPD("Empty.PPD", "");
    const struct {
        const char *queue;
        bool message;
    } cases[] = {{"Absent", true}, {"../PPDS/Empty", true}, {"Empty", false}};
    for (const auto &c : cases) {
        messages.emplace();
        EXPECT_EQ(getprinteroptions(c.queue, "", false), 1) << c.queue;
        EXPECT_EQ(messages->texts().contains("This printer is not compatible with this installer"), c.message)
            << c.queue;
        EXPECT_TRUE(UtilityMod::printerVars == before);
        EXPECT_EQ(UtilityMod::sizes.size(), 1);
    }
}

// A stored range no printer model can hold is not read: the user is told which key, and
// the record and the sizes stay as they were.
TEST_F(Reader, RangesNoModelCanHoldAreRefused)
{
    // Each case gives the pairs stored and the key the message should name. The last case is read:
    // 1000 and -1000 are within range, and an empty defBarOff, a decimal defGap and leading zeros
    // in maxSpeed all pass. The read is refused for 1001, a word, an exponent, a leading space and
    // an empty minSpeed; the first case holds three bad values, yet its message names only
    // maxHeat.
    const struct {
        const char *pairs;
        const char *refused; // nullptr: read
    } cases[] = {
        {"maxHeat=999999999;maxBarOff=999999999;minGap=-999999999;", "maxHeat"},
        {"minGap=-999999999;", "minGap"},
        {"maxBarOff=1001;", "maxBarOff"},
        {"defSpeed=fast;", "defSpeed"},
        {"minSpeed=;", "minSpeed"},
        {"defHeat=1e3;", "defHeat"},
        {"maxBlackMark= 5;", "maxBlackMark"},
        {"maxHeat=1000;minGap=-1000;defBarOff=;defBlackMark=-1;defGap=2.5;maxSpeed=0012;", nullptr},
    };
    for (const auto &c : cases) {
        UtilityMod::SetPrintSetDefaults();
        UtilityMod::sizes.clear();
        addSize("kept", 2, 1);
        const SettingsRecord before = UtilityMod::printerVars;
        messages.emplace();
        writePPD("Ranges.PPD", QString("*QuasiSet0: \"Name=Ranges;%1\"\r").arg(c.pairs));
        const qint32 result = getprinteroptions("Ranges", "", false);
        if (!c.refused) {
            EXPECT_EQ(result, 0) << c.pairs;
            EXPECT_TRUE(messages->texts().isEmpty()) << c.pairs;
            // Shows that the accepted case really stored its values, with minGap at its lower
            // bound.
            EXPECT_EQ(UtilityMod::printerVars.text("minGap"), "-1000");
            continue;
        }
        EXPECT_EQ(result, 1) << c.pairs;
        EXPECT_EQ(messages->texts(), QStringList{QString("The settings of this printer cannot be read: the value of "
                                                         "\"%1\" is not one a printer model can hold.")
                                                     .arg(c.refused)})
            << c.pairs;
        EXPECT_TRUE(UtilityMod::printerVars == before) << c.pairs;
        EXPECT_EQ(UtilityMod::sizes.size(), 1) << c.pairs;
    }
}

TEST_F(Reader, TextsWithoutSettingsOrSizes)
{
    // A PPD with settings but no PageSize group still has its texts read, and it leaves the sizes
    // empty, dropping the size held before.
    writePPD("NoSizes.PPD", "*QuasiSet0: \"Name=N;\"\r*PPD-Adobe: \"4.3\"\r");
    addSize("old", 2, 1);
    ASSERT_EQ(getprinteroptions("NoSizes", "", false), 0);
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "N");
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());

    addSize("old", 2, 1);
    const SettingsRecord before = UtilityMod::printerVars;
    // A text of spaces only returns 0 and leaves the record as it was, but the sizes are still
    // cleared.
    EXPECT_EQ(getprinteroptions("", "   ", true), 0);
    EXPECT_TRUE(UtilityMod::printerVars == before);
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
}

TEST_F(Reader, SettingsFileSizeLines)
{
    const struct {
        const char *text;
        QStringList sizes;
    } cases[] = {
        {"*QuasiSet0: \"Name=Lab;\"\r\r\rLabel!-!2!-!1\rBig!-!4!-!6.25\r", {"Label w144h72", "Big w288h450"}},
        {"*QuasiSet0: \"Name=Lab;\"\r\rLabel!-!2!-!1\r", {"Label w144h72"}},
        {"*QuasiSet0: \"Name=Lab;\"\n\n\nLabel!-!2!-!1\n\nLater!-!3!-!3\n", {"Label w144h72"}},
        {"*QuasiSet0: \"Name=Lab;\"\r\r\r  \rEmpty!-!!-!\rName!-!9!-!9!-!2!-!1\r", {"Name!-!9!-!9 w144h72"}},
        {"*QuasiSet0: \"Name=Lab;\"\r", {}},
    };
    for (const auto &c : cases) {
        // Preset to 0, so each case shows the index ends at 0 when sizes are read and at -1 when
        // none are.
        UtilityMod::defaultSizeIndex = 0;
        ASSERT_EQ(getprinteroptions("ignored", c.text, true), 0);
        EXPECT_EQ(sizeNames(), c.sizes) << c.text;
        EXPECT_EQ(UtilityMod::printerVars.text("Name"), "Lab");
        EXPECT_EQ(UtilityMod::defaultSizeIndex, c.sizes.isEmpty() ? -1 : 0);
    }
    // An empty settings line still lets the sizes be read, and 2 inches gives 50.8 mm.
    ASSERT_EQ(getprinteroptions("", "*QuasiSet0: \"\"\r\r\rLabel!-!2!-!1\r", true), 0);
    EXPECT_DOUBLE_EQ(UtilityMod::sizes.at(0)->WidthInches(), 2);
    EXPECT_DOUBLE_EQ(UtilityMod::sizes.at(0)->WidthMM(), 50.8);
}

// The settings export: stored settings lines, two more line ends, one line per size, its
// numbers read back to the precision they are written with.
TEST_F(Reader, ExportTextReadsBackInFileMode)
{
    UtilityMod::printerVars.set("Name", "Exported");
    UtilityMod::printerVars.set("Ribbon", true);
    addSize("Custom 40 x 20 mm", 40, 20, true);
    addSize("Label 4 x 6.25 inches 101.6 x 158.75 mm", 4, 6.25);
    const QString text = SettingsExport::exportText();
    EXPECT_TRUE(text.endsWith("\r\r\rCustom 40 x 20 mm!-!1.574803!-!0.787402\r"
                              "Label 4 x 6.25 inches 101.6 x 158.75 mm!-!4!-!6.25\r"))
        << text.toStdString();
    // Keeps the exported size objects for comparison after the read replaces UtilityMod::sizes.
    const QList<LabelSizeRef> exported = UtilityMod::sizes;

    UtilityMod::SetPrintSetDefaults();
    ASSERT_EQ(getprinteroptions("", text, true), 0);
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "Exported");
    EXPECT_TRUE(UtilityMod::printerVars.flag("Ribbon"));
    ASSERT_EQ(UtilityMod::sizes.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(UtilityMod::sizes.at(i)->Name, exported.at(i)->Name);
        // Widths are written to six decimals (40 mm is 1.574803 inches), so the width read back
        // equals the exported width as rounded by fileInches, not the exact original.
        EXPECT_EQ(UtilityMod::sizes.at(i)->WidthInches(), SettingsExport::fileInches(exported.at(i)->WidthInches()));
        EXPECT_NEAR(UtilityMod::sizes.at(i)->HeightMM(), exported.at(i)->HeightMM(), 0.0001);
        EXPECT_EQ(UtilityMod::sizes.at(i)->InternalName(), exported.at(i)->InternalName());
    }
}

} // namespace
