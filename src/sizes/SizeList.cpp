/*
 * Applies the size-list rules to an Editor snapshot and to the shared UtilityMod lists in the same
 * step. Each add or remove changes the Editor's rows or popup together with the matching
 * UtilityMod::sizes or defaultSizes entry, so list row i and popup row k keep naming element i and
 * k. Presets move between defaultSizes and sizes as the same shared pointer. The checked
 * operations return an empty text on success, or the message to show with nothing changed.
 */
#include "sizes/SizeList.h"

#include "settings/AppState.h"
#include "settings/DecimalText.h"
#include "settings/HelperMod.h"

#include <QLocale>
#include <QPainter>
#include <QSize>

namespace SizeList {

namespace {

// Only the name cell is filled; columns 1 and 2 stay empty, and the marker column is set by the
// caller or by markIfOnly.
Row rowFor(const LabelSize &size, qint32 tag)
{
    return {{size.Name, QString(), QString(), QString()}, tag};
}

// The new row is the list's only row: the first size added is the default.
void markIfOnly(Editor &e)
{
    if (e.rows.size() == 1)
        e.rows.first().cells[kMarkerColumn] = defaultMarker();
}

bool namedLikeAny(const QString &name, const QList<LabelSizeRef> &sizes)
{
    for (const LabelSizeRef &s : sizes)
        if (s->Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A width or height in millimetres that a label printer can print.
bool printable(double value, bool mm)
{
    // Inches are converted first, so one millimetre limit serves both units; zero, negative or
    // unreadable texts (which measure turns into 0) fail the above-zero test.
    const double inMM = mm ? value : HelperMod::InchesToMM(value);
    return inMM > 0 && inMM <= kMaxMM;
}

QString rangeMessage(const char *dimension, bool mm)
{
    // In inches the limit is kMaxMM divided by kMMPerInch to two decimals, passed through
    // iscommafunc so it shows in the user's decimal format.
    const QString limit = mm ? QStringLiteral("1000 mm")
                             : MainMod::iscommafunc(QString::number(kMaxMM / HelperMod::kMMPerInch, 'f', 2))
                                   + QStringLiteral(" in");
    return QStringLiteral("Please enter a %1 above 0 and up to %2 for this label size")
        .arg(QLatin1String(dimension), limit);
}

// The popup's rows for the presets on offer.
QStringList popupRows()
{
    QStringList rows;
    // The order follows defaultSizes, so popup row k is preset k, and the add-other row always
    // comes last.
    for (const LabelSizeRef &s : UtilityMod::defaultSizes)
        rows << s->Name;
    rows << addOtherRow();
    return rows;
}

} // namespace

QString addOtherRow()
{
    return QStringLiteral("Add Other Label Size");
}

QString defaultMarker()
{
    return QStringLiteral("Default");
}

bool isAddOther(const QString &popupText)
{
    return popupText.compare(addOtherRow(), Qt::CaseInsensitive) == 0;
}

void offerPresets(Editor &e)
{
    // Rebuilds defaultSizes before reading it, so presets taken out earlier by loadSizes or
    // addPreset are offered again.
    UtilityMod::SetDefaultLabelSizes();
    e.popup = popupRows();
    e.popupRow = 0;
}

void loadSizes(Editor &e)
{
    UtilityMod::SetDefaultLabelSizes();
    e.rows.clear();
    // Row index equals size index, so the marker lands on the default's row; an index of -1 marks
    // no row.
    for (qsizetype i = 0; i < UtilityMod::sizes.size(); ++i) {
        const LabelSize &size = *UtilityMod::sizes.at(i);
        Row row = rowFor(size, namedLikeAny(size.Name, UtilityMod::defaultSizes) ? kLoadedPresetTag : kCustomTag);
        if (i == UtilityMod::defaultSizeIndex)
            row.cells[kMarkerColumn] = defaultMarker();
        e.rows << row;
    }
    // Presets that are already listed are dropped from the offer only after the rows are built, so
    // each preset sits in one list; the popup is then derived from what remains.
    UtilityMod::defaultSizes.removeIf(
        [](const LabelSizeRef &preset) { return namedLikeAny(preset->Name, UtilityMod::sizes); });
    e.popup = popupRows();
    e.popupRow = 0;
}

bool addPreset(Editor &e, int k)
{
    if (k < 0 || k >= UtilityMod::defaultSizes.size())
        return false;
    // takeAt stops offering the preset, and the same pointer is appended to sizes. The tag k is
    // never kCustomTag, so remove will offer the preset back.
    const LabelSizeRef preset = UtilityMod::defaultSizes.takeAt(k);
    e.rows << rowFor(*preset, k);
    UtilityMod::sizes.append(preset);
    markIfOnly(e);
    // This guard keeps a popup shorter than defaultSizes from being indexed out of range.
    if (k < e.popup.size())
        e.popup.removeAt(k);
    e.popupRow = 0;
    return true;
}

QString addCustom(Editor &e, const QString &name, const QString &width, const QString &height, bool mm)
{
    // The checks run in this order (name, name flaw, width text, height text, then the values), so
    // only the first problem is reported.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter a name for this label size");
    if (const QString flaw = LabelSize::nameFlaw(name); !flaw.isEmpty())
        return QStringLiteral("Please enter a name without %1 for this label size").arg(flaw);
    if (width.trimmed().isEmpty())
        return QStringLiteral("Please enter a width for this label size");
    if (height.trimmed().isEmpty())
        return QStringLiteral("Please enter a height for this label size");
    // A text that is no number reads as 0, so it is refused as out of range rather than as
    // missing.
    const double w = measure(width);
    if (!printable(w, mm))
        return rangeMessage("width", mm);
    const double h = measure(height);
    if (!printable(h, mm))
        return rangeMessage("height", mm);

    const auto size = std::make_shared<LabelSize>(name, w, h, mm);
    e.rows << rowFor(*size, kCustomTag);
    UtilityMod::sizes.append(size);
    markIfOnly(e);
    e.popupRow = 0;
    return QString();
}

QString makeDefault(Editor &e, int selected)
{
    if (selected < 0 || selected >= e.rows.size())
        return QStringLiteral("Please select a size in the list to make default.");
    // Every marker is cleared first, so exactly one row carries it afterwards.
    for (Row &row : e.rows)
        row.cells[kMarkerColumn].clear();
    e.rows[selected].cells[kMarkerColumn] = defaultMarker();
    UtilityMod::defaultSizeIndex = selected;
    return QString();
}

QString remove(Editor &e, int selected)
{
    // Also bounded by sizes.size(), since the row and the size at this index are removed together.
    if (selected < 0 || selected >= e.rows.size() || selected >= UtilityMod::sizes.size())
        return QStringLiteral("Please select a size in the list to remove.");

    // Both kinds of preset tag (a popup row k, or kLoadedPresetTag) send the size back to the
    // offer; a custom size is simply dropped.
    if (e.rows.at(selected).tag != kCustomTag) {
        // Offered again as the last preset, above the popup's last row.
        const bool lastChosen = !e.popup.isEmpty() && e.popupRow == e.popup.size() - 1;
        if (!e.popup.isEmpty())
            e.popup.removeLast();
        const LabelSizeRef preset = UtilityMod::sizes.at(selected);
        UtilityMod::defaultSizes.append(preset);
        e.popup << preset->Name << addOtherRow();
        if (lastChosen)
            e.popupRow = e.popup.size() - 1;
    }
    // This runs only after the preset pointer has been read from sizes above. For the index
    // adjustment that follows: with default 3, removing row 1 gives 2 (the same size), and
    // removing row 3 gives -1.
    UtilityMod::sizes.removeAt(selected);
    e.rows.removeAt(selected);

    // The index names the same size as before, or -1 when that size has gone.
    if (UtilityMod::defaultSizeIndex > selected)
        --UtilityMod::defaultSizeIndex;
    else if (UtilityMod::defaultSizeIndex == selected)
        UtilityMod::defaultSizeIndex = -1;
    return QString();
}

QString checkNext(const Editor &e)
{
    if (e.rows.isEmpty())
        return QStringLiteral("You must add at least one size. Click the Add button to do this.");
    return QString();
}

double measure(const QString &text)
{
    QString t = text.trimmed();
    // With isComma equal to 1, a comma becomes the decimal point; a point is read either way, so
    // "2,5" and "2.5" both give 2.5.
    if (AppState::instance()->isComma == 1)
        t.replace(u',', u'.');
    // The C locale rejects group separators, so "1,000" without the comma setting fails and yields
    // 0, not 1000.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    return ok ? v : 0.0;
}

void paintCellBackground(QPainter &g, int row, int column, const QSize &cell)
{
    // Rows 0, 2, 4 and so on get the light shade; odd rows keep the list's own background.
    if (row % 2 == 0)
        g.fillRect(QRect(QPoint(0, 0), cell), QColor(250, 250, 250));
    if (column == kMarkerColumn) {
        // save and restore keep the pen and the disabled antialiasing from reaching the list's
        // later drawing of the cell; without antialiasing the one-pixel lines fall on whole
        // pixels.
        g.save();
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(QPen(QColor(0, 0, 0, 26), 1));       // black, 90 % transparent
        g.drawLine(0, 0, 0, cell.height());
        g.setPen(QPen(QColor(255, 255, 255, 102), 1)); // white, 60 % transparent
        g.drawLine(1, 0, 1, cell.height());
        g.restore();
    }
}

} // namespace SizeList
