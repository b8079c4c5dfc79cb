#pragma once

#include "settings/SettingsRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The rules of the advanced settings dialog as plain data: which rows show and where, the
// sliders' ranges from the model's limits, the cutter count, the print reverse table, the
// peel and rewind choice, the printer offsets, and the 19 keys Save writes.
namespace AdvancedSettings {

// The rows, top to bottom.
enum Row {
    PrintMethod,
    Darkness,
    PrintSpeed,
    EdgeSensing,
    LabelGap,
    BarOffset,
    Cutter,
    PeelRewind,
    PrintReverse,
    Orientation,
    Dithering,
    DarkThreshold,
    OutOfPaper,
    UsePrinterSettings,
    Offsets,
    RowCount
};

inline constexpr int kFirstRowTop = 65;
inline constexpr int kRowStep = 40;
inline constexpr int kButtonsAboveBottom = 33;

struct RowLayout {
    std::array<int, RowCount> tops{}; // main control's top; -1 for a hidden row (left where it is)
    int height = 0;                   // the window's height
    int buttonsTop = 0;               // Save and Cancel
};

// Stacks the visible rows from y 65 in steps of 40; the window is 40 taller than the next y.
RowLayout layoutRows(const std::array<bool, RowCount> &visible);

// A slider row from its minimum, maximum and value keys. A maximum below the minimum is
// raised to it and a value outside the range is brought into it (`clamped`).
struct SliderRange {
    int minimum = 0;
    int maximum = 0;
    int ticks = 0;      // maximum - minimum
    int value = 0;
    bool clamped = false;
};
SliderRange sliderRange(const QString &minText, const QString &maxText, const QString &valueText);

// The step between a slider's tick marks: 1, or more where one mark per value would put
// more marks on the slider than it is `pixels` wide.
int tickInterval(const SliderRange &range, int pixels);

// A setting's text as a whole number, as the settings record reads it (0 when none).
int wholeNumber(const QString &text);

// --- Cutter -----------------------------------------------------------------------------
inline const QString kCutterOff = QStringLiteral("Off");
inline const QString kCutterEndOfJob = QStringLiteral("End Of Job");

// A count typed by the user: the text is neither "Off" nor "End Of Job" (letter case ignored).
bool isCustomCut(const QString &text);
// The text after the up arrow: the count plus one ("Off" counts as 0).
QString cutterUp(const QString &text);
// The text after the down arrow: the count minus one, or none ("Off") at 1 and below.
std::optional<QString> cutterDown(const QString &text);
// defCutter for the cutter box's text: "0" Off, "999" End Of Job, else the typed count.
QString cutterValue(const QString &text);

// --- Print reverse ------------------------------------------------------------------------
// The reverse popup's items: 14 for the language "Z" (letter case ignored), else 2.
QStringList reverseItems(const QString &language);
// The row defReverse selects, within the language's items.
int reverseRow(const QString &language, const QString &defReverse);
// defReverse for a row: the inverse of reverseRow.
QString reverseValue(const QString &language, int row);

// --- Peeler and rewinder ------------------------------------------------------------------
inline const QString kTear = QStringLiteral("Tear");
inline const QString kPeeler = QStringLiteral("Peeler");
inline const QString kRewinder = QStringLiteral("Rewinder");

// The segments the fitted peeler and rewinder offer: "Tear", then "Peeler", then "Rewinder".
QStringList segmentCaptions(bool peeler, bool rewinder);
// defPeelRew of a segment: "0" Tear, "1" Peeler, "2" Rewinder.
QString peelRewValue(const QString &caption);
// The segment a stored defPeelRew names ("Tear" for anything else).
QString peelRewCaption(const QString &defPeelRew);

// --- Printer offsets ------------------------------------------------------------------------
// printOff holds "top,left" in hundredths of a millimetre, either possibly negative.
struct OffsetFields {
    QString top;
    QString left;
};
// The fields' texts in millimetres with a decimal point; 0 shows as an empty field.
OffsetFields offsetFields(const QString &printOff);
// printOff from the fields: each read in millimetres (a decimal point or comma; empty or not
// a number is 0), in whole hundredths, joined by ",".
QString printOffText(const QString &topField, const QString &leftField);

// --- The dialog as data ---------------------------------------------------------------------
// What the controls hold, as the filler leaves them and Save reads them.
struct Values {
    bool printMethodShown = false;
    int printMethod = 0;                   // 0 Direct Thermal, 1 Thermal Transfer
    QString heatLabel;                     // darknessLbl
    int speed = 0;                         // speedSlider
    int edge = 0;                          // edgePop row
    QString gapLabel;                      // gapLbl ("3 mm")
    QString barOffLabel;                   // barOffLbl
    bool cutter = false;                   // cutterCheck
    QString cutterText = kCutterOff;       // cutterCombo's text
    bool peeler = false;
    bool rewinder = false;
    QString peelRew = kTear;               // the chosen segment's caption
    int reverse = 0;                       // revPop row
    bool orientShown = false;
    int orientRow = 0;                     // oriPop row
    bool orientChanged = false;            // the user chose an orientation
    int dither = 0;
    int darkThreshold = 0;
    bool outOfPaper = false;
    bool usePrinterSettings = false;
    bool offsetsShown = false;
    QString offTop;
    QString offLeft;
};

// Everything the filler sets: the controls' values plus the slider rows.
struct Fill {
    Values values;
    SliderRange darkness, speed, gap, barOff;
    QString speedLabel;
    QString language;
};

// The value label of a slider row: the key's own text, or the slider's value when that had
// to be brought into range; `suffix` follows it (" mm", "\"/s").
QString sliderLabel(const QString &keyText, const SliderRange &range, const QString &suffix);

// Reads the record as the dialog opens (adds dithermode 0 when the record lacks it).
Fill fill(SettingsRecord &r);

// The keys Save writes for what the controls hold, in order (`language` is the record's
// Language). orient and extracRot only when the user chose an orientation; a hidden
// orientation row gives orient "-1".
SettingsRecord savedKeys(const Values &v, const QString &language);

// Save: writes each key whose value in savedKeys differs between what the controls hold
// now and what they held when the dialog opened, so a row left alone keeps its stored text.
void save(const Values &now, const Values &opened, SettingsRecord &r);

} // namespace AdvancedSettings
