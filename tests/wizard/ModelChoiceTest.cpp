/*
 * Tests how accepting a printer model in the wizard writes its settings. Most catalogue columns
 * are copied as is, following kCopied, while make, model, language, type, reverse and ribbon are
 * derived, and the next wizard page is chosen. The fixture either builds synthetic models whose
 * every column reads "7" except those given, or looks models up in the shipped catalogue. Its
 * accept passes callbacks that only count how often the resolution and language sheets would be
 * shown. Each test reads the results back from UtilityMod::printerVars.
 */
#include "WizardFixture.h"

#include "wizard/ModelChoice.h"
#include "wizard/reswin.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Where each catalogue column goes, as the model page copies it unchanged.
const std::pair<const char *, const char *> kCopied[] = {
    {"DPI", "defResolution"},     {"DPIOpts", "resolution"},        {"slowdown", "slowdown"},
    {"bufsize", "bufsize"},       {"defSpeed", "defSpeed"},         {"maxSpeed", "maxSpeed"},
    {"minSpeed", "minSpeed"},     {"defHeat", "defTemp"},           {"minHeat", "minTemp"},
    {"maxHeat", "maxTemp"},       {"defGap", "defGap"},             {"minGap", "minGap"},
    {"maxGap", "maxGap"},         {"defBarOff", "defBarOff"},       {"minBarOff", "minBarOff"},
    {"maxBarOff", "maxBarOff"},   {"cutter", "cutter"},             {"peeler", "peeler"},
    {"rewinder", "rewinder"},     {"defBlackMark", "defBlackMark"}, {"minBlackMark", "minBlackMark"},
    {"maxBlackMark", "maxBlackMark"}, {"rfid", "rfid"},            {"orient", "printerRot"},
    {"tvPrinterSpec", "prinSpec"}, {"headwidth", "headwidth"},
};

class ModelChoiceTest : public WizardFixture
{
protected:
    // A model whose every column reads "7" but those given.
    static PrinterModel model(const QString &name, std::initializer_list<std::pair<const char *, const char *>> columns)
    {
        PrinterModel m(name);
        // Filling every column that ModelChoice reads keeps missingColumn empty; the given columns
        // then overwrite these.
        for (const QString &column : ModelChoice::columns())
            m.options.set(column, "7");
        for (const auto &[column, value] : columns)
            m.options.set(QString::fromLatin1(column), value);
        return m;
    }

    static PrinterModelRef shipped(const QString &name)
    {
        // The catalogue is loaded only once, by whichever test first needs it.
        if (UtilityMod::printerModels.isEmpty())
            UtilityMod::GetPrinterModels();
        for (const PrinterModelRef &m : UtilityMod::printerModels)
            if (m->Model == name)
                return m;
        // ADD_FAILURE lets the test go on with an empty model of that name.
        ADD_FAILURE() << "no model " << name.toStdString() << " in the shipped catalogue";
        return std::make_shared<PrinterModel>(name);
    }

    // Accepts with sheets that only count their showings.
    WizardFlow::Page accept(const PrinterModel &m, const QString &deviceRow = {})
    {
        // The make string, the device row, then the resolution and language callbacks, in that
        // order.
        ModelChoice::Context context{"Argox", deviceRow, [this] { ++resolutionAsked; }, [this] { ++languageAsked; }};
        return ModelChoice::accept(UtilityMod::printerVars, m, context);
    }

    int resolutionAsked = 0;
    int languageAsked = 0;
};

TEST_F(ModelChoiceTest, ArgoxReferenceModelsCopyTheirColumns)
{
    struct Case {
        const char *model;
        const char *language;
        const char *type;
        WizardFlow::Page next;
    };
    const Case cases[] = {
        {"A-3140", "D", "TT", WizardFlow::ribbonPage},
        {"OS-2130D", "E", "DT", WizardFlow::labelTypePage},
        {"A-3140Z", "Z", "TT", WizardFlow::ribbonPage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        // Each row starts from defaults; Ribbon is set true so the test can see whether accept
        // clears it.
        UtilityMod::SetPrintSetDefaults();
        UtilityMod::printerVars.set("Ribbon", true);
        const PrinterModelRef m = shipped(c.model);
        EXPECT_EQ(accept(*m), c.next);
        const SettingsRecord &r = UtilityMod::printerVars;
        for (const auto &[key, column] : kCopied)
            EXPECT_EQ(r.text(key), m->options.text(column)) << key;
        EXPECT_EQ(r.text("Make"), "Argox");
        EXPECT_EQ(r.text("Model"), c.model);
        EXPECT_EQ(r.text("Language"), c.language);
        EXPECT_EQ(r.text("Type"), c.type);
        EXPECT_EQ(r.text("defReverse"), "1");
        // Ribbon stays true only when the ribbon page follows.
        EXPECT_EQ(r.flag("Ribbon"), c.next == WizardFlow::ribbonPage) << "left to the ribbon page, else False";
        EXPECT_EQ(resolutionAsked + languageAsked, 0) << "one resolution, a known language";
    }
}

TEST_F(ModelChoiceTest, GenericModelAsksForTheResolutionAndStores203For200)
{
    const PrinterModelRef m = shipped("Other PPLB Argox Printer");
    QStringList rows;
    // Reads the sheet's rows, schedules a click on its button for when the modal loop starts, then
    // shows it modally, so the sheet is accepted as it opens.
    ModelChoice::Context context{"Argox", {}, [&rows] {
                                     reswin *sheet = reswin::instance();
                                     for (int i = 0; i < sheet->PopupMenu1->count(); ++i)
                                         rows << sheet->PopupMenu1->itemText(i);
                                     QTimer::singleShot(0, sheet, [sheet] {
                                         QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
                                     });
                                     sheet->ShowModalWithin(nullptr);
                                 },
                                 nullptr};
    EXPECT_EQ(ModelChoice::accept(UtilityMod::printerVars, *m, context), WizardFlow::ribbonPage);
    EXPECT_EQ(rows, QStringList({"200", "203", "300", "600"}));
    // Both DPI and DPIOpts end as 203, although 200 is also offered.
    EXPECT_EQ(UtilityMod::printerVars.text("DPI"), "203");
    EXPECT_EQ(UtilityMod::printerVars.text("DPIOpts"), "203");
    EXPECT_EQ(UtilityMod::printerVars.text("Type"), "TT") << "its row says DT";
}

TEST_F(ModelChoiceTest, ResolutionSheetOnlyForSeveralResolutionsOrAGenericName)
{
    struct Case {
        const char *name;
        const char *resolution;
        int asked;
        const char *dpiOpts;
    };
    // A single resolution under an ordinary name asks nothing and copies the list. Several
    // resolutions ask and copy it. A generic name asks and replaces the list with 203,300,600.
    const Case cases[] = {
        {"X-1", "203", 0, "203"},
        {"X-1", "203,300", 1, "203,300"},
        {"Other X Printer", "300", 1, "203,300,600"},
        {"Brother QL", "300", 1, "203,300,600"},   // "Other " ends a longer word
        {"sOTHER X", "300", 1, "203,300,600"},
    };
    for (const Case &c : cases) {
        resolutionAsked = 0;
        accept(model(c.name, {{"resolution", c.resolution}, {"defResolution", "300"}}));
        EXPECT_EQ(resolutionAsked, c.asked) << c.name << " " << c.resolution;
        EXPECT_EQ(UtilityMod::printerVars.text("DPIOpts"), c.dpiOpts) << c.name;
        // DPI still comes from defResolution, since the counting callback changes nothing.
        EXPECT_EQ(UtilityMod::printerVars.text("DPI"), "300") << "the sheet alone changes it";
    }
}

TEST_F(ModelChoiceTest, LanguageTable)
{
    // Matching ignores case, as "zpl ii" shows, while unknown values such as "ZPL2" pass through
    // unchanged and empty stays empty.
    const std::pair<const char *, const char *> cases[] = {
        {"ZPL", "Z"},         {"zpl ii", "Z"},      {"EPL", "E"},           {"EPL II", "E"},
        {"datamax", "D"},     {"Godex", "EZ"},      {"LabelPoint", "LP"},   {"Stamps", "ST"},
        {"cab", "CAB"},       {"Brother", "BP"},    {"BradyL", "BL"},       {"DPC", "DPC"},
        {"tpcl", "TPCL"},     {"TSPL", "TSPL"},     {"SPL", "SPL"},         {"Dymo", "DY"},
        {"MPL", "MP"},        {"PPLB", "PPLB"},     {"", ""},               {"ZPL2", "ZPL2"},
    };
    for (const auto &[language, code] : cases) {
        accept(model("X", {{"defLanguage", language}}));
        EXPECT_EQ(UtilityMod::printerVars.text("Language"), code) << language;
    }
    // No row of the table needs the language sheet.
    EXPECT_EQ(languageAsked, 0);
}

TEST_F(ModelChoiceTest, IplTakesItsLanguageFromTheDeviceOnUsbAndAsksOtherwise)
{
    struct Case {
        const char *connection;
        const char *deviceRow;
        const char *language;   // null: the sheet asks
    };
    // On USB, in any letter case, IPL in the device row wins even alongside ESIM; ESIM alone gives
    // E, and neither gives FIN. Without USB the sheet asks.
    const Case cases[] = {
        {"USB", "PD41 IPL - Using Tolvane Backend", "IPL"},
        {"USB", "PD41 ESIM - Using CUPS USB Backend", "E"},
        {"USB", "PD41 - Using Tolvane Backend", "FIN"},
        {"USB", "PD41 ipl esim - Using Tolvane Backend", "IPL"},
        {"usb", "PD41 ESim", "E"},
        {"", "PD41 IPL", nullptr},
        {"Network Connected Printer", "", nullptr},
    };
    for (const Case &c : cases) {
        languageAsked = 0;
        UtilityMod::printerVars.set("Connection", c.connection);
        // The marker shows whether accept wrote Language at all.
        UtilityMod::printerVars.set("Language", "unchanged");
        accept(model("X", {{"defLanguage", "IPL"}}), c.deviceRow);
        EXPECT_EQ(languageAsked, c.language ? 0 : 1) << c.connection << " / " << c.deviceRow;
        EXPECT_EQ(UtilityMod::printerVars.text("Language"), c.language ? c.language : "unchanged");
    }
}

TEST_F(ModelChoiceTest, ReverseAndType)
{
    // Negative values and "90" are stored as 1; 0, 2 and 100 are kept as given.
    const std::pair<const char *, const char *> reverse[] = {
        {"90", "1"}, {"-1", "1"}, {"-2", "1"}, {"0", "0"}, {"2", "2"}, {"100", "100"}};
    for (const auto &[column, stored] : reverse) {
        accept(model("X", {{"defReverse", column}}));
        EXPECT_EQ(UtilityMod::printerVars.text("defReverse"), stored) << column;
    }

    struct Case {
        const char *type;
        const char *stored;
        WizardFlow::Page next;
    };
    // A list holding TT stores TT; "tt" is stored as given and still leads to the ribbon page; DT
    // or empty leads to the label type page and clears Ribbon.
    const Case types[] = {
        {"DT,TT", "TT", WizardFlow::ribbonPage},
        {"tt", "tt", WizardFlow::ribbonPage},
        {"DT", "DT", WizardFlow::labelTypePage},
        {"", "", WizardFlow::labelTypePage},
    };
    for (const Case &c : types) {
        UtilityMod::printerVars.set("Ribbon", true);
        EXPECT_EQ(accept(model("X", {{"type", c.type}})), c.next) << c.type;
        EXPECT_EQ(UtilityMod::printerVars.text("Type"), c.stored);
        EXPECT_EQ(UtilityMod::printerVars.flag("Ribbon"), c.next == WizardFlow::ribbonPage) << c.type;
    }
}

TEST_F(ModelChoiceTest, MissingColumnIsFoundBeforeAnythingIsWritten)
{
    PrinterModel m = model("X", {});
    // model() fills every column, so nothing is reported missing until one is removed.
    EXPECT_EQ(ModelChoice::missingColumn(m), "");
    m.options.remove("headwidth");
    EXPECT_EQ(ModelChoice::missingColumn(m), "headwidth");
}

} // namespace
