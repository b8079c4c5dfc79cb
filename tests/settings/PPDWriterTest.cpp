/*
 * Exercises the PPD writer end to end: each test fills the printer record and the label size list,
 * supplies template text through the fixture, calls MakePPD and reads back the file written under
 * a temporary root. The checks cover marker substitution, the generated size groups, the
 * stored-settings section, CUPS's 255-byte line limit, refusal of values and names that cannot be
 * written, and what happens to the old file, PPDLoc and the folder when writing fails. The
 * template is kept for the rest of a run once loaded, so tests that load it from disk point
 * TOLVANE_RESOURCES at their own folder before the first MakePPD.
 */
#include "SettingsFixture.h"
#include "TestSupport.h"

#include "admin/DriverMod.h"
#include "platform/Paths.h"
#include "settings/HelperMod.h"
#include "settings/LabelSize.h"
#include "settings/QuasiSets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// The folder as the writer names it; every test maps it under the temporary root, so the real
// system folder is not touched.
const char kFolder[] = "/Library/Printers/Tolvane/PPDS";

// Every test starts with credentials held, the folder present and the printer named "My Printer",
// whose file name is MyPrinter.PPD.
class Writer : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Credentials are held so that steps needing administrator rights, such as setting the
        // folder's permissions, succeed unless a test changes them.
        TestSupport::holdFixtureCredentials();
        root.mkpath(kFolder);
        UtilityMod::printerVars.set("Name", "My Printer");
    }

    // root(...) prefixes the temporary root's path, which is where the writer puts its files in
    // these tests.
    QString ppdPath(const QString &file) const { return root(QString(kFolder) + "/" + file); }
    // The default is the name PPDFileName gives for "My Printer".
    QString written(const QString &file = "MyPrinter.PPD") const
    {
        return QString::fromUtf8(TestSupport::readFile(ppdPath(file)));
    }
    QStringList folderEntries() const
    {
        // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
        // would fail the checks that expect only MyPrinter.PPD or nothing.
        return QDir(root(kFolder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestSupport::TempRoot root;
};

// PPDFileName drops spaces, hyphens and colons but keeps dots and '@', then appends ".PPD": "
// Shop-Printer: 2 " becomes ShopPrinter2.PPD, and an empty name gives just ".PPD".
TEST(PPDFileName, Rule)
{
    const struct {
        const char *name;
        const char *file;
    } cases[] = {
        {"My Printer", "MyPrinter.PPD"}, {" Shop-Printer: 2 ", "ShopPrinter2.PPD"}, {"", ".PPD"},
        {"lab.v2", "lab.v2.PPD"},        {"Lab@Home", "Lab@Home.PPD"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilityMod::PPDFileName(c.name), c.file) << c.name;
}

// A name holding a slash gets no path at all; "..", "." and "a..b" do get one, but its folder must
// be PPDFolder() itself, so a dotted name cannot climb out.
TEST(PPDFileName, NamesNeverLeaveTheFolder)
{
    for (const char *name : {"../../etc/x", "a/b", "/abs", "..//x"})
        EXPECT_FALSE(UtilityMod::PPDFilePath(name).has_value()) << name;
    for (const char *name : {"..", ".", "a..b"}) {
        const auto path = UtilityMod::PPDFilePath(name);
        ASSERT_TRUE(path.has_value()) << name;
        EXPECT_EQ(QFileInfo(*path).absolutePath(), UtilityMod::PPDFolder()) << name;
    }
}

TEST_F(Writer, StepsOneToEighteenAndTheSpecialOptions)
{
    // Each marker follows a short label, so the expected text below can match every filled value
    // by position; @!!RESOLUTIONS and the four size groups come after the single-line part.
    useTemplate("V=@!VERSION N=@!PRNAME\nL=@!SUPPORTLOC\nM=@!MAKE/@!MODEL C=@!CUPSMODEL\nF=@!FILTERLOC\nA=@!APPLOC\n"
                "G=@!LANGUAGE R=@!RESOLUTION T=@!THERMALTYPE E=@!DEFEDGE S=@!speOpts\n@!!RESOLUTIONS"
                "@!SIZES1@!SIZES2@!SIZES3@!SIZES4");
    // A 2 x 1 inch size, which appears as the keyword w144h72, at 72 per inch, in the page region
    // and dimension lines.
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    setTexts({{"Make", "Argox"}, {"Model", "A-3140"}, {"Language", "Z"}, {"DPI", "300 600"}, {"Ribbon", "True"},
              {"defEdge", "3"}});
    SettingsRecord &r = UtilityMod::printerVars;
    r.set("usePrinterSettings", true);
    // DPI "300 600" must come out as R=300x600dpi and defEdge 3 as E=3.
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));

    const QString doc = written();
    const QString expected =
        QString("V=%1 N=MyPrinter.PPD\nL=%2/Library/Printers/Tolvane\nM=Argox/A-3140 C=76\n"
                "F=%2/Library/Printers/Tolvane/Filters/rastertotolvaneArP\nA=%2/Library/Printers/Tolvane/Utility/%3\n"
                "G=Z R=300x600dpi T=1 E=3 S=3|\n")
            .arg(QCoreApplication::applicationVersion(), root.path(), "Tolvane Utility");
    // Only the start is compared exactly; the resolution and size lines after it are checked by
    // substring, each with its '\r' line end.
    EXPECT_TRUE(doc.startsWith(expected)) << doc.toStdString();
    EXPECT_TRUE(doc.contains("*Resolution 300x600dpi/300 600 DPI: \"<</HWResolution[300 600]>>setpagedevice\"\r"));
    EXPECT_TRUE(doc.contains("\r*DefaultPageRegion: w144h72\r"));
    EXPECT_TRUE(doc.contains("\r*PaperDimension w144h72/"));
    // A successful write records where the file went in PPDLoc and keeps the DPI choices in
    // DPIOpts.
    EXPECT_EQ(r.text("PPDLoc"), ppdPath("MyPrinter.PPD"));
    EXPECT_EQ(r.text("DPIOpts"), "300 600");
}

TEST_F(Writer, ALongSizeListIsWrittenWholeAndInOrder)
{
    // Several hundred kilobytes per group: the groups are built and written in pieces.
    useTemplate("<@!SIZES1|@!SIZES2|@!SIZES3|@!SIZES4>");
    // Width steps with i % 30 and height with i / 30, a quarter inch at a time, so all 3000 sizes
    // differ: i = 31 gives 1.25 x 1.25, i = 2999 gives 8.25 x 25.75.
    for (int i = 0; i < 3000; ++i)
        addSize(QString("Size %1 with a name long enough to fill the line").arg(i), 1 + i % 30 * 0.25,
                1 + i / 30 * 0.25);
    QString expected = u'<' + UtilityMod::MakeSizes(1);
    for (int kind = 2; kind <= 4; ++kind)
        expected += u'|' + UtilityMod::MakeSizes(kind);
    expected += u'>';
    // Makes sure the output really is large, over 800,000 characters, so the writing in pieces is
    // exercised.
    ASSERT_GT(expected.size(), 4 * 200 * 1000);
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    // EXPECT_TRUE on a comparison rather than EXPECT_EQ, so a failure does not print two strings
    // of this size.
    EXPECT_TRUE(written() == expected);
    // Group 2 rebuilt by hand: the default region is the first size, then one PageRegion line per
    // size in list order with its pixel dimensions, then the fixed extract-from-page entry.
    QString regions = "*DefaultPageRegion: " + UtilityMod::sizes.first()->InternalName() + u'\r';
    for (const LabelSizeRef &size : UtilityMod::sizes)
        regions += "*PageRegion " + size->InternalName() + u'/' + size->Name + ":               \"<</PageSize["
                   + QString::number(HelperMod::InchesToPx(size->WidthInches())) + u' '
                   + QString::number(HelperMod::InchesToPx(size->HeightInches()))
                   + "]/ImagingBBox null>>setpagedevice\"\r";
    regions += "*PageRegion tolExtrac/Extract From Page:               "
               "\"<</PageSize[655 842]/ImagingBBox null>>setpagedevice\"\r";
    EXPECT_TRUE(UtilityMod::MakeSizes(2) == regions);
}

TEST_F(Writer, FinLanguageAndFilledResolutionsAreStoredAfterTheSettingsSection)
{
    // The settings section comes before the filled markers, so it shows the record as it stood
    // when writing began.
    useTemplate("@!!QUASISECT<@!LANGUAGE|@!CUPSMODEL>\n@!!RESOLUTIONS");
    SettingsRecord &r = UtilityMod::printerVars;
    r.set("Language", "FIN|extra");
    r.set("headwidth", "4");
    r.set("DPIOpts", "");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    const QString doc = written();
    // @!LANGUAGE gives only the part before '|'. The section still holds the full language and the
    // empty DPIOpts, and no PPDLoc since none was set yet; only after writing are Language cut and
    // DPIOpts filled from the head width.
    EXPECT_TRUE(doc.contains("<FIN|204>"));
    EXPECT_TRUE(doc.contains("Language=FIN|extra;"));
    EXPECT_TRUE(doc.contains("DPIOpts=;"));
    EXPECT_FALSE(doc.contains("PPDLoc="));
    EXPECT_TRUE(doc.contains("*Resolution 203dpi/203 DPI:"));
    // After the write the record holds the cut language and the filled resolution list.
    EXPECT_EQ(r.text("Language"), "FIN");
    EXPECT_EQ(r.text("DPIOpts"), "203");

    // A non-empty DPIOpts is kept as given, and the second write's section now carries the PPDLoc
    // the first write set.
    r.set("DPIOpts", "203,300");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    EXPECT_EQ(r.text("DPIOpts"), "203,300");
    EXPECT_TRUE(written().contains("PPDLoc=" + ppdPath("MyPrinter.PPD") + ";"));
}

TEST_F(Writer, OstrelUsesTheZebraFilter)
{
    // Only the first case, whose make and model match the special pair apart from letter case,
    // gets the Z filter; another model number or another make keeps the default filter.
    useTemplate("@!FILTERLOC");
    const struct {
        const char *make, *model, *filter;
    } cases[] = {{"tolvane", "OSTREL 5", "rastertotolvaneZ"},
                 {"Tolvane", "Ostrel 4", "rastertotolvaneArP"},
                 {"Argox", "Ostrel 5", "rastertotolvaneArP"}};
    for (const auto &c : cases) {
        UtilityMod::printerVars.set("Make", c.make);
        UtilityMod::printerVars.set("Model", c.model);
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        EXPECT_EQ(written(), root("/Library/Printers/Tolvane/Filters/") + c.filter) << c.make << c.model;
    }
}

TEST_F(Writer, EveryOccurrenceIsReplacedAndMissingMarkersAreNoError)
{
    // Markers match regardless of letter case, so "@!make" is replaced too, and a template lacking
    // some marker, here @!VERSION, still writes without error.
    useTemplate("@!MAKE and @!make; no version here");
    UtilityMod::printerVars.set("Make", "Argox");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    EXPECT_EQ(written(), "Argox and Argox; no version here");
}

TEST_F(Writer, StoredValuesHoldingMarkersReadBackAsTyped)
{
    useTemplate("@!!QUASISECT@!MAKE");
    UtilityMod::printerVars.set("Make", "Argox");
    // Marker text inside a stored value is written as typed and not expanded, while the template's
    // own @!MAKE after the section is; the section ends with '\r', hence "\rArgox".
    UtilityMod::printerVars.set("Location", "Shelf @!MAKE @!!CUTTER");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    SettingsRecord back;
    QuasiSets::read(written(), back);
    EXPECT_EQ(back.text("Location"), "Shelf @!MAKE @!!CUTTER");
    EXPECT_TRUE(written().endsWith("\rArgox"));
}

TEST_F(Writer, ReplacesTheOldFileWhole)
{
    // An old file longer than the new text must leave no tail behind.
    TestSupport::writeFile(ppdPath("MyPrinter.PPD"), QByteArray(5000, 'o'));
    useTemplate("new");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    EXPECT_EQ(written(), "new");
    EXPECT_EQ(folderEntries(), QStringList{"MyPrinter.PPD"}) << "no temporary file is left behind";
}

// Each case starts from a reset state with an old file in place and sets one bad value. It expects
// exactly one message naming the problem, the old file untouched, no PPDLoc, and nothing two
// folders up, where "../../x" would land as x.PPD.
TEST_F(Writer, RefusedRecordsWriteNothing)
{
    const struct {
        const char *key;
        QString value;
        const char *message;
    } cases[] = {
        {"Location", "Shop; back", "\"Location\" holds a semicolon"},
        {"Address", "a\"b", "\"Address\" holds a double quote"},
        {"Location", QString(250, u'x'), "\"Location\" is too long"},
        {"Name", "../../x", "cannot name a PPD file"},
        {"Location", "Shelf DefaultPageSize: w1h1", "\"Location\" holds \"DefaultPageSize\""},
        {"Location", "Shelf *QuasiSet9: x", "\"Location\" holds \"*QuasiSet\""},
        {"QueueName", "q *quasiset", "\"QueueName\" holds \"*QuasiSet\""},
        {"Address", "host\tx", "\"Address\" holds a control character"},
        {"Name", "My DefaultPageSize", "\"Name\" holds \"DefaultPageSize\""},
    };
    for (const auto &c : cases) {
        SettingsFixture::reset();
        TestSupport::holdFixtureCredentials();
        TestSupport::writeFile(ppdPath("MyPrinter.PPD"), "old");
        useTemplate("@!!QUASISECT");
        UtilityMod::printerVars.set("Name", "My Printer");
        UtilityMod::printerVars.set(c.key, c.value);
        messages.emplace();
        EXPECT_FALSE(UtilityMod::MakePPD(DriverMod::enableWriting)) << c.key;
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts().at(0).contains(c.message)) << messages->texts().at(0).toStdString();
        EXPECT_EQ(written(), "old");
        EXPECT_FALSE(UtilityMod::printerVars.hasKey("PPDLoc"));
        EXPECT_FALSE(QFile::exists(root("/Library/Printers/x.PPD")));
    }
}

// A PageRegion entry, the longest of a size's four, is 89 bytes besides the name for a
// 2 x 1 inch size (keyword w144h72, numbers "144 72"): CUPS takes it up to 255 bytes.
TEST_F(Writer, OverlongSizeNameIsRefused)
{
    // A 2 x 1 inch size leaves 89 bytes besides the name, so 166 characters make exactly 255 bytes
    // and 167 make 256.
    const struct {
        int nameLength;
        bool written;
    } cases[] = {{166, true}, {167, false}, {200, false}};
    for (const auto &c : cases) {
        SettingsFixture::reset();
        TestSupport::holdFixtureCredentials();
        // The file is removed first, so an empty folder afterwards proves a refused write left
        // nothing.
        QFile::remove(ppdPath("MyPrinter.PPD"));
        useTemplate("@!SIZES2");
        UtilityMod::printerVars.set("Name", "My Printer");
        addSize(QString(c.nameLength, u'n'), 2, 1);
        messages.emplace();
        EXPECT_EQ(UtilityMod::MakePPD(DriverMod::enableWriting), c.written) << c.nameLength;
        if (c.written) {
            EXPECT_TRUE(messages->texts().isEmpty());
            qsizetype longest = 0;
            // Line ends are made alike so each line is measured whether it ends in '\r' or '\n',
            // and it is measured in UTF-8 bytes.
            for (const QString &line : written().replace(u'\r', u'\n').split(u'\n'))
                longest = std::max(longest, line.toUtf8().size());
            EXPECT_EQ(longest, 255);
        } else {
            ASSERT_EQ(messages->texts().size(), 1);
            EXPECT_TRUE(messages->texts().at(0).contains("label size name")) << messages->texts().at(0).toStdString();
            EXPECT_TRUE(folderEntries().isEmpty());
        }
    }
}

// CUPS takes lines of up to 255 bytes: *ModelName: "<make> <model>" is 13 + make + 1 + model + 1.
TEST_F(Writer, AGeneratedLineOf255BytesIsWrittenAnd256Refused)
{
    // A make of 120 gives 13 + 120 + 1 + 120 + 1 = 255 bytes; 121 gives 256.
    const struct {
        int makeLength;
        bool written;
    } cases[] = {{120, true}, {121, false}};
    for (const auto &c : cases) {
        SettingsFixture::reset();
        TestSupport::holdFixtureCredentials();
        QFile::remove(ppdPath("MyPrinter.PPD"));
        useTemplate("*ModelName: \"@!MAKE @!MODEL\"\n");
        UtilityMod::printerVars.set("Name", "My Printer");
        UtilityMod::printerVars.set("Make", QString(c.makeLength, u'k'));
        UtilityMod::printerVars.set("Model", QString(120, u'm'));
        messages.emplace();
        EXPECT_EQ(UtilityMod::MakePPD(DriverMod::enableWriting), c.written) << c.makeLength;
        if (c.written) {
            EXPECT_TRUE(messages->texts().isEmpty());
            // The 255-byte line plus the template's own '\n'.
            EXPECT_EQ(written().toUtf8().size(), 255 + 1);
        } else {
            ASSERT_EQ(messages->texts().size(), 1);
            EXPECT_TRUE(messages->texts().at(0).contains("longer than the 255 bytes"));
            EXPECT_TRUE(folderEntries().isEmpty());
        }
    }
}

// A size group's first line goes on from the template's line: CUPS reads them as one.
TEST_F(Writer, ALineJoiningTheTemplateAndASizeGroupCountsWhole)
{
    // "*DefaultPageSize: w144h72" takes 25 bytes before its line end.
    const struct {
        int prefixLength;
        bool written;
    } cases[] = {{230, true}, {231, false}};
    for (const auto &c : cases) {
        SettingsFixture::reset();
        TestSupport::holdFixtureCredentials();
        QFile::remove(ppdPath("MyPrinter.PPD"));
        useTemplate(QString(c.prefixLength, u'p') + "@!SIZES1");
        UtilityMod::printerVars.set("Name", "My Printer");
        addSize("a", 2, 1);
        messages.emplace();
        EXPECT_EQ(UtilityMod::MakePPD(DriverMod::enableWriting), c.written) << c.prefixLength;
        if (c.written) {
            EXPECT_TRUE(written().startsWith(QString(230, u'p') + "*DefaultPageSize: w144h72\r*PageSize w144h72/a:"));
        } else {
            ASSERT_EQ(messages->texts().size(), 1);
            // The message ends with 80 characters quoted from the offending line, here only p's.
            EXPECT_TRUE(messages->texts().at(0).endsWith(": " + QString(80, u'p'))) << messages->texts().at(0).toStdString();
            EXPECT_TRUE(folderEntries().isEmpty());
        }
    }
}

// A pasted size name keeps its line breaks; written as they stand they would add
// lines such as *cupsFilter2 that lpadmin accepts into the queue's PPD.
TEST_F(Writer, SizeNamesThePPDCannotCarryAreRefused)
{
    // A carriage return, a line feed, a double quote, a colon, a control character and the
    // reader's keyword each make a name that cannot be written.
    const char *names[] = {"Label\r*cupsFilter2: \"application/pdf application/vnd.cups-raw 0 -\"",
                           "Label\nx", "4\" x 6\"", "Label: big", "Bell\x07", "Shelf DefaultPageSize"};
    for (const char *name : names) {
        SettingsFixture::reset();
        TestSupport::holdFixtureCredentials();
        useTemplate("@!!QUASISECT@!SIZES1");
        UtilityMod::printerVars.set("Name", "My Printer");
        // A good size comes first, so the refusal must come from checking every size, not just the
        // first.
        addSize("Good", 2, 1);
        addSize(name, 2, 1);
        messages.emplace();
        EXPECT_FALSE(UtilityMod::MakePPD(DriverMod::enableWriting)) << name;
        ASSERT_EQ(messages->texts().size(), 1) << name;
        EXPECT_TRUE(messages->texts().at(0).startsWith("The label size name \"")) << messages->texts().at(0).toStdString();
        EXPECT_TRUE(folderEntries().isEmpty()) << name;
    }
}

// The disk fills while the PPD is written: the old file stays whole, nothing is left
// behind, the failure is told and PPDLoc is not set, so no queue gets a cut PPD.
TEST_F(Writer, AFullDiskKeepsTheOldFileAndReportsTheFailure)
{
    // The small disk cannot always be mounted; the test is skipped then rather than failed.
    TestSupport::SmallDisk disk(root(kFolder), 32);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const QByteArray old = "*PPD-Adobe: \"4.3\"\n*% the old PPD\n";
    TestSupport::writeFile(ppdPath("MyPrinter.PPD"), old);
    QString big;
    // A template of 2000 lines, so the write runs out of room part way through.
    for (int i = 0; i < 2000; ++i)
        big += QString("*%% line %1 of a long template @!MAKE\n").arg(i);
    useTemplate(big);
    // An earlier PPDLoc is set so the check below can show the failure left it alone.
    UtilityMod::printerVars.set("PPDLoc", "/earlier.PPD");
    EXPECT_FALSE(UtilityMod::MakePPD(DriverMod::enableWriting));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().at(0).startsWith("Could not write the PPD file")) << messages->texts().at(0).toStdString();
    EXPECT_TRUE(messages->texts().at(0).contains("No space left on device")) << messages->texts().at(0).toStdString();
    EXPECT_EQ(TestSupport::readFile(ppdPath("MyPrinter.PPD")), old);
    EXPECT_EQ(folderEntries(), QStringList{"MyPrinter.PPD"}) << "no temporary file is left behind";
    EXPECT_EQ(UtilityMod::printerVars.text("PPDLoc"), "/earlier.PPD");

    // Once there is room the same record is written.
    useTemplate("small @!MAKE");
    // The same record on the same disk now succeeds, so the failed attempt left no file taking up
    // its room.
    EXPECT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    EXPECT_EQ(written(), "small " + UtilityMod::printerVars.text("Make"));
}

// A link planted where the PPD belongs is replaced by the file, never written through.
TEST_F(Writer, APlantedLinkIsReplacedNotFollowed)
{
    // Two links are tried: one to an existing file, whose contents must stay "precious", and one
    // to a path that does not exist, which must not be created.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("victim");
    TestSupport::writeFile(target, "precious");
    const QString dangling = elsewhere.filePath("created-outside");
    useTemplate("ppd @!MAKE");
    for (const QString &linkTo : {target, dangling}) {
        QFile::remove(ppdPath("MyPrinter.PPD"));
        ASSERT_TRUE(QFile::link(linkTo, ppdPath("MyPrinter.PPD")));
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting)) << linkTo.toStdString();
        const QFileInfo info(ppdPath("MyPrinter.PPD"));
        EXPECT_FALSE(info.isSymLink()) << linkTo.toStdString();
        EXPECT_TRUE(written().startsWith("ppd "));
        EXPECT_EQ(TestSupport::readFile(target), "precious");
        EXPECT_FALSE(QFileInfo::exists(dangling));
    }
}

TEST_F(Writer, MissingTemplateWritesNothingAndIsNotRetried)
{
    QTemporaryDir empty;
    const QByteArray previous = qgetenv("TOLVANE_RESOURCES");
    // No useTemplate here, so MakePPD loads zpl.ppd from TOLVANE_RESOURCES, which points at an
    // empty folder.
    qputenv("TOLVANE_RESOURCES", empty.path().toLocal8Bit());
    TestSupport::writeFile(ppdPath("MyPrinter.PPD"), "old");
    EXPECT_FALSE(UtilityMod::MakePPD(DriverMod::enableWriting));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().at(0).contains("zpl.ppd"));
    EXPECT_EQ(written(), "old");
    EXPECT_FALSE(UtilityMod::printerVars.hasKey("PPDLoc"));

    // The file exists now, but the failed load is remembered for the run, so MakePPD fails again.
    TestSupport::writeFile(empty.filePath("zpl.ppd"), "late");
    EXPECT_FALSE(UtilityMod::MakePPD(DriverMod::enableWriting)) << "a failed load is not tried again in the same run";
    // Restores the variable for the tests that follow.
    qputenv("TOLVANE_RESOURCES", previous);
}

TEST_F(Writer, TemplateIsReadOncePerRun)
{
    QTemporaryDir resources;
    TestSupport::writeFile(resources.filePath("zpl.ppd"), "T @!MAKE");
    const QByteArray previous = qgetenv("TOLVANE_RESOURCES");
    qputenv("TOLVANE_RESOURCES", resources.path().toLocal8Bit());
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    // The first load keeps the template text, so deleting the file does not stop the second write,
    // which still fills in the new Make.
    QFile::remove(resources.filePath("zpl.ppd"));
    UtilityMod::printerVars.set("Make", "Argox");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    EXPECT_EQ(written(), "T Argox");
    qputenv("TOLVANE_RESOURCES", previous);
}

TEST_F(Writer, FailedWriteKeepsTheOldFileAndPPDLoc)
{
    useTemplate("new");
    UtilityMod::printerVars.set("PPDLoc", "/earlier.PPD");
    QDir().mkpath(ppdPath("MyPrinter.PPD")); // a folder where the file belongs
    // The write fails because a directory stands at the path; the directory stays and PPDLoc keeps
    // its earlier value.
    EXPECT_FALSE(UtilityMod::MakePPD(DriverMod::enableWriting));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().at(0).startsWith("Could not write the PPD file"));
    EXPECT_EQ(UtilityMod::printerVars.text("PPDLoc"), "/earlier.PPD");
    EXPECT_TRUE(QFileInfo(ppdPath("MyPrinter.PPD")).isDir());
}

TEST_F(Writer, TheFolderIsMadeWritableWithAdministratorRights)
{
    useTemplate("x");
    ::chmod(QFile::encodeName(root(kFolder)).constData(), 0700);
    // 0700 closes the folder to others; the writer must set it back to 0755 using the held
    // credentials.
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(root(kFolder)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);

    ::chmod(QFile::encodeName(root(kFolder)).constData(), 0700);
    // A wrong password makes the permission change fail; the write still succeeds and reports
    // exactly one message about it.
    App::instance()->userPass = QStringLiteral("wrong");
    messages.emplace();
    EXPECT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting)) << "the writer goes on when the folder cannot be changed";
    EXPECT_EQ(messages->texts().filter("Could not set perms on ").size(), 1) << messages->texts().join("\n").toStdString();
    TestSupport::holdFixtureCredentials();
}

// The shipped template: every marker the writer fills from the template is there, and
// the reader's landmarks are where it looks for them.
TEST_F(Writer, ShippedTemplateHoldsItsMarkers)
{
    // Reads the real shipped template, not the fixture's text.
    QFile file(Paths::resource("zpl.ppd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(file.readAll());
    const char *markers[] = {
        "@!VERSION", "@!PRNAME", "@!!QUASISECT", "@!SUPPORTLOC", "@!MAKE", "@!MODEL", "@!CUPSMODEL", "@!FILTERLOC",
        "@!APPLOC", "@!LANGUAGE", "@!RESOLUTION", "@!!RESOLUTIONS", "@!THERMALTYPE", "@!SIZES1", "@!SIZES2",
        "@!SIZES3", "@!SIZES4", "@!DEFEDGE", "@!MINTEMP", "@!!DEFTEMP", "@!DEFTEMP", "@!MAXTEMP", "@!MINSPEED",
        "@!!DEFSPEED", "@!DEFSPEED", "@!MAXSPEED", "@!MINGAP", "@!!DEFGAP", "@!DEFGAP", "@!MAXGAP", "@!TVEXTRAC",
        "@!!PORIENT", "@!!PBAROFF", "@!!PBLACKMARK", "@!!CUTTER", "@!!REWINDER", "@!!REVERSE", "@!!PEELER",
        "@!SLOWPAGE", "@!pOff", "@!pDitherMode", "@!EXTRACROT", "@!EXTRACTOP", "@!EXTRACLEFT", "@!EXTRACSCALE",
        "@!EXTRACWID", "@!EXTRACHEI", "@!CROPL", "@!CROPT", "@!CROPWID", "@!CROPHEI", "@!REPACC", "@!REPDWN",
        "@!REPHMARG", "@!REPVMARG", "@!OVERTT", "@!OVERTL", "@!OVERT", "@!OVERL", "@!OVERW", "@!OVERH", "@!OVER",
        "@!RAWOUT", "@!!isShared", "@!!THOLD", "@!!SPEC", "@!speOpts",
    };
    // The lookahead rejects a following letter, so "@!OVER" counts only where it stands on its own
    // and not as the start of "@!OVERT".
    for (const char *m : markers)
        EXPECT_TRUE(t.contains(QRegularExpression(QRegularExpression::escape(m) + "(?![A-Za-z])"))) << m;
    // These markers must not appear in the template itself.
    for (const char *blockOnly : {"@!!DEFBAROFF", "@!DEFBAROFF", "@!MINBAROFF", "@!MAXBAROFF", "@!!DEFBLACKMARK",
                                  "@!DEFBLACKMARK", "@!MINBLACKMARK", "@!MAXBLACKMARK", "@!DEFCUTOPT", "@!DEFCUT",
                                  "@!DEFREW", "@!queueName", "@!SPEC"})
        EXPECT_FALSE(t.contains(blockOnly)) << blockOnly;
    // The reader's keywords must not occur in the template, so the generated default line and the
    // stored section are the only places they appear.
    EXPECT_FALSE(t.contains("*QuasiSet"));
    EXPECT_FALSE(t.contains("DefaultPageSize"));
    // The group's text ends with its own line end, which is why nothing stands between the marker
    // and *CloseUI.
    EXPECT_TRUE(t.contains("@!SIZES1*CloseUI: *PageSize"));
    // After the group: no stored value can come before its default line.
    EXPECT_GT(t.indexOf("@!!QUASISECT"), t.indexOf("@!SIZES1*CloseUI: *PageSize"));
    EXPECT_TRUE(t.contains("*cupsFilter: \"application/vnd.cups-raster 0 @!FILTERLOC\""));
}

TEST_F(Writer, ShippedTemplateLeavesNoMarkerBehind)
{
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    // Written once with the cutter set and once without; both outputs must be free of markers.
    for (const char *cutter : {"1", "0"}) {
        UtilityMod::printerVars.set("cutter", cutter);
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        const QString doc = written();
        EXPECT_FALSE(doc.contains("@!")) << doc.toStdString();
        EXPECT_TRUE(doc.startsWith("*PPD-Adobe: \"4.3\""));
        // The first "DefaultPageSize" must be the one just after the star of the *DefaultPageSize
        // line, so nothing earlier in the file holds the keyword.
        EXPECT_EQ(doc.indexOf("DefaultPageSize"), doc.indexOf("*DefaultPageSize: w144h72\r") + 1);
    }
}

} // namespace
