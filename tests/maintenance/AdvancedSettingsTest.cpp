// The advanced settings dialog: its rules as tables, the dialog offscreen on records as
// maintenance loads them, and a queue on the private cupsd whose defaults it changes.
#include "../install/InstallFixture.h"

#include "Artifacts.h"
#include "FakeMainWindowPort.h"

#include "admin/DriverMod.h"
#include "maintenance/AdvancedSettingsRules.h"
#include "maintenance/QueueSettingsReader.h"
#include "maintenance/advancedSettings.h"
#include "widgets/SegmentedControl.h"
#include "widgets/UpDownArrows.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

namespace AS = AdvancedSettings;
using UtilityMod::printerVars;

// ---------------------------------------------------------------------------------------------
// The rules

std::array<bool, AS::RowCount> rowsShown(std::initializer_list<AS::Row> hidden)
{
    // Every row starts visible, UsePrinterSettings is hidden in every case, and then each listed
    // row is hidden; naming a row twice leaves it hidden.
    std::array<bool, AS::RowCount> visible;
    visible.fill(true);
    visible[AS::UsePrinterSettings] = false;
    for (AS::Row r : hidden)
        visible[r] = false;
    return visible;
}

// With PrintMethod, Orientation and Offsets also hidden, eleven rows remain and hidden rows report
// -1. Darkness, the first shown, sits at 65. PrintReverse is at 345 = 65 + 7×40, and OutOfPaper,
// the eleventh, is at 465 = 65 + 10×40. The dialog is 545 high, 80 past that top, with its buttons
// 33 above the bottom.
TEST(AdvancedSettingsRules, RowsStackFrom65InStepsOf40)
{
    const AS::RowLayout eleven = AS::layoutRows(rowsShown({AS::PrintMethod, AS::Orientation, AS::Offsets}));
    EXPECT_EQ(eleven.tops[AS::PrintMethod], -1);
    EXPECT_EQ(eleven.tops[AS::Darkness], 65);
    EXPECT_EQ(eleven.tops[AS::PrintReverse], 345);
    EXPECT_EQ(eleven.tops[AS::Dithering], 385);
    EXPECT_EQ(eleven.tops[AS::OutOfPaper], 465);
    EXPECT_EQ(eleven.height, 545);
    EXPECT_EQ(eleven.buttonsTop, 512);

    // With only UsePrinterSettings hidden, fourteen rows show: Offsets, the fourteenth, is at 585
    // = 65 + 13×40, and the height is again 80 past the last top.
    const AS::RowLayout fourteen = AS::layoutRows(rowsShown({}));
    EXPECT_EQ(fourteen.tops[AS::PrintMethod], 65);
    EXPECT_EQ(fourteen.tops[AS::UsePrinterSettings], -1);
    EXPECT_EQ(fourteen.tops[AS::Offsets], 585);
    EXPECT_EQ(fourteen.height, 665);
}

TEST(AdvancedSettingsRules, SliderRangesFromTheModelsLimits)
{
    // Each case gives the model's limits and stored value as text, then the expected minimum,
    // maximum, ticks (maximum minus minimum), shown value and whether clamping happened.
    const struct {
        const char *min, *max, *value;
        int minimum, maximum, ticks, shown;
        bool clamped;
    } cases[] = {
        {"0", "15", "7", 0, 15, 15, 7, false},
        {"1", "5", "5", 1, 5, 4, 5, false},
        {"0", "0", "", 0, 0, 0, 0, false},        // a bar offset the model does not have
        {"3", "3", "3", 3, 3, 0, 3, false},
        {"0", "10", "2.5", 0, 10, 10, 2, false},  // the label keeps "2.5"
        {"0", "15", "40", 0, 15, 15, 15, true},   // an old record above the model's range
        {"2", "6", "-1", 2, 6, 4, 2, true},
        {"10", "4", "7", 10, 10, 0, 10, true},    // maximum below minimum
        {"x", "y", "abc", 0, 0, 0, 0, false},
        {"0", "99999999999", "5", 0, 2147483647, 2147483647, 5, false},
    };
    // The cases cover clamping and parsing. A value above the range is pulled down (40 to 15) and
    // one below is pulled up (-1 to 2). A maximum below the minimum is raised to it. Text that is
    // not a number reads as 0 without clamping, a maximum beyond int stops at 2147483647, and 2.5
    // sits on step 2.
    for (const auto &c : cases) {
        const AS::SliderRange r = AS::sliderRange(c.min, c.max, c.value);
        const std::string at = std::string(c.min) + ".." + c.max + " @ " + c.value;
        EXPECT_EQ(r.minimum, c.minimum) << at;
        EXPECT_EQ(r.maximum, c.maximum) << at;
        EXPECT_EQ(r.ticks, c.ticks) << at;
        EXPECT_EQ(r.value, c.shown) << at;
        EXPECT_EQ(r.clamped, c.clamped) << at;
    }
    // The label keeps the stored text with the unit appended unless the value was clamped; then it
    // shows the clamped number, 15 for 40.
    EXPECT_EQ(AS::sliderLabel("2.5", AS::sliderRange("0", "10", "2.5"), " mm"), "2.5 mm");
    EXPECT_EQ(AS::sliderLabel("40", AS::sliderRange("0", "15", "40"), ""), "15");
}

// One mark per value, unless that puts more marks on the slider than it has pixels.
TEST(AdvancedSettingsRules, NoMoreTickMarksThanPixels)
{
    // Example: 0 to 1000 on 289 pixels has 1001 values. Interval 4 gives 251 marks, where 3 would
    // give 334. With 0 pixels, the interval is the whole span of 10, leaving two marks.
    const struct {
        const char *min, *max;
        int pixels, interval;
    } cases[] = {
        {"0", "15", 289, 1},        {"0", "0", 289, 1},       {"0", "288", 289, 1},
        {"0", "289", 289, 2},       {"0", "1000", 289, 4},    {"-1000", "1000", 289, 7},
        {"-999999999", "999999999", 289, 6944445}, {"0", "99999999999", 289, 7456541},
        {"0", "10", 0, 10},
    };
    for (const auto &c : cases) {
        const AS::SliderRange range = AS::sliderRange(c.min, c.max, "0");
        const int interval = AS::tickInterval(range, c.pixels);
        EXPECT_EQ(interval, c.interval) << c.min << ".." << c.max;
        // Counted in 64 bits because the span can reach 2147483647; two marks, the ends, are
        // allowed even on a slider narrower than that.
        const qint64 marks = (qint64(range.maximum) - range.minimum) / interval + 1;
        EXPECT_LE(marks, std::max(c.pixels, 2)) << c.min << ".." << c.max;
    }
}

TEST(AdvancedSettingsRules, CutterCount)
{
    // Off and End Of Job, in any case, save 0 and 999. A text that starts with a number is a
    // custom count that saves that number and steps one up or down. Stepping down from 1 or from
    // either named choice gives Off. Text with no number is custom too, but saves 0 and steps up
    // to 1.
    const struct {
        const char *text;
        bool custom;
        const char *up;
        const char *down; // nullptr: "Off"
        const char *saved;
    } cases[] = {
        {"Off", false, "1", nullptr, "0"},
        {"off", false, "1", nullptr, "0"},
        {"End Of Job", false, "1", nullptr, "999"},
        {"END OF JOB", false, "1", nullptr, "999"},
        {"1", true, "2", nullptr, "1"},
        {"2", true, "3", "1", "2"},
        {"9", true, "10", "8", "9"},
        {"12 labels", true, "13", "11", "12"},
        {"abc", true, "1", nullptr, "0"},
        {"", true, "1", nullptr, "0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AS::isCustomCut(c.text), c.custom) << c.text;
        EXPECT_EQ(AS::cutterUp(c.text), c.up) << c.text;
        const auto down = AS::cutterDown(c.text);
        EXPECT_EQ(down.has_value(), c.down != nullptr) << c.text;
        // The text is compared only when both have a step down; the line above already fails when
        // they disagree on whether one exists.
        if (down && c.down) {
            EXPECT_EQ(*down, c.down) << c.text;
        }
        EXPECT_EQ(AS::cutterValue(c.text), c.saved) << c.text;
    }
}

TEST(AdvancedSettingsRules, PrintReverseTable)
{
    // The check is on the language text as a whole: z in lower case gets the fourteen rows, while
    // ZPL, though it starts with Z, gets the two-row list.
    EXPECT_EQ(AS::reverseItems("Z").size(), 14);
    EXPECT_EQ(AS::reverseItems("z").size(), 14);
    EXPECT_EQ(AS::reverseItems("Z").at(7), "50 percent after print");
    EXPECT_EQ(AS::reverseItems("Z").at(13), "Ignore Reverse");
    EXPECT_EQ(AS::reverseItems("ZPL"), QStringList({"No Reverse", "Reverse at end of label"}));

    const struct {
        const char *language, *stored;
        int row;
    } opens[] = {
        {"Z", "1000", 13}, {"Z", "50", 7},   {"Z", "2", 2},  {"Z", "1", 1},  {"Z", "0", 0},   {"Z", "10", 3},
        {"Z", "100", 12},  {"z", "1000", 13}, {"Z", "9", 9},  {"Z", "150", 13}, {"Z", "-4", 0}, {"E", "1", 1},
        {"E", "0", 0},     {"E", "1000", 1}, {"ZPL", "50", 1},
    };
    // Values outside the Z table, 150 here, open on the last row and negatives on row 0. For the
    // other languages, 0 opens on row 0 and any nonzero value on row 1.
    for (const auto &c : opens)
        EXPECT_EQ(AS::reverseRow(c.language, c.stored), c.row) << c.language << " " << c.stored;

    EXPECT_EQ(AS::reverseValue("Z", 13), "1000");
    EXPECT_EQ(AS::reverseValue("Z", 7), "50");
    EXPECT_EQ(AS::reverseValue("Z", 1), "1");
    EXPECT_EQ(AS::reverseValue("E", 1), "1");
    // Round trip: each of the fourteen Z rows saves a value that reopens on the same row.
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(AS::reverseRow("Z", AS::reverseValue("Z", row)), row) << row;
}

TEST(AdvancedSettingsRules, PeelAndRewindChoiceByCaption)
{
    // Peeler and Rewinder are offered only when present. The saved value goes by caption, not by
    // position, and an unknown stored value such as 7 shows as Tear.
    EXPECT_EQ(AS::segmentCaptions(true, true), QStringList({"Tear", "Peeler", "Rewinder"}));
    EXPECT_EQ(AS::segmentCaptions(false, true), QStringList({"Tear", "Rewinder"}));
    EXPECT_EQ(AS::segmentCaptions(false, false), QStringList({"Tear"}));
    EXPECT_EQ(AS::peelRewValue("Tear"), "0");
    EXPECT_EQ(AS::peelRewValue("Peeler"), "1");
    EXPECT_EQ(AS::peelRewValue("Rewinder"), "2");
    EXPECT_EQ(AS::peelRewCaption("2"), "Rewinder");
    EXPECT_EQ(AS::peelRewCaption("7"), "Tear");
}

TEST(AdvancedSettingsRules, PrinterOffsets)
{
    // The stored pair is top,left in hundredths of the field values, so 150,-200 shows 1.5 and -2.
    // A zero shows as an empty field, a missing second part leaves left empty, and unreadable text
    // empties both.
    const struct {
        const char *stored, *top, *left;
    } shown[] = {
        {"150,-200", "1.5", "-2"}, {"250,-50", "2.5", "-0.5"}, {"0,0", "", ""},
        {"120", "1.2", ""},        {"abc", "", ""},           {"-1,7", "-0.01", "0.07"},
    };
    for (const auto &c : shown) {
        const AS::OffsetFields f = AS::offsetFields(c.stored);
        EXPECT_EQ(f.top, c.top) << c.stored;
        EXPECT_EQ(f.left, c.left) << c.stored;
    }
    // Saving reverses this. An empty or unreadable field counts as 0, a comma reads as a decimal
    // mark, spaces are trimmed, and the hundredths are rounded, so 2.005 becomes 201.
    const struct {
        const char *top, *left, *saved;
    } saved[] = {
        {"1.5", "-2", "150,-200"}, {"", "", "0,0"},     {"1.5", "", "150,0"}, {"1,5", "-0,25", "150,-25"},
        {"x", "2.005", "0,201"},   {" 3 ", "0", "300,0"},
    };
    for (const auto &c : saved)
        EXPECT_EQ(AS::printOffText(c.top, c.left), c.saved) << c.top << " " << c.left;
}

// ---------------------------------------------------------------------------------------------
// The dialog

// Every value as text, as the queue settings reader leaves a record.
void asReadBack(SettingsRecord &r)
{
    // Each key is set again from its own text, so typed values such as flags become text while the
    // set of keys stays the same.
    for (const QString &key : r.keys())
        r.set(key, r.text(key));
}

class AdvancedDialog : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Dialog tests run as if opened from the maintenance tab; CloseReportsSaveOrCancel
        // switches to the install tab for one pass.
        port.tab = MainWindowPort::kMaintenanceTab;
    }
    void TearDown() override
    {
        // A dialog left open by a failing test is deleted and the deferred deletes are run, so the
        // next test's instance() does not find it.
        delete advancedSettings::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsFixture::TearDown();
    }

    static advancedSettings *open()
    {
        // The dialog is shown modelessly, so the test can drive its controls directly and close it
        // with press.
        advancedSettings *d = advancedSettings::instance();
        d->show();
        return d;
    }
    // Presses Save or Cancel and lets the closed dialog go.
    static void press(QPushButton *button)
    {
        button->click();
        // Closing schedules the dialog's deletion; running the deferred deletes here lets the
        // check below see that it is gone before the next open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(advancedSettings::existing(), nullptr);
    }
    static QStringList segments(const advancedSettings *d)
    {
        // Caption and width together, for example "Tear 81", so the layout and the order are
        // compared in one list.
        QStringList out;
        for (int i = 0; i < d->peelRewSeg->segmentCount(); ++i)
            out << d->peelRewSeg->caption(i) + " " + QString::number(d->peelRewSeg->segmentWidth(i));
        return out;
    }
    static void choose(advancedSettings *d, const QString &caption)
    {
        // Clicks the segment with that caption; a caption that is not offered leaves the selection
        // as it was.
        for (int i = 0; i < d->peelRewSeg->segmentCount(); ++i) {
            if (d->peelRewSeg->caption(i) == caption)
                d->peelRewSeg->segment(i)->click();
        }
    }

    // The three kinds of record of the screenshots.
    static void directThermal()
    {
        setTexts({{"Make", "Argox"}, {"Model", "OS-2130D"}, {"Language", "E"}, {"Type", "DT"},
                  {"defSpeed", "3"}, {"maxSpeed", "3"}, {"defHeat", "8"}, {"defGap", "3"}});
        // With the orient key removed, the dialog hides the orientation row, as
        // RowsAndHeightFollowTheRecord checks.
        printerVars.remove("orient");
    }
    static void thermalTransferZ()
    {
        setTexts({{"Make", "Argox"}, {"Model", "A-3140Z"}, {"Language", "Z"}, {"Type", "TT"}, {"orient", "1"},
                  {"defHeat", "15"}, {"maxHeat", "30"}, {"defSpeed", "3"}, {"maxSpeed", "4"}, {"defGap", "3"},
                  {"defReverse", "50"}});
        // Ribbon is stored as a flag, not as text, until asReadBack turns it to text.
        printerVars.set("Ribbon", true);
    }
    static void datamax()
    {
        setTexts({{"Make", "Argox"}, {"Model", "X-2300"}, {"Language", "D"}, {"Type", "TT"}, {"orient", "0"},
                  {"defHeat", "10"}, {"maxHeat", "20"}, {"defSpeed", "4"}, {"minSpeed", "2"}, {"maxSpeed", "6"},
                  {"defGap", "3"}, {"defBarOff", "2"}, {"maxBarOff", "10"}, {"printOff", "150,-200"},
                  {"cutter", "1"}, {"defCutter", "3"}, {"peeler", "0"}, {"defPeelRew", "2"}});
    }

    // Stands in for the main window; its tab field tells the dialog which tab it was opened from.
    FakeMainWindowPort port;
};

TEST_F(AdvancedDialog, ANewDialogShowsItsLayout)
{
    // Built directly, without instance() or a record, to check the layout before any printer
    // values apply: three segments of 81 make the 243-wide control.
    advancedSettings d;
    EXPECT_EQ(segments(&d), QStringList({"Tear 81", "Peeler 81", "Rewinder 81"}));
    EXPECT_EQ(d.peelRewSeg->width(), 243);
    EXPECT_EQ(d.peelRewSeg->selectedIndex(), 0);
    EXPECT_TRUE(d.peel);
    EXPECT_TRUE(d.Rew);
    EXPECT_EQ(d.peelRewSel, 0);
    EXPECT_FALSE(d.isCustCut);
    EXPECT_EQ(d.cutterCombo->currentText(), "Off");
    EXPECT_TRUE(d.cutterCheck->isChecked());
    EXPECT_TRUE(d.peelCheck->isChecked());
    EXPECT_TRUE(d.rewinderCheck->isChecked());
    EXPECT_FALSE(d.oOPCheck->isChecked());
    EXPECT_TRUE(d.printerSetCheck->isHidden());
    EXPECT_EQ(d.windowTitle(), "Advanced Settings");
    EXPECT_EQ(d.Label1->text(), "Advanced Printer Settings");
}

TEST_F(AdvancedDialog, RowsAndHeightFollowTheRecord)
{
    // Direct thermal hides the print method, orientation and offsets rows, so the rest stack as in
    // the eleven-row rules case. The description label sits 2 above its slider, at 63 against 65.
    directThermal();
    advancedSettings *d = open();
    EXPECT_TRUE(d->ThermalTransfer->isHidden());
    EXPECT_TRUE(d->oriPop->isHidden());
    EXPECT_TRUE(d->offTopFld->isHidden());
    EXPECT_EQ(d->darknessSlider->y(), 65);
    EXPECT_EQ(d->darkDescLbl->y(), 63);
    EXPECT_EQ(d->cutterUpDown->y(), 264);
    EXPECT_EQ(d->peelCheck->y(), 306);
    EXPECT_EQ(d->darkThreshBtn->y(), 419);
    EXPECT_EQ(d->oOPCheck->y(), 465);
    EXPECT_EQ(d->height(), 545);
    EXPECT_EQ(d->saveBtn->y(), 512);
    EXPECT_EQ(d->cancelBtn->y(), 512);
    press(d->cancelBtn);

    UtilityMod::SetPrintSetDefaults();
    thermalTransferZ();
    // Switching the language to D brings in the offsets row, as in the offsets test, giving all
    // fourteen rows: height 665 and buttons at 632.
    printerVars.set("Language", "D");
    d = open();
    EXPECT_EQ(d->ThermalTransfer->y(), 65);
    EXPECT_EQ(d->oriPop->y(), 425);
    EXPECT_EQ(d->offTopFld->y(), 585);
    EXPECT_EQ(d->offLeftFld->y(), 585);
    EXPECT_EQ(d->offDescLbl->y(), 583);
    EXPECT_EQ(d->height(), 665);
    EXPECT_EQ(d->saveBtn->y(), 632);
}

TEST_F(AdvancedDialog, OpensOnTheDefaults)
{
    // On the defaults, the bar offset range is 0 to 0, so it draws no ticks and its label shows
    // only the unit; reverse uses the two-row list.
    advancedSettings *d = open();
    EXPECT_FALSE(d->ThermalTransfer->isHidden());
    EXPECT_EQ(d->ThermalTransfer->currentText(), "Direct Thermal");
    EXPECT_EQ(d->darknessSlider->minimum(), 0);
    EXPECT_EQ(d->darknessSlider->maximum(), 15);
    EXPECT_EQ(d->darknessSlider->value(), 7);
    EXPECT_EQ(d->darknessLbl->text(), "7");
    EXPECT_EQ(d->speedSlider->minimum(), 1);
    EXPECT_EQ(d->speedLbl->text(), "5\"/s");
    EXPECT_EQ(d->gapSlider->maximum(), 10);
    EXPECT_EQ(d->gapLbl->text(), "0 mm");
    EXPECT_EQ(d->barOffLbl->text(), " mm");
    EXPECT_EQ(d->barOffSlider->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(d->cutterCombo->currentText(), "Off");
    EXPECT_EQ(d->revPop->currentText(), "Reverse at end of label");
    EXPECT_TRUE(d->oriPop->isHidden()) << "orient -1: the model cannot turn its labels";
    EXPECT_EQ(d->ditherPop->currentIndex(), 0);
    EXPECT_EQ(d->darkThreshSlider->value(), 130);
    EXPECT_EQ(d->darkThreshLbl->text(), "130");
    EXPECT_TRUE(d->offTopFld->isHidden());
}

TEST_F(AdvancedDialog, ZReverseOpensAndSaves)
{
    printerVars.set("Language", "Z");
    const struct {
        const char *stored;
        int row;
        int chosen;
        const char *saved;
    } cases[] = {{"1000", 13, 13, "1000"}, {"50", 7, 7, "50"}, {"2", 2, 1, "1"}};
    // For Z, a stored 2 opens on row 2, and choosing row 1 saves row 1's value, 1; the other cases
    // save what they opened on.
    for (const auto &c : cases) {
        printerVars.set("defReverse", c.stored);
        advancedSettings *d = open();
        ASSERT_EQ(d->revPop->count(), 14);
        EXPECT_EQ(d->revPop->currentIndex(), c.row) << c.stored;
        d->revPop->setCurrentIndex(c.chosen);
        press(d->saveBtn);
        EXPECT_EQ(printerVars.text("defReverse"), c.saved) << c.stored;
    }
    printerVars.set("Language", "ZPL");
    advancedSettings *d = open();
    // ZPL gets the two-row list in the dialog as well.
    EXPECT_EQ(d->revPop->count(), 2);
}

TEST_F(AdvancedDialog, PeelerAndRewinderSegments)
{
    advancedSettings *d = open();
    d->peelCheck->setChecked(false);
    // Widths are pinned as they come out: 81 each before the peeler is turned back on, then 50, 50
    // and 70 (170 in all), and Tear alone at 50.
    EXPECT_EQ(segments(d), QStringList({"Tear 81", "Rewinder 81"}));
    d->peelCheck->setChecked(true);
    EXPECT_EQ(segments(d), QStringList({"Tear 50", "Peeler 50", "Rewinder 70"}));
    EXPECT_EQ(d->peelRewSeg->width(), 170);
    d->rewinderCheck->setChecked(false);
    d->peelCheck->setChecked(false);
    EXPECT_EQ(segments(d), QStringList({"Tear 50"}));
    d->rewinderCheck->setChecked(true);
    EXPECT_EQ(segments(d), QStringList({"Tear 50", "Rewinder 70"}));

    // Rewinder only, "Rewinder" chosen.
    choose(d, "Rewinder");
    // With only Tear and Rewinder shown, Rewinder is at position 1; peelRewSel holds that
    // position, while the saved value, 2, goes by caption.
    EXPECT_EQ(d->peelRewSel, 1);
    press(d->saveBtn);
    // The unchecked peeler saves 0 and the checked rewinder saves 1.
    EXPECT_EQ(printerVars.text("peeler"), "0");
    EXPECT_EQ(printerVars.text("rewinder"), "1");
    EXPECT_EQ(printerVars.text("defPeelRew"), "2");
}

TEST_F(AdvancedDialog, ChoiceFollowsItsSegmentWhenOthersGo)
{
    advancedSettings *d = open();
    choose(d, "Rewinder");
    // With all three segments shown, Rewinder is at position 2.
    EXPECT_EQ(d->peelRewSel, 2);
    d->peelCheck->setChecked(false); // "Rewinder" moves to position 1
    EXPECT_EQ(d->peelRewSeg->caption(d->peelRewSeg->selectedIndex()), "Rewinder");
    press(d->saveBtn);
    // Still saves 2, the Rewinder value, after its position changed.
    EXPECT_EQ(printerVars.text("defPeelRew"), "2");

    d = open();
    choose(d, "Rewinder");
    d->rewinderCheck->setChecked(false); // the chosen segment goes: back to "Tear"
    EXPECT_EQ(d->peelRewSeg->selectedIndex(), 0);
    press(d->saveBtn);
    // Tear saves 0.
    EXPECT_EQ(printerVars.text("defPeelRew"), "0");
}

TEST_F(AdvancedDialog, CutterRow)
{
    // A cutter with 999 stored opens on End Of Job, a named choice rather than a custom count.
    setTexts({{"cutter", "1"}, {"defCutter", "999"}});
    advancedSettings *d = open();
    EXPECT_EQ(d->cutterCombo->currentText(), "End Of Job");
    EXPECT_FALSE(d->isCustCut);
    // Down from End Of Job goes to Off, and up from Off goes to 1, which makes the count custom.
    d->cutterUpDown->downButton()->click();
    EXPECT_EQ(d->cutterCombo->currentText(), "Off");
    d->cutterUpDown->upButton()->click();
    EXPECT_EQ(d->cutterCombo->currentText(), "1");
    EXPECT_TRUE(d->isCustCut);
    d->cutterCombo->setEditText(QString());
    // Typed text with a trailing word stays custom and saves only its number, 12.
    QTest::keyClicks(d->cutterCombo->lineEdit(), "12 labels");
    EXPECT_TRUE(d->isCustCut);
    press(d->saveBtn);
    EXPECT_EQ(printerVars.text("cutter"), "1");
    EXPECT_EQ(printerVars.text("defCutter"), "12");

    d = open();
    // Reopened, 12 is not one of the combo's items, so it shows as edit text with no current
    // index.
    EXPECT_EQ(d->cutterCombo->currentIndex(), -1);
    EXPECT_EQ(d->cutterCombo->currentText(), "12");
    EXPECT_TRUE(d->isCustCut);
    // Unchecking the cutter forces Off, leaves the count not custom, and disables the combo,
    // arrows and label; Save then writes 0 to both the cutter flag and the count.
    d->cutterCheck->setChecked(false);
    EXPECT_EQ(d->cutterCombo->currentText(), "Off");
    EXPECT_FALSE(d->isCustCut);
    EXPECT_FALSE(d->cutterCombo->isEnabled());
    EXPECT_FALSE(d->cutterUpDown->isEnabled());
    EXPECT_FALSE(d->cutterLbl->isEnabled());
    press(d->saveBtn);
    EXPECT_EQ(printerVars.text("cutter"), "0");
    EXPECT_EQ(printerVars.text("defCutter"), "0");

    d = open();
    // The unchecked, disabled state comes back from the saved cutter 0.
    EXPECT_FALSE(d->cutterCheck->isChecked());
    EXPECT_FALSE(d->cutterCombo->isEnabled());
}

TEST_F(AdvancedDialog, EdgeSensingCaptionsTheGapRow)
{
    setTexts({{"defGap", "2.5"}, {"minGap", "1"}, {"maxGap", "8"}});
    advancedSettings *d = open();
    // The label keeps the stored text 2.5 even though the slider sits on a whole step.
    EXPECT_EQ(d->gapLbl->text(), "2.5 mm");
    d->gapSlider->setValue(6);
    EXPECT_EQ(d->gapLbl->text(), "6 mm");
    d->ThermalTransfer->setCurrentIndex(1);
    EXPECT_EQ(d->gapLbl->text(), "6 mm") << "the print method leaves the gap row alone";
    // Edge index 3 relabels the row and reloads the slider from the stored 1 to 8 range and its
    // text, so the unsaved 6 is dropped.
    d->edgePop->setCurrentIndex(3);
    EXPECT_EQ(d->gapDescLbl->text(), "Black Mark Length:");
    EXPECT_EQ(d->gapSlider->minimum(), 1);
    EXPECT_EQ(d->gapSlider->maximum(), 8);
    EXPECT_EQ(d->gapLbl->text(), "2.5 mm");
    d->edgePop->setCurrentIndex(1);
    EXPECT_EQ(d->gapDescLbl->text(), "Label Gap:");
    press(d->saveBtn);
    EXPECT_EQ(printerVars.text("defGap"), "2.5");
    // Edge index 1 is saved as 1, the gap keeps 2.5, and Ribbon is set, matching the print method
    // index 1 chosen above.
    EXPECT_EQ(printerVars.text("defEdge"), "1");
    EXPECT_TRUE(printerVars.flag("Ribbon"));
}

TEST_F(AdvancedDialog, DarkThresholdSwatchAndHelp)
{
    advancedSettings *d = open();
    for (const int value : {0, 255, 130}) {
        d->darkThreshSlider->setValue(value);
        EXPECT_EQ(d->darkThreshLbl->text(), QString::number(value));
        const QImage swatch = d->darkThreshCanv->grab().toImage();
        // The swatch is grey at 255 minus the threshold: 0 gives white, 255 gives black, and 130
        // gives 125.
        EXPECT_EQ(swatch.pixelColor(12, 12), QColor(255 - value, 255 - value, 255 - value)) << value;
    }
    // Once messages is engaged, the help buttons' boxes land in shown() and are checked by title,
    // text and buttons.
    messages.emplace();
    d->barOffBtn->click();
    d->darkThreshBtn->click();
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[0].text, "Bar Offset");
    EXPECT_EQ(messages->shown()[0].explanation, "This adjusts the .");
    EXPECT_EQ(messages->shown()[0].buttons, QStringList({"Ok"}));
    EXPECT_EQ(messages->shown()[1].text, "Dark Threshold");
}

TEST_F(AdvancedDialog, OffsetsKeepTheirSignUnderEitherDecimalMark)
{
    // Runs once with a dot and once under a German locale with isComma set. In both passes the
    // saved pair is 150,-200 and the fields reopen with a dot.
    for (const bool comma : {false, true}) {
        const QLocale before;
        if (comma) {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            App::instance()->isComma = 1;
        }
        UtilityMod::SetPrintSetDefaults();
        printerVars.set("Language", "D");
        advancedSettings *d = open();
        EXPECT_FALSE(d->offTopFld->isHidden());
        d->offTopFld->setText(comma ? "1,5" : "1.5");
        d->offLeftFld->setText("-2");
        press(d->saveBtn);
        EXPECT_EQ(printerVars.text("printOff"), "150,-200") << comma;

        d = open();
        EXPECT_EQ(d->offTopFld->text(), "1.5") << comma;
        EXPECT_EQ(d->offLeftFld->text(), "-2") << comma;
        press(d->cancelBtn);
        // The locale and isComma are put back at the end of each pass, so the next pass and later
        // tests read a dot again.
        QLocale::setDefault(before);
        App::instance()->isComma = 0;
    }
}

TEST_F(AdvancedDialog, OrientationIsWrittenOnlyWhenChosen)
{
    // The dialog writes extracRot and keeps orient as stored. An untouched Save keeps 90 although
    // the row shows 0 degrees, and choosing row 1 writes 180.
    setTexts({{"orient", "0"}, {"extracRot", "90"}});
    advancedSettings *d = open();
    EXPECT_EQ(d->oriPop->currentText(), "0 degrees");
    press(d->saveBtn);
    EXPECT_EQ(printerVars.text("orient"), "0");
    EXPECT_EQ(printerVars.text("extracRot"), "90") << "an untouched row keeps what extraction set";

    d = open();
    d->oriPop->setCurrentIndex(1);
    press(d->saveBtn);
    EXPECT_EQ(printerVars.text("orient"), "0");
    EXPECT_EQ(printerVars.text("extracRot"), "180");

    d = open();
    EXPECT_EQ(d->oriPop->currentText(), "180 degrees") << "opens on what was saved";
    press(d->cancelBtn);

    // With orient -1 the row is hidden, and Save keeps both orient and the 180 written before.
    printerVars.set("orient", "-1");
    d = open();
    EXPECT_TRUE(d->oriPop->isHidden());
    press(d->saveBtn);
    EXPECT_EQ(printerVars.text("orient"), "-1");
    EXPECT_EQ(printerVars.text("extracRot"), "180");
}

// Open on a record as maintenance reads it back, Save untouched: every key stays, also
// where a control cannot show the stored value.
TEST_F(AdvancedDialog, UntouchedSaveChangesNothing)
{
    // The records hold values a control cannot show: -1 in a 0 to 0 range, 5.0 and 07, empty
    // offsets and orient, and a cutter count without a cutter.
    const std::function<void()> records[] = {
        [] {},
        [] { directThermal(); },
        // a model without bar offset or black mark: -1 in a 0 to 0 range
        [] { setTexts({{"defBarOff", "-1"}, {"defBlackMark", "-1"}, {"cutter", "0"}, {"peeler", "0"}, {"rewinder", "0"}}); },
        // a direct thermal model with a ribbon stored, a cutter count without a cutter
        [] {
            directThermal();
            printerVars.set("Ribbon", true);
            setTexts({{"defCutter", "999"}, {"cutter", "0"}, {"printOff", ""}, {"orient", ""}});
        },
        [] { setTexts({{"Language", "Z"}, {"defReverse", "5"}, {"defSpeed", "5.0"}, {"defHeat", "07"}}); },
        [] {
            thermalTransferZ();
            setTexts({{"defPeelRew", "1"}, {"extracRot", "180"}, {"defEdge", "3"}, {"dithermode", "1"},
                      {"darkThreshold", "200"}, {"defCutter", "999"}});
            printerVars.set("checkOutOfPaper", true);
            printerVars.set("usePrinterSettings", true);
        },
        [] { datamax(); },
        [] {
            datamax();
            setTexts({{"printOff", "-75,0"}, {"extracRot", "270"}, {"orient", "1"}, {"defPeelRew", "2"},
                      {"peeler", "1"}});
        },
    };
    // Counts records so a failure names the one that broke.
    int n = 0;
    for (const auto &make : records) {
        UtilityMod::SetPrintSetDefaults();
        make();
        asReadBack(printerVars);
        // Copied after asReadBack, so the comparison is text against text, as a record reloaded
        // from the queue would be.
        const SettingsRecord before = printerVars;
        press(open()->saveBtn);
        for (const QString &key : before.keys())
            EXPECT_EQ(printerVars.text(key), before.text(key)) << "record " << n << " key " << key.toStdString();
        // An untouched Save must neither add nor drop keys.
        EXPECT_EQ(printerVars.keys(), before.keys()) << n;
        ++n;
    }
}

TEST_F(AdvancedDialog, OldRecordsOpenWithinRange)
{
    // Values beyond what the model allows: heat 40 over the default maximum, a minimum speed above
    // the maximum, and edge, orient, reverse and threshold out of range.
    setTexts({{"defHeat", "40"}, {"minSpeed", "4"}, {"maxSpeed", "2"}, {"defEdge", "7"}, {"dithermode", "3"},
              {"orient", "180"}, {"defReverse", "9"}, {"darkThreshold", "900"}, {"Language", "E"}});
    printerVars.remove("dithermode");
    // Ribbon is stored as the text True, and the print method opens on index 1.
    printerVars.set("Ribbon", "True");
    advancedSettings *d = open();
    EXPECT_EQ(d->darknessSlider->value(), 15);
    EXPECT_EQ(d->darknessLbl->text(), "15");
    EXPECT_EQ(d->speedSlider->minimum(), 4);
    EXPECT_EQ(d->speedSlider->maximum(), 4);
    EXPECT_EQ(d->edgePop->currentIndex(), 3);
    EXPECT_EQ(d->oriPop->currentIndex(), 1);
    EXPECT_EQ(d->revPop->currentIndex(), 1);
    EXPECT_EQ(d->darkThreshSlider->value(), 255);
    EXPECT_EQ(d->ThermalTransfer->currentIndex(), 1);
    ASSERT_TRUE(printerVars.hasKey("dithermode")) << "added as the dialog opens";
    EXPECT_EQ(d->ditherPop->currentIndex(), 0);
    press(d->saveBtn);
    // Nothing was touched: the stored texts stay.
    EXPECT_EQ(printerVars.text("defHeat"), "40");
    // The speed slider spans only 4 to 4, but nothing was touched, so the default text 5 stays.
    EXPECT_EQ(printerVars.text("defSpeed"), "5");

    d = open();
    d->darknessSlider->setValue(14);
    d->speedSlider->setValue(3); // below the minimum: the slider stays at 4
    press(d->saveBtn);
    EXPECT_EQ(printerVars.text("defHeat"), "14");
    // The slider never left 4, so it counts as unchanged and the speed key keeps 5.
    EXPECT_EQ(printerVars.text("defSpeed"), "5");
}

// Save writes the keys of the controls the user changed, each as the control shows it.
TEST_F(AdvancedDialog, SaveWritesWhatWasChanged)
{
    setTexts({{"defBarOff", "-1"}, {"defSpeed", "5.0"}, {"Language", "Z"}, {"defReverse", "5"}});
    advancedSettings *d = open();
    // defBarOff -1 opens at 0 in its 0 to 0 range, and defSpeed 5.0 opens at 5.
    d->barOffSlider->setValue(0); // already at 0: no change
    d->revPop->setCurrentIndex(13);
    press(d->saveBtn);
    EXPECT_EQ(printerVars.text("defBarOff"), "-1");
    EXPECT_EQ(printerVars.text("defSpeed"), "5.0");
    // Reverse row 13 saves 1000.
    EXPECT_EQ(printerVars.text("defReverse"), "1000");

    d = open();
    d->speedSlider->setValue(2);
    d->speedSlider->setValue(5); // back where it opened
    d->ditherPop->setCurrentIndex(1);
    press(d->saveBtn);
    // Change is judged against the opening value, not on whether the slider moved, so 5.0
    // survives.
    EXPECT_EQ(printerVars.text("defSpeed"), "5.0");
    EXPECT_EQ(printerVars.text("dithermode"), "1");
    // The earlier save persists: 1000 stays.
    EXPECT_EQ(printerVars.text("defReverse"), "1000");
}

TEST_F(AdvancedDialog, CloseReportsSaveOrCancel)
{
    int result = -1;
    const auto opened = [&result] {
        advancedSettings *d = open();
        result = -1;
        // finished is connected on each open, and result goes back to -1, so a pass where the
        // signal never fires fails.
        QObject::connect(d, &QDialog::finished, d, [&result](int r) { result = r; });
        return d;
    };
    const SettingsRecord before = printerVars;
    advancedSettings *d = opened();
    d->darknessSlider->setValue(12);
    press(d->cancelBtn);
    EXPECT_EQ(result, QDialog::Rejected);
    // Cancel leaves the whole record as it was, including the darkness change.
    EXPECT_TRUE(printerVars == before);

    port.tab = MainWindowPort::kInstallTab;
    // Cancel reports Rejected when opened from the install tab too.
    press(opened()->cancelBtn);
    EXPECT_EQ(result, QDialog::Rejected);

    port.tab = MainWindowPort::kMaintenanceTab;
    d = opened();
    // Escape rejects, closes and deletes the dialog like Cancel.
    QTest::keyClick(d, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(advancedSettings::existing(), nullptr);
    EXPECT_EQ(result, QDialog::Rejected);

    d = opened();
    d->darknessSlider->setValue(12);
    d->activateWindow();
    // The window is activated first so Return reaches the slider; it acts as Save, giving Accepted
    // and writing the darkness 12 as defHeat.
    QTest::keyClick(d->darknessSlider, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(advancedSettings::existing(), nullptr);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(printerVars.text("defHeat"), "12");
}

TEST_F(AdvancedDialog, Screenshots)
{
    const std::pair<const char *, void (*)()> kinds[] = {
        {"advanced-tt-argox", &thermalTransferZ},
        {"advanced-direct-thermal", &directThermal},
        {"advanced-datamax", &datamax},
    };
    for (const auto &[name, make] : kinds) {
        UtilityMod::SetPrintSetDefaults();
        make();
        asReadBack(printerVars);
        // Each record is built on the defaults and read back as text before opening. The grab
        // waits for exposure and must match the dialog's size.
        advancedSettings *d = open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        const QImage shot = TestSupport::saveGrab(d, name);
        EXPECT_EQ(shot.size(), d->size()) << name;
        press(d->cancelBtn);
    }
}

// ---------------------------------------------------------------------------------------------
// On the private cupsd: the Maintenance tab's road from the queue's PPD through the dialog to
// the queue again.

class AdvancedOnCups : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        port.tab = MainWindowPort::kMaintenanceTab;
        addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
        // Installs a queue for a captured USB printer with one label size and the Z thermal
        // record. The defaults are restored after, so the dialog's values must come from the queue
        // through adjust().
        captureUsbPrinter(printerName());
        thermal();
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        ASSERT_TRUE(UtilityMod::Installprinter(1, false)) << messages->texts().join(" | ").toStdString();
        UtilityMod::SetPrintSetDefaults();
    }
    void TearDown() override
    {
        delete advancedSettings::existing();
        InstallFixture::TearDown();
    }

    static void thermal()
    {
        setTexts({{"Language", "Z"}, {"Type", "TT"}, {"minHeat", "0"}, {"maxHeat", "30"}, {"defHeat", "15"},
                  {"defReverse", "1000"}, {"Make", "Argox"}, {"Model", "A-3140Z"}});
    }

    // A queue of each test's own: CTest runs the tests of this fixture side by side on one cupsd.
    static QString printerName()
    {
        // The test's name makes the queue name; spaces are removed for the queue and PPD file
        // names.
        return QStringLiteral("Adv ") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    static QString queue() { return QString(printerName()).remove(u' '); }
    QString queuePPD() const { return TestSupport::cupsDir() + "/conf/ppd/" + queue() + ".ppd"; }

    // What "Adjust Default Settings" does: reload, open the dialog, apply unless cancelled.
    qint32 adjust(std::function<void(advancedSettings *)> answer)
    {
        // Reads the queue's settings into printerVars, then answers the modal dialog through
        // whenModal. Only a result of 0, from Save, rebuilds the PPD and reinstalls on the stored
        // connection.
        EXPECT_EQ(QueueSettingsReader::getprinteroptions(printerName(), "", false), 0);
        whenModal<advancedSettings>(answer);
        const qint32 result = advancedSettings::ShowModal();
        if (result == 0) {
            EXPECT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
            EXPECT_TRUE(UtilityMod::Installprinter(
                UtilityMod::connectionCode(printerVars.text("Connection")), false));
        }
        return result;
    }

    FakeMainWindowPort port;
};

TEST_F(AdvancedOnCups, SaveChangesTheQueuesDefaults)
{
    const QByteArray before = TestSupport::readFile(queuePPD());
    // DefaulttvTemp follows defHeat: 15 from the record, 22 after the slider moves.
    ASSERT_TRUE(before.contains("*DefaulttvTemp: 15")) << before.left(400).toStdString();
    EXPECT_EQ(adjust([](advancedSettings *d) {
                  EXPECT_EQ(d->darknessSlider->value(), 15);
                  EXPECT_EQ(d->revPop->currentIndex(), 13);
                  d->darknessSlider->setValue(22);
                  d->revPop->setCurrentIndex(7);
                  d->saveBtn->click();
              }),
              0);
    const QByteArray after = TestSupport::readFile(queuePPD());
    EXPECT_TRUE(after.contains("*DefaulttvTemp: 22")) << after.left(400).toStdString();
    // The settings also appear in the PPD as key=value pairs; reverse row 7 saves 50.
    EXPECT_TRUE(after.contains("defHeat=22;"));
    EXPECT_TRUE(after.contains("defReverse=50;"));

    ASSERT_EQ(QueueSettingsReader::getprinteroptions(printerName(), "", false), 0);
    // Reading the queue again gives back the saved 22.
    EXPECT_EQ(printerVars.text("defHeat"), "22");
}

TEST_F(AdvancedOnCups, CancelLeavesThePPDAsItWas)
{
    const QByteArray before = TestSupport::readFile(queuePPD());
    const QByteArray ours = TestSupport::readFile(root("/Library/Printers/Tolvane/PPDS/" + queue() + ".PPD"));
    EXPECT_EQ(adjust([](advancedSettings *d) {
                  d->darknessSlider->setValue(3);
                  d->cancelBtn->click();
              }),
              1);
    // Both the queue's PPD in cupsd's conf and the copy under the install root must be
    // byte-identical after Cancel.
    EXPECT_EQ(TestSupport::readFile(queuePPD()), before);
    EXPECT_EQ(TestSupport::readFile(root("/Library/Printers/Tolvane/PPDS/" + queue() + ".PPD")), ours);
}

} // namespace
