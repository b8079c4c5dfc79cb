#pragma once

#include "settings/LabelSize.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;
class QSize;

// The rules of a label-size list and its preset popup, shared by the wizard's sizes page and
// the size editor sheet. Both windows edit the same shared state: list row i stands for
// UtilityMod::sizes element i, popup row k for UtilityMod::defaultSizes element k, and the
// popup ends with the row "Add Other Label Size". A preset is either offered or listed, never
// both; it moves between the two lists as the same object.
//
// The windows read their controls into an `Editor`, apply a rule and write the controls back.
namespace SizeList {

// The row tag of a size the user typed (or a loaded size no preset is named after).
inline constexpr qint32 kCustomTag = -1;
// The row tag of a loaded size named after a preset.
inline constexpr qint32 kLoadedPresetTag = 1;
// Column of the "Default" marker.
inline constexpr int kMarkerColumn = 3;
// The largest width or height a custom size may have.
inline constexpr double kMaxMM = LabelSize::kMaxMM;

QString addOtherRow();       // "Add Other Label Size"
QString defaultMarker();     // "Default"

struct Row {
    std::array<QString, 4> cells;   // the name, two empty columns, the default marker
    qint32 tag = kCustomTag;

    const QString &name() const { return cells[0]; }
    bool operator==(const Row &) const = default;
};

// What one size editor shows: its list rows, its popup rows and the popup's chosen row.
struct Editor {
    QList<Row> rows;
    QStringList popup;
    int popupRow = -1;
};

// True for the popup's last row (letter case ignored).
bool isAddOther(const QString &popupText);

// Rebuilds the presets and offers them all, the first row chosen (the wizard page's popup).
void offerPresets(Editor &e);

// Fills a size editor for the sizes already in UtilityMod::sizes: a row per size, the marker on
// the row UtilityMod::defaultSizeIndex names; the presets rebuilt less those named like a listed
// size (letter case ignored), whose rows get kLoadedPresetTag; the first popup row chosen.
void loadSizes(Editor &e);

// Lists the preset of popup row k, tagged k. False, and nothing changes, when row k is no
// preset. The first popup row is chosen afterwards.
bool addPreset(Editor &e, int k);

// Lists a custom size from the typed name (kept as typed), width and height. Returns the
// message to show when the texts are refused (nothing changes then), else an empty text. A
// name the PPD cannot carry (LabelSize::nameFlaw) is refused.
QString addCustom(Editor &e, const QString &name, const QString &width, const QString &height, bool mm);

// Puts the marker on row `selected` alone and makes its size the default. Returns the message
// to show when no row is selected (-1).
QString makeDefault(Editor &e, int selected);

// Removes row `selected` and its size; a preset goes back to the end of the offered presets,
// just above "Add Other Label Size". The default index keeps naming the same size, or becomes
// -1 (the first size) when its own row goes. Returns the message to show when no row is
// selected (-1). The popup keeps its chosen row.
QString remove(Editor &e, int selected);

// The wizard's Next: the message to show when the list is empty, else an empty text.
QString checkNext(const Editor &e);

// A width or height typed in the user's decimal format (a decimal comma where the user's
// locale has one; a point is read as well); 0 when the text is no number.
double measure(const QString &text);

// Paints the background of one list cell: even rows shaded, a faint groove at the left edge of
// the marker column.
void paintCellBackground(QPainter &g, int row, int column, const QSize &cell);

} // namespace SizeList
