// Generated PPDs against the private cupsd: lpadmin accepts them, the queue offers
// what the record asked for, and cupstestppd fails nothing.
#include "SettingsFixture.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include "admin/DriverMod.h"

namespace {

// One PPD option as cupstestppd lists it: its choices in listed order, and the choice marked as
// default.
struct Option {
    QStringList choices;
    QString defaultChoice;
};
using Options = QMap<QString, Option>;

class PPDOnCups : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The tests need a private cupsd already running; without it the ASSERT stops SetUp and
        // the test fails.
        ASSERT_TRUE(TestSupport::cupsRunning());
        TestSupport::holdFixtureCredentials();
        root.mkpath("/Library/Printers/Tolvane/PPDS");
        // The raster filter the PPD names, so cupstestppd finds it.
        TestSupport::writeFile(root("/Library/Printers/Tolvane/Filters/") + UtilityMod::rasterName,
                               "#!/bin/sh\nexec cat\n", 0755);
    }

    void TearDown() override
    {
        // Each queue made by install() is deleted with lpadmin -x before the base TearDown, so no
        // queue is left over for the next test.
        for (const QString &q : queues)
            TestSupport::cups("lpadmin", {"-x", q});
        SettingsFixture::TearDown();
    }

    // Writes the record's PPD and creates queue `name` from it.
    QString install(const QString &name)
    {
        // MakePPD builds the PPD from the record, so the name is set first; the written file's
        // path is then read from PPDLoc.
        UtilityMod::printerVars.set("Name", name);
        EXPECT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        const QString ppd = UtilityMod::printerVars.text("PPDLoc");
        // QFile::copy does not overwrite an existing file, so an older copy in the artifacts
        // directory is removed first.
        QFile::remove(QString::fromLocal8Bit(qgetenv("TOLVANE_TEST_ARTIFACTS")) + "/" + name + ".ppd");
        QFile::copy(ppd, QString::fromLocal8Bit(qgetenv("TOLVANE_TEST_ARTIFACTS")) + "/" + name + ".ppd");
        const auto r = TestSupport::cups("lpadmin", {"-p", name, "-v", "capture://" + TestSupport::captureDir(),
                                                     "-P", ppd, "-E"});
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        // The output is checked for "Unable" as well as the exit code, so a complaint printed with
        // exit code 0 still fails.
        EXPECT_FALSE(r.output.contains("Unable")) << r.output.toStdString();
        queues << name;
        return ppd;
    }

    // The options of the queue's PPD as the scheduler keeps it. `lpoptions -l` cannot be
    // used: it fetches the PPD from the printer-uri-supported address, localhost:631,
    // which a scheduler listening on a socket only does not serve. cupstestppd -vv lists
    // the same options, choices and defaults through the same PPD parser.
    Options queueOptions(const QString &queue)
    {
        // Reads the copy of the PPD that the scheduler keeps under conf/ppd, not the file
        // install() wrote.
        const auto r = TestSupport::cups("cupstestppd", {"-vv", TestSupport::cupsDir() + "/conf/ppd/" + queue + ".ppd"});
        Options options;
        QString current;
        static const QRegularExpression header(R"(options\[\d+\] = (\S+) \()");
        for (const QString &line : r.output.split(u'\n')) {
            const auto m = header.match(line);
            // A line "options[N] = Name (" starts an option; a line with exactly 16 leading spaces
            // is a choice whose name is the text before " (", and a trailing " *" marks it as the
            // default. Lines with 17 or more spaces match neither branch and are skipped without
            // ending the option; any line with fewer than 16 spaces ends it.
            if (m.hasMatch()) {
                current = m.captured(1);
                options[current] = {};
            } else if (!current.isEmpty() && line.startsWith(QString(16, u' ')) && !line.startsWith(QString(17, u' '))) {
                const QString choice = line.mid(16).section(" (", 0, 0);
                options[current].choices << choice;
                if (line.endsWith(" *"))
                    options[current].defaultChoice = choice;
            } else if (!line.startsWith(QString(16, u' '))) {
                current.clear();
            }
        }
        // An empty map means nothing was parsed, so the whole output is printed.
        EXPECT_FALSE(options.isEmpty()) << r.output.toStdString();
        return options;
    }

    // The FAIL lines of cupstestppd.
    QStringList failures(const QString &ppd)
    {
        const auto r = TestSupport::cups("cupstestppd", {"-W", "none", ppd});
        QStringList out;
        for (const QString &line : r.output.split(u'\n')) {
            if (line.contains("**FAIL**"))
                out << line.section("**FAIL**", 1).trimmed();
        }
        // Exit code 0 must coincide with no FAIL lines, so a failing run without a FAIL line, or a
        // FAIL line with exit code 0, is reported.
        EXPECT_EQ(r.exitCode == 0, out.isEmpty()) << r.output.toStdString();
        return out;
    }

    static void expectOption(const Options &options, const QString &key, const QStringList &choices,
                             const QString &defaultChoice)
    {
        // A failing ASSERT in this helper returns only from the helper, so the test goes on to
        // check the other options.
        ASSERT_TRUE(options.contains(key)) << key.toStdString();
        EXPECT_EQ(options[key].choices, choices) << key.toStdString();
        EXPECT_EQ(options[key].defaultChoice, defaultChoice) << key.toStdString();
    }

    TestSupport::TempRoot root;
    QStringList queues;
};

TEST_F(PPDOnCups, DefaultRecordWithOneSize)
{
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    const QString ppd = install("TvDefaults");

    const Options o = queueOptions("TvDefaults");
    // tolExtrac is listed after the sizes even though extraction is off, and the single size is
    // the default.
    expectOption(o, "PageSize", {"w144h72", "tolExtrac"}, "w144h72");
    expectOption(o, "Resolution", {"203dpi"}, "203dpi");
    expectOption(o, "tvThermalType", {"0", "1"}, "0");
    expectOption(o, "tvMediaType", {"0", "1", "2", "3"}, "0");
    expectOption(o, "tvTemp", {"0", "7", "15"}, "7");
    expectOption(o, "tvSpeed", {"1", "5"}, "5");
    expectOption(o, "tvGap", {"0", "10"}, "0");
    expectOption(o, "tvExtrac", {"On", "Off"}, "Off");
    expectOption(o, "tvOrient", {"0", "1"}, "0");
    expectOption(o, "tvCutEvery", {"0", "999", "Custom"}, "0");
    expectOption(o, "tvPeelRew", {"0", "1", "2"}, "0");
    expectOption(o, "tvRev", {"0", "1", "Custom"}, "1");
    expectOption(o, "tvThresh", {"130"}, "130");
    // A fresh record has an empty bar-offset default, which is the lowest value, and
    // ranges of 0 to 0, which offer 0 once. "Custom" stands for the custom-value lines.
    expectOption(o, "tvBarOffset", {"0", "Custom"}, "0");
    expectOption(o, "tvBlackMark", {"0", "Custom"}, "0");
    // tvPrinterSpec is absent while the record gives it no value.
    EXPECT_FALSE(o.contains("tvPrinterSpec"));

    EXPECT_EQ(failures(ppd), QStringList());
}

TEST_F(PPDOnCups, EveryOptionGroupSwitchedOn)
{
    // Each setting is expected to show up in the queue: DPIOpts "203,300" gives two resolutions
    // with DPI 300 as the default, Ribbon gives tvThermalType 1, defCutter 5 joins 0 and 999, and
    // extrac makes tolExtrac the default page size. The move-section strings end in "|" and are
    // carried over verbatim.
    setTexts({
        {"Make", "Argox"}, {"Model", "A-3140Z"}, {"Language", "Z"}, {"DPI", "300"}, {"DPIOpts", "203,300"},
        {"Ribbon", "True"}, {"minSpeed", "1"}, {"defSpeed", "3"}, {"maxSpeed", "6"}, {"defGap", "3"},
        // cutter every 5 labels, peeler and rewinder, rewind after the labels
        {"cutter", "1"}, {"defCutter", "5"}, {"peeler", "1"}, {"rewinder", "1"}, {"defPeelRew", "2"},
        {"defReverse", "30"}, {"orient", "1"}, {"darkThreshold", "150"}, {"tvPrinterSpec", "7"},
        {"defBarOff", "3"}, {"minBarOff", "0"}, {"maxBarOff", "10"},
        {"defBlackMark", "2"}, {"minBlackMark", "0"}, {"maxBlackMark", "5"},
        // a 4 x 6 inch label lying across the top of an A4 page, with two move sections
        {"extrac", "True"}, {"extracRot", "90"}, {"extracTop", "1200"}, {"extracLeft", "2900"},
        {"extracWidth", "15240"}, {"extracHeight", "10160"}, {"extracScale", "100"}, {"extracPageWidth", "595"},
        {"over", "2"}, {"overTop", "100|5000|"}, {"overLeft", "100|200|"}, {"overWidth", "3000|4000|"},
        {"overHeight", "1000|1200|"}, {"overToTop", "0|1500|"}, {"overToLeft", "0|0|"}, {"slowPage", "2"},
    });
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    addSize("Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6);
    const QString ppd = install("TvEverything");

    const Options o = queueOptions("TvEverything");
    expectOption(o, "PageSize", {"w144h72", "w288h432", "tolExtrac"}, "tolExtrac");
    expectOption(o, "Resolution", {"203dpi", "300dpi"}, "300dpi");
    expectOption(o, "tvThermalType", {"0", "1"}, "1");
    expectOption(o, "tvSpeed", {"1", "3", "6"}, "3");
    expectOption(o, "tvGap", {"0", "3", "10"}, "3");
    expectOption(o, "tvExtrac", {"On", "Off"}, "On");
    expectOption(o, "tvOrient", {"0", "1"}, "1");
    expectOption(o, "tvCutEvery", {"0", "5", "999", "Custom"}, "5");
    expectOption(o, "tvPeelRew", {"0", "1", "2"}, "2");
    expectOption(o, "tvRev", {"0", "1", "2", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "1000", "Custom"}, "30");
    expectOption(o, "tvBarOffset", {"0", "3", "10", "Custom"}, "3");
    expectOption(o, "tvBlackMark", {"0", "2", "5", "Custom"}, "2");
    expectOption(o, "tvThresh", {"150"}, "150");
    expectOption(o, "tvPrinterSpec", {"7"}, "7");

    // Values that are not options are read from the PPD the scheduler installed.
    const QString installed = QString::fromUtf8(TestSupport::readFile(TestSupport::cupsDir() + "/conf/ppd/TvEverything.ppd"));
    EXPECT_TRUE(installed.contains("*tvOverTop: \"100|5000|\""));
    EXPECT_TRUE(installed.contains("*tvOverCount: \"2\""));
    EXPECT_TRUE(installed.contains("*tvExtracRot: \"90\""));
    EXPECT_TRUE(installed.contains("*tvSlowPage: \"2\""));
    EXPECT_TRUE(installed.contains("*cupsModelNumber: 76"));

    EXPECT_EQ(failures(ppd), QStringList());
}

// A custom size typed to a preset's dimensions: the queue offers the size once and its
// PPD passes.
TEST_F(PPDOnCups, EqualSizesGiveOneChoice)
{
    addSize("Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6);
    addSize("Shipping", 101.6, 152.4, true);
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    // Index 1 is "Shipping", the same size as the 4 x 6 preset, so the default is w288h432; that
    // size is listed once, where it first appears.
    UtilityMod::defaultSizeIndex = 1;
    const QString ppd = install("TvEqualSizes");
    const Options o = queueOptions("TvEqualSizes");
    expectOption(o, "PageSize", {"w288h432", "w144h72", "tolExtrac"}, "w288h432");
    expectOption(o, "PageRegion", {"w288h432", "w144h72", "tolExtrac"}, "w288h432");
    EXPECT_EQ(failures(ppd), QStringList());
}

TEST_F(PPDOnCups, ShippedCatalogueModelsGiveCleanPPDs)
{
    // Loads the shipped catalogue that the fixture leaves in place.
    UtilityMod::GetPrinterModels();
    ASSERT_FALSE(UtilityMod::printerModels.isEmpty());
    addSize("Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6);
    for (const PrinterModelRef &m : UtilityMod::printerModels) {
        SCOPED_TRACE(m->Model.toStdString());
        // The record is reset for each model, so no value carries over from the model before.
        UtilityMod::SetPrintSetDefaults();
        SettingsRecord &r = UtilityMod::printerVars;
        // What the model page copies, in short.
        r.set("Make", App::instance()->driverType);
        r.set("Model", m->Model);
        r.set("DPI", m->options.text("defResolution"));
        r.set("DPIOpts", m->options.text("resolution"));
        for (const char *same : {"defSpeed", "minSpeed", "maxSpeed", "defGap", "minGap", "maxGap", "defBarOff",
                                 "minBarOff", "maxBarOff", "cutter", "peeler", "rewinder", "defReverse",
                                 "defBlackMark", "minBlackMark", "maxBlackMark", "headwidth"})
            r.set(same, m->options.text(same));
        // The catalogue's temperature columns are copied to the record's heat keys, and printerRot
        // to orient.
        r.set("defHeat", m->options.text("defTemp"));
        r.set("minHeat", m->options.text("minTemp"));
        r.set("maxHeat", m->options.text("maxTemp"));
        r.set("orient", m->options.text("printerRot"));
        r.set("Name", "TvModel");
        // The loop stops at the first model whose PPD cannot be written; each written PPD is then
        // checked directly by cupstestppd, without creating a queue.
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        EXPECT_EQ(failures(r.text("PPDLoc")), QStringList());
    }
}

} // namespace
