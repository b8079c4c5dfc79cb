/*
 * Pins how PPDSteps turns a settings record into PPD text. The fill functions take a template
 * holding @! markers and replace each with a value from the record; @!! markers become a whole
 * option group or nothing. Several tests check that markers a function does not fill stay as
 * written. cupsModelNumber and specialOptions return texts built from the record. Each case works
 * on a copy of the fixture's printerVars, and a removed key shows that a branch never reads it,
 * since reading an absent key throws KeyNotFoundException, as the headwidth test shows.
 */
#include "SettingsFixture.h"

#include "settings/PPDSteps.h"

#include <QRegularExpression>

namespace {

using Steps = SettingsFixture;

// A copy of the current record with these texts stored over it.
SettingsRecord defaultsWith(std::initializer_list<std::pair<const char *, QString>> texts)
{
    // Copying leaves printerVars itself unchanged, so later cases still start from the fixture's
    // values.
    SettingsRecord r = UtilityMod::printerVars;
    for (const auto &[key, value] : texts)
        r.set(key, value);
    return r;
}

TEST_F(Steps, CupsModelNumbers)
{
    // The letter case of Z does not matter, and empty, E and ZPL all give 4. LP and SPL use the
    // headwidth: 4 gives 1704 and 3004, while LP with 0 gives 17. FIN with a headwidth of 4.7
    // gives the same 204 as 4, and text after a bar is ignored. FPL with 2 after its first bar
    // gives 102, and with none gives 100. DY reads the model: 450 or Turbo give 60025, so Twin
    // Turbo 4 gets 60025 rather than 60021; twin gives 60021 and anything else 60020.
    const struct {
        const char *language;
        const char *headwidth; // nullptr: key absent
        const char *model;
        const char *number;
    } cases[] = {
        {"Z", nullptr, "", "76"},       {"z", nullptr, "", "76"},       {"ZPL", nullptr, "", "4"},
        {"", nullptr, "", "4"},         {"E", nullptr, "", "4"},        {"TPCL", nullptr, "", "60"},
        {"D", nullptr, "", "0"},        {"LP", "4", "", "1704"},        {"LP", "0", "", "17"},
        {"ST", nullptr, "", "18"},      {"BR", nullptr, "", "19"},      {"BP", nullptr, "", "19"},
        {"BL", nullptr, "", "20"},      {"CAB", nullptr, "", "21"},     {"DPC", nullptr, "", "16"},
        {"TSPL", nullptr, "", "400"},   {"IPL", nullptr, "", "104"},    {"FIN", "4", "", "204"},
        {"FIN|x|y", "4", "", "204"},    {"FIN", "4.7", "", "204"},      {"FPL|2", nullptr, "", "102"},
        {"FPL", nullptr, "", "100"},    {"FPL|2|9", nullptr, "", "102"}, {"SPL", "4", "", "3004"},
        {"EZ", nullptr, "", "44"},      {"THA", nullptr, "", "45"},     {"MP", nullptr, "", "70000"},
        {"DY", "2", "LabelWriter 450", "60025"},
        {"DY", "2", "Twin Turbo 4", "60025"},
        {"DY", "2", "LabelWriter twin", "60021"},
        {"DY", "2", "LabelWriter", "60020"},
    };
    for (const auto &c : cases) {
        SettingsRecord r = defaultsWith({{"Language", c.language}, {"Model", c.model}});
        if (c.headwidth)
            r.set("headwidth", c.headwidth);
        // The out-flag starts false and must be set exactly when the language begins with FIN,
        // with or without the bar fields.
        bool fin = false;
        EXPECT_EQ(PPDSteps::cupsModelNumber(r, &fin), c.number) << c.language;
        EXPECT_EQ(fin, QString(c.language).startsWith("FIN")) << c.language;
    }
}

TEST_F(Steps, HeadwidthIsReadOnlyWhereItCounts)
{
    // The fixture's record has no headwidth, so LP, whose number uses it, throws, while Z never
    // reads it.
    SettingsRecord r = UtilityMod::printerVars;
    r.set("Language", "LP");
    EXPECT_THROW(PPDSteps::cupsModelNumber(r), KeyNotFoundException);
    r.set("Language", "Z");
    EXPECT_EQ(PPDSteps::cupsModelNumber(r), "76");
}

QString rangeTemplate()
{
    // Each range line holds the minimum, the default-choice marker, the default and the maximum,
    // separated by bars, so one filled line can be found by its text. The TEMP markers read the
    // Heat keys.
    return "T @!MINTEMP@!!DEFTEMP|@!DEFTEMP|@!MAXTEMP\n"
           "S @!MINSPEED@!!DEFSPEED|@!DEFSPEED|@!MAXSPEED\n"
           "G @!MINGAP@!!DEFGAP|@!DEFGAP|@!MAXGAP\n"
           "X @!TVEXTRAC\n";
}

TEST_F(Steps, DefaultChoiceLineOnlyStrictlyInsideTheRange)
{
    // The default choice line is added when the default's text equals neither bound's text. So 4,
    // 2, 4 gets it even though 2 lies below the range, and 5.0 gets it against a maximum of 5,
    // while 0, 0, 10 and 1, 5, 5 do not.
    const struct {
        const char *min, *def, *max;
        bool line;
    } cases[] = {
        {"0", "7", "15", true}, {"0", "0", "10", false}, {"1", "5", "5", false},
        {"3", "3", "3", false}, {"4", "2", "4", true},   {"1", "5.0", "5", true},
    };
    for (const auto &c : cases) {
        const SettingsRecord r = defaultsWith({{"minSpeed", c.min}, {"defSpeed", c.def}, {"maxSpeed", c.max}});
        QString doc = rangeTemplate();
        PPDSteps::fillRangeOptions(doc, r);
        // The added line starts with a carriage return and uses the default as both the choice and
        // the label, followed by Inch Sec.
        const QString line = QString("\r*tvSpeed %1/%1 Inch Sec: \"\"").arg(c.def);
        const QString expected = QString("S %1%2|%3|%4\n").arg(c.min, c.line ? line : QString(), c.def, c.max);
        EXPECT_TRUE(doc.contains(expected)) << c.min << " " << c.def << " " << c.max << "\n" << doc.toStdString();
    }
}

TEST_F(Steps, RangeOptionsOfTheDefaults)
{
    QString doc = rangeTemplate() + "@!!PORIENT\n@!!PBAROFF\n@!!PBLACKMARK\n";
    PPDSteps::fillRangeOptions(doc, UtilityMod::printerVars);
    // The defaults give temperature 0, 7, 15, speed 1, 5, 5 and gap 0, 0, 10, so only temperature
    // gets a default choice line, written here without a label. Orientation offers 0 and 180 as
    // choices 0 and 1.
    EXPECT_EQ(doc,
              "T 0\r*tvTemp 7: \"\"|7|15\n"
              "S 1|5|5\n"
              "G 0|0|10\n"
              "X Off\n"
              "*OpenUI *tvOrient/Print Orientation: PickOne\r"
              "*OrderDependency: 20 AnySetup *tvOrient\r"
              "*DefaulttvOrient: 0\r"
              "*tvOrient 0/0: \"\"\r"
              "*tvOrient 1/180: \"\"\r"
              "*CloseUI: *tvOrient\n"
              // An empty default bar offset is not "-1": the group comes with the lowest value
              // as its default, and the range 0 to 0 offers 0 once.
              "*OpenUI *tvBarOffset/Bar Offset: PickOne\r"
              "*OrderDependency: 20 AnySetup *tvBarOffset\r"
              "*DefaulttvBarOffset: 0\r"
              "*tvBarOffset 0/0: \"\"\r"
              "*CloseUI: *tvBarOffset\r"
              "\r"
              "*CustomtvBarOffset True/Custom tvBarOffset: \"\"\r"
              "*ParamCustomtvBarOffset: 1 string 1 10\n"
              "*OpenUI *tvBlackMark/Black Mark: PickOne\r"
              "*OrderDependency: 20 AnySetup *tvBlackMark\r"
              "*DefaulttvBlackMark: 0\r"
              "*tvBlackMark 0/0: \"\"\r"
              "*CloseUI: *tvBlackMark\r"
              "\r"
              "*CustomtvBlackMark True/Custom tvBlackMark: \"\"\r"
              "*ParamCustomtvBlackMark: 1 string 1 10\n");
}

TEST_F(Steps, OrientationAndOptionalGroups)
{
    const struct {
        const char *orient;
        const char *defaultLine;
    } orients[] = {{"-1", "*DefaulttvOrient: 0\r"}, {"180", "*DefaulttvOrient: 1\r"}, {"", "*DefaulttvOrient: 0\r"},
                   {"0", "*DefaulttvOrient: 0\r"}};
    // Orientation 180 selects choice 1, while -1, 0 and the empty text all give choice 0.
    for (const auto &c : orients) {
        SettingsRecord r = UtilityMod::printerVars;
        r.set("orient", c.orient);
        QString doc = "@!!PORIENT";
        PPDSteps::fillRangeOptions(doc, r);
        EXPECT_TRUE(doc.contains(c.defaultLine)) << c.orient;
    }

    SettingsRecord r = UtilityMod::printerVars;
    // A default of -1 for bar offset or black mark drops the whole group, leaving its marker
    // empty. The minimum is then never read, and @!MINBAROFF stays as written.
    r.set("defBarOff", "-1");
    r.set("defBlackMark", "-1");
    r.remove("minBarOff"); // not read when the group is not offered
    QString doc = "<@!!PBAROFF|@!!PBLACKMARK|@!MINBAROFF>";
    PPDSteps::fillRangeOptions(doc, r);
    EXPECT_EQ(doc, "<||@!MINBAROFF>");

    // With a default inside the range, each group lists the minimum, then the default after an
    // extra carriage return, then the maximum, and the default line names that default.
    r = defaultsWith({{"defBarOff", "3"}, {"minBarOff", "0"}, {"maxBarOff", "10"}, {"defBlackMark", "2"},
                      {"minBlackMark", "1"}, {"maxBlackMark", "5"}});
    doc = "@!!PBAROFF\n@!!PBLACKMARK";
    PPDSteps::fillRangeOptions(doc, r);
    EXPECT_TRUE(doc.contains("*tvBarOffset 0/0: \"\"\r\r*tvBarOffset 3/3: \"\"\r*tvBarOffset 10/10: \"\"\r"));
    EXPECT_TRUE(doc.contains("*tvBlackMark 1/1: \"\"\r\r*tvBlackMark 2/2: \"\"\r*tvBlackMark 5/5: \"\"\r"));
    EXPECT_TRUE(doc.contains("*DefaulttvBarOffset: 3\r"));
    EXPECT_TRUE(doc.contains("*DefaulttvBlackMark: 2\r"));
}

// The choices of each range as the template and the groups give them: a value stands once,
// an empty default is the lowest value, and every choice's code is empty.
TEST_F(Steps, EveryRangeOffersEachValueOnceWithItsDefault)
{
    // The template mixes lines ending in a carriage return with lines ending in a carriage return
    // and newline, and the group markers add lines of their own. So the choices are matched
    // without regard to the line ending.
    const QString groups = "*tvTemp @!MINTEMP/@!MINTEMP: \"\"@!!DEFTEMP\r*tvTemp @!MAXTEMP/@!MAXTEMP: \"\"\r"
                           "*DefaulttvTemp: @!DEFTEMP\r"
                           "*tvGap @!MINGAP/@!MINGAP: \"\"@!!DEFGAP\r\n*tvGap @!MAXGAP/@!MAXGAP: \"\"\r\n"
                           "*DefaulttvGap: @!DEFGAP\r\n"
                           "@!!PBAROFF\r@!!PBLACKMARK\r";
    const struct {
        const char *min, *def, *max;
        QStringList choices;
        const char *defaultChoice;
    } cases[] = {
        {"0", "7", "15", {"0", "7", "15"}, "7"},
        {"0", "0", "0", {"0"}, "0"},
        {"3", "", "3", {"3"}, "3"},
        {"0", "", "10", {"0", "10"}, "0"},
        {"4", "2", "4", {"4", "2"}, "2"},
        {"1", "5.0", "5", {"1", "5.0", "5"}, "5.0"},
    };
    for (const auto &c : cases) {
        SettingsRecord r = UtilityMod::printerVars;
        // The same bounds go to all four ranges, and the Heat keys feed tvTemp.
        for (const char *range : {"Heat", "Gap", "BarOff", "BlackMark"}) {
            r.set(QString("min") + range, c.min);
            r.set(QString("def") + range, c.def);
            r.set(QString("max") + range, c.max);
        }
        QString doc = groups;
        PPDSteps::fillRangeOptions(doc, r);
        const std::string at = std::string(c.min) + "|" + c.def + "|" + c.max + "\n" + doc.toStdString();
        for (const char *keyword : {"tvTemp", "tvGap", "tvBarOffset", "tvBlackMark"}) {
            QStringList choices;
            // A match needs a line start, an asterisk, a word, a space, the choice up to a slash
            // or colon, an optional label and the quoted code. Lines such as DefaulttvTemp fail on
            // the space after the word, and OpenUI or CustomtvBarOffset lines are dropped by the
            // keyword check.
            static const QRegularExpression choice("^\\*(\\w+) ([^/:]*)(?:/[^:]*)?: (\"[^\"]*\")",
                                                   QRegularExpression::MultilineOption);
            // Line endings are turned into newlines on a copy, so the multiline ^ matches after
            // every line while doc keeps the carriage returns that the default check below looks
            // for.
            for (auto it = choice.globalMatch(QString(doc).replace("\r\n", "\n").replace(u'\r', u'\n')); it.hasNext();) {
                const auto m = it.next();
                if (m.captured(1) != keyword)
                    continue;
                choices << m.captured(2);
                EXPECT_EQ(m.captured(3), "\"\"") << keyword << " " << at;
            }
            EXPECT_EQ(choices, c.choices) << keyword << " " << at;
            EXPECT_TRUE(doc.contains(QString("*Default%1: %2\r").arg(keyword, c.defaultChoice))) << keyword << " " << at;
        }
    }
}

TEST_F(Steps, ExtractionFlagReadsTextOrFlag)
{
    // extrac may be a flag or the text True or False, and either form gives On or Off.
    for (const auto &[value, expected] : std::vector<std::pair<SettingsRecord::Value, const char *>>{
             {true, "On"}, {QString("True"), "On"}, {false, "Off"}, {QString("False"), "Off"}}) {
        SettingsRecord r = UtilityMod::printerVars;
        r.setValue("extrac", value);
        QString doc = "@!TVEXTRAC";
        PPDSteps::fillRangeOptions(doc, r);
        EXPECT_EQ(doc, expected);
    }
}

QString deviceTemplate()
{
    return "@!!CUTTER\n@!!REWINDER\n@!!REVERSE\n@!!PEELER|@!SLOWPAGE|@!pOff|@!pDitherMode\n";
}

TEST_F(Steps, DeviceOptionsOfTheDefaults)
{
    QString doc = deviceTemplate();
    PPDSteps::fillDeviceOptions(doc, UtilityMod::printerVars);
    // With the defaults, the cutter group offers Off and End of Job (999) plus a custom entry, and
    // the peeler group, placed at the rewinder marker, offers Tear, Peeler and Rewinder. Reverse
    // defaults to choice 1. The peeler marker becomes empty, the pause 0, pOff 0,0 and the dither
    // mode 0.
    EXPECT_EQ(doc,
              "*OpenUI *tvCutEvery/Left Margin Adjust: PickOne\r"
              "*OrderDependency: 20 AnySetup *tvCutEveryCopies\r"
              "*DefaulttvCutEvery: 0\r"
              "*tvCutEvery 0/Off: \"\"\r"
              "*tvCutEvery 999/End of Job: \"\"\r"
              "*CloseUI: *tvCutEvery\r"
              "\r"
              "*CustomtvCutEvery True: \"\"\r"
              "*ParamCustomtvCutEvery Text: 1 string 1 10\n"
              "*OpenUI *tvPeelRew/Peeler Actions: PickOne\r"
              "*OrderDependency: 20 AnySetup *tvPeelRew\r"
              "*DefaulttvPeelRew: 0\r"
              "*tvPeelRew 0/Tear: \"\"\r"
              "*tvPeelRew 1/Peeler: \"\"\r"
              "*tvPeelRew 2/Rewinder: \"\"\r"
              "*CloseUI: *tvPeelRew\n"
              "*OpenUI *tvRev/Printer Reverse: PickOne\r"
              "*OrderDependency: 20 AnySetup *tvRev\r"
              "*DefaulttvRev: 1\r"
              "*tvRev 0/No Reverse: \"\"\r"
              "*tvRev 1/Reverse at end of label: \"\"\r"
              "*CloseUI: *tvRev\r"
              "\r"
              "*CustomtvRev True: \"\"\r"
              "*ParamCustomtvRev Text: 1 string 1 10\n"
              "|0|0,0|0\n");
}

TEST_F(Steps, CutterDefaultChoiceAndTheMarkerItBegins)
{
    const struct {
        const char *every;
        bool line;
    } cases[] = {{"0", false}, {"999", false}, {"12", true}};
    // Off (0) and End of Job (999) are already choices, so only another count such as 12 gets a
    // Default choice between them. The default line names the count in every case, and no marker
    // is left behind.
    for (const auto &c : cases) {
        SettingsRecord r = UtilityMod::printerVars;
        r.set("defCutter", c.every);
        QString doc = "@!!CUTTER";
        PPDSteps::fillDeviceOptions(doc, r);
        EXPECT_TRUE(doc.contains(QString("*DefaulttvCutEvery: %1\r").arg(c.every)));
        EXPECT_EQ(doc.contains(QString("*tvCutEvery 0/Off: \"\"\r*tvCutEvery %1/Default: \"\"\r*tvCutEvery 999/").arg(c.every)),
                  c.line)
            << c.every;
        EXPECT_FALSE(doc.contains("@!")) << doc.toStdString();
    }

    SettingsRecord r = UtilityMod::printerVars;
    // With no cutter, the group is empty and defCutter, removed here, is never read. The option
    // markers after it stay as written.
    r.set("cutter", "0");
    r.remove("defCutter");
    QString doc = "<@!!CUTTER|@!DEFCUTOPT|@!DEFCUT>";
    PPDSteps::fillDeviceOptions(doc, r);
    EXPECT_EQ(doc, "<|@!DEFCUTOPT|@!DEFCUT>");
}

TEST_F(Steps, PeelerChoicesFollowTheFittings)
{
    const struct {
        const char *peeler, *rewinder;
        bool group, peel, rewind;
    } cases[] = {{"1", "0", true, true, false}, {"0", "1", true, false, true}, {"0", "0", false, false, false},
                 {"1", "1", true, true, true}};
    // The group appears when either fitting is 1 and then always holds Tear; Peeler and Rewinder
    // each need their own fitting. With neither fitting, defPeelRew is removed to show it is not
    // read.
    for (const auto &c : cases) {
        SettingsRecord r = defaultsWith({{"peeler", c.peeler}, {"rewinder", c.rewinder}});
        if (!c.group)
            r.remove("defPeelRew");
        QString doc = "@!!REWINDER";
        PPDSteps::fillDeviceOptions(doc, r);
        EXPECT_EQ(doc.contains("*tvPeelRew 0/Tear"), c.group);
        EXPECT_EQ(doc.contains("*tvPeelRew 1/Peeler"), c.peel);
        EXPECT_EQ(doc.contains("*tvPeelRew 2/Rewinder"), c.rewind);
    }
}

TEST_F(Steps, ReverseChoicesForLanguageZ)
{
    // Language Z, in either case, gets 14 choices: No Reverse, Default as 1, percent-after-print
    // choices from value 2 for 0 percent up to 100 percent, and 1000 for Ignore Reverse.
    for (const char *language : {"Z", "z"}) {
        const SettingsRecord r = defaultsWith({{"Language", language}, {"defReverse", "0"}});
        QString doc = "@!!REVERSE";
        PPDSteps::fillDeviceOptions(doc, r);
        EXPECT_EQ(doc.count("*tvRev "), 14);
        EXPECT_TRUE(doc.contains("*DefaulttvRev: 0\r"));
        EXPECT_TRUE(doc.contains("\r*tvRev 0/No Reverse: \"\"\r*tvRev 1/Default: \"\"\r"
                                 "*tvRev 2/0 percent after print: \"\"\r"
                                 "*tvRev 10/10 percent after print: \"\"\r"));
        EXPECT_TRUE(doc.contains("*tvRev 100/100 percent after print: \"\"\r*tvRev 1000/Ignore Reverse: \"\"\r"));
    }
}

TEST_F(Steps, PauseBetweenLabels)
{
    // slowPage goes in as text: the default 0 gives 0, and an empty text gives nothing.
    QString doc = "@!SLOWPAGE";
    PPDSteps::fillDeviceOptions(doc, UtilityMod::printerVars);
    EXPECT_EQ(doc, "0");
    SettingsRecord r = UtilityMod::printerVars;
    r.set("slowPage", "");
    doc = "@!SLOWPAGE";
    PPDSteps::fillDeviceOptions(doc, r);
    EXPECT_EQ(doc, "");
}

TEST_F(Steps, TailOfTheDefaults)
{
    // With the defaults, raw output is Off, there are no shared-printer lines, the threshold group
    // defaults to 130 and there is no spec group; @!SPEC stays as written.
    QString doc = "@!RAWOUT\n@!!isShared@!!THOLD@!!SPEC<@!SPEC>";
    PPDSteps::fillDeviceOptionsTail(doc, UtilityMod::printerVars);
    EXPECT_EQ(doc, "Off\n"
                   "*OpenUI *tvThresh/Darkness Threshold: PickOne\r"
                   "*OrderDependency: 20 AnySetup *tvThresh\r"
                   "*DefaulttvThresh: 130\r"
                   "*tvThresh 130/Darkness: \"\"\r"
                   "*CloseUI: *tvThresh\r"
                   "<@!SPEC>");
}

TEST_F(Steps, SharedPrinterAndPrinterSpec)
{
    // A shared printer gets the two cupsFilter lines and its queue name as APRemoteQueueID. A spec
    // of 7 adds a group whose only choice is 7.
    SettingsRecord r =
        defaultsWith({{"isShared", "True"}, {"QueueName", "Desk_Printer"}, {"tvPrinterSpec", "7"}, {"RawOut", "True"}});
    QString doc = "@!RAWOUT\n@!!isShared@!!SPEC";
    PPDSteps::fillDeviceOptionsTail(doc, r);
    EXPECT_EQ(doc, "On\n"
                   "*cupsFilter: \"application/pdf 0 -\"\r"
                   "*cupsFilter: \"image/* 0 -\"\r"
                   "*APRemoteQueueID: \"Desk_Printer\"\r"
                   "*OpenUI *tvPrinterSpec/Printer Spec: PickOne\r"
                   "*OrderDependency: 20 AnySetup *tvPrinterSpec\r"
                   "*DefaulttvPrinterSpec: 7\r"
                   "*tvPrinterSpec 7/Spec: \"\"\r"
                   "*CloseUI: *tvPrinterSpec\r");

    // For a printer that is not shared, the marker becomes empty.
    r.set("isShared", "False");
    r.remove("QueueName"); // not read for a printer of its own
    doc = "@!!isShared";
    PPDSteps::fillDeviceOptionsTail(doc, r);
    EXPECT_EQ(doc, "");
}

TEST_F(Steps, ExtractionMarkersThatBeginOthersStayWhole)
{
    // Markers that begin other markers must not eat their longer forms: @!OVERTT gives overToTop,
    // not overTop followed by TT, and @!OVER gives over alone. The lowercase @!overtt is filled
    // the same as the uppercase one.
    const SettingsRecord r = defaultsWith({{"overTop", "100|200|"}, {"overLeft", "1|2|"}, {"overWidth", "3|4|"},
                                           {"overHeight", "5|6|"}, {"overToTop", "7|8|"}, {"overToLeft", "9|10|"},
                                           {"over", "2"}});
    QString doc = "@!OVERTT @!OVERTL @!OVERT @!OVERL @!OVERW @!OVERH @!OVER @!overtt";
    PPDSteps::fillExtraction(doc, r);
    EXPECT_EQ(doc, "7|8| 9|10| 100|200| 1|2| 3|4| 5|6| 2 7|8|");

    doc = "@!EXTRACROT|@!EXTRACTOP|@!EXTRACLEFT|@!EXTRACSCALE|@!EXTRACWID|@!EXTRACHEI|@!CROPL|@!CROPT|@!CROPWID|"
          "@!CROPHEI|@!REPACC|@!REPDWN|@!REPHMARG|@!REPVMARG|@!OVERTT|@!OVER";
    // With the defaults, every extraction value is 0 except the repeats across and down, which are
    // 1, and overToTop, which is empty. The record still compares equal to its copy afterwards.
    const SettingsRecord before = UtilityMod::printerVars;
    PPDSteps::fillExtraction(doc, UtilityMod::printerVars);
    EXPECT_EQ(doc, "0|0|0|0|0|0|0|0|0|0|1|1|0|0||0");
    EXPECT_TRUE(UtilityMod::printerVars == before);
}

TEST_F(Steps, SpecialOptionList)
{
    // Each switch that is on adds its number and a bar, in the order amazSpecial 1, forceExtrac 2,
    // usePrinterSettings 3. The texts True and False count like flags, and with no switch on the
    // list is empty.
    const struct {
        SettingsRecord::Value amaz, force, printer;
        const char *list;
    } cases[] = {
        {false, false, false, ""},
        {true, true, true, "1|2|3|"},
        {false, false, true, "3|"},
        {QString("True"), QString("False"), QString("True"), "1|3|"},
    };
    for (const auto &c : cases) {
        SettingsRecord r = UtilityMod::printerVars;
        r.setValue("amazSpecial", c.amaz);
        r.setValue("forceExtrac", c.force);
        r.setValue("usePrinterSettings", c.printer);
        EXPECT_EQ(PPDSteps::specialOptions(r), c.list);
    }
}

} // namespace
