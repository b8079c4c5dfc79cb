/*
 * Tests SizeList's editor model without widgets. An Editor holds the listed rows, the preset popup
 * texts and the chosen popup row. Free functions add presets or custom sizes, remove rows and move
 * the default, keeping UtilityMod::sizes, defaultSizes and defaultSizeIndex in step. A preset is
 * one shared object that moves from defaultSizes into sizes, and back to the popup when its row is
 * removed. Custom sizes are checked for name and measures before anything changes, and the last
 * test checks how list cells are painted.
 */
#include "../settings/SettingsFixture.h"

#include "sizes/SizeList.h"

#include <QImage>
#include <QPainter>

namespace {

using SizeList::Editor;

const QString kFirstPreset = QStringLiteral("Label 2 x 1 inches 50.8 x 25.4 mm");
const QString kThirdPreset = QStringLiteral("Label 4 x 6 inches 101.6 x 152.4 mm");

class SizeListRules : public SettingsFixture
{
protected:
    // The wizard's editor as a set-up starts: no sizes, every preset offered.
    static Editor offered()
    {
        // offerPresets fills the popup from defaultSizes and ends it with the custom row.
        Editor e;
        SizeList::offerPresets(e);
        return e;
    }

    // The rows as "name|marker|tag", for one-line comparisons.
    static QStringList rows(const Editor &e)
    {
        QStringList out;
        for (const SizeList::Row &r : e.rows)
            out << r.name() + u'|' + r.cells[SizeList::kMarkerColumn] + u'|' + QString::number(r.tag);
        return out;
    }

    static QStringList names(const QList<LabelSizeRef> &sizes)
    {
        QStringList out;
        for (const LabelSizeRef &s : sizes)
            out << s->Name;
        return out;
    }

    // An editor listing custom sizes with the given names.
    static Editor listing(const QStringList &customNames)
    {
        Editor e = offered();
        for (const QString &name : customNames)
            EXPECT_EQ(SizeList::addCustom(e, name, "50", "25", true), QString());
        return e;
    }
};

TEST_F(SizeListRules, OfferedPresetsEndWithTheCustomRow)
{
    const Editor e = offered();
    // 11 is the 10 presets plus the custom row.
    ASSERT_EQ(e.popup.size(), 11);
    EXPECT_EQ(e.popup.first(), kFirstPreset);
    EXPECT_EQ(e.popup.last(), "Add Other Label Size");
    EXPECT_EQ(e.popup.mid(0, 10), names(UtilityMod::defaultSizes));
    EXPECT_EQ(e.popupRow, 0);
    // The custom row is recognised regardless of letter case.
    EXPECT_TRUE(SizeList::isAddOther("add other label size"));
}

// The first size added is marked, but the index stays -1 ("the first size").
TEST_F(SizeListRules, APresetMovesIntoTheList)
{
    Editor e = offered();
    const LabelSizeRef third = UtilityMod::defaultSizes.at(2);
    // popupRow is set to the row being added, and it returns to 0 after the add.
    e.popupRow = 2;
    ASSERT_TRUE(SizeList::addPreset(e, 2));
    EXPECT_EQ(rows(e), QStringList({kThirdPreset + "|Default|2"}));
    EXPECT_EQ(UtilityMod::sizes, QList<LabelSizeRef>({third})) << "the same object";
    EXPECT_FALSE(UtilityMod::defaultSizes.contains(third));
    EXPECT_FALSE(e.popup.contains(kThirdPreset));
    // The popup shrinks from 11 to 10 as the preset leaves it.
    EXPECT_EQ(e.popup.size(), 10);
    EXPECT_EQ(e.popupRow, 0);
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);

    // A second preset is not marked; its tag is the popup row it came from.
    ASSERT_TRUE(SizeList::addPreset(e, 0));
    // Tag 0 is the popup row the first preset still held after the third preset left.
    EXPECT_EQ(rows(e), QStringList({kThirdPreset + "|Default|2", kFirstPreset + "||0"}));
}

TEST_F(SizeListRules, OnlyAPresetRowAddsAPreset)
{
    Editor e = offered();
    // 10 is the custom row itself, while -1 and 42 lie outside the popup. Each is refused with
    // nothing changed.
    for (const int k : {10, -1, 42}) {
        EXPECT_FALSE(SizeList::addPreset(e, k)) << k;
        EXPECT_TRUE(e.rows.isEmpty()) << k;
        EXPECT_EQ(UtilityMod::defaultSizes.size(), 10) << k;
    }
}

TEST_F(SizeListRules, MakeDefaultMovesTheMarkerAndTheIndex)
{
    Editor e = listing({"A", "B", "C", "D"});
    // The marker moves to the chosen row and leaves the old one, and the index follows.
    ASSERT_EQ(SizeList::makeDefault(e, 2), QString());
    EXPECT_EQ(rows(e), QStringList({"A||-1", "B||-1", "C|Default|-1", "D||-1"}));
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 2);
    ASSERT_EQ(SizeList::makeDefault(e, 3), QString());
    EXPECT_EQ(rows(e), QStringList({"A||-1", "B||-1", "C||-1", "D|Default|-1"}));
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 3);

    // With no row selected, an error text is returned and the index keeps its old value.
    EXPECT_EQ(SizeList::makeDefault(e, -1), "Please select a size in the list to make default.");
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 3);
}

// The index keeps naming the same size, or becomes -1 when that size goes: it never names a
// row that is not there.
TEST_F(SizeListRules, RemovingKeepsTheDefaultOnItsSize)
{
    // The first case, traced: B is default at 1. Removing A shifts B to row 0, so the index
    // becomes 0 and the marker stays with B.
    const struct {
        qint32 index;   // -1: none made default (the first size, marked when added)
        int removed;
        QStringList rowsAfter;
        qint32 indexAfter;
    } cases[] = {
        {1, 0, {"B|Default|-1", "C||-1"}, 0},
        {1, 2, {"A||-1", "B|Default|-1"}, 1},
        {1, 1, {"A||-1", "C||-1"}, -1},
        {2, 2, {"A||-1", "B||-1"}, -1},        // the last row, and the default
        {0, 0, {"B||-1", "C||-1"}, -1},
        {-1, 0, {"B||-1", "C||-1"}, -1},       // the new first size is the default, unmarked
        {-1, 1, {"A|Default|-1", "C||-1"}, -1},
    };
    for (const auto &c : cases) {
        reset();
        Editor e = listing({"A", "B", "C"});
        if (c.index >= 0) {
            ASSERT_EQ(SizeList::makeDefault(e, c.index), QString());
        }
        // remove returns an empty text when it succeeds.
        ASSERT_EQ(SizeList::remove(e, c.removed), QString());
        EXPECT_EQ(rows(e), c.rowsAfter) << c.index << " remove " << c.removed;
        EXPECT_EQ(UtilityMod::defaultSizeIndex, c.indexAfter) << c.index << " remove " << c.removed;
        EXPECT_EQ(names(UtilityMod::sizes).size(), 2);
    }
}

TEST_F(SizeListRules, RemovingTheOnlyRowLeavesNothingToGoOnWith)
{
    Editor e = listing({"A"});
    ASSERT_EQ(SizeList::makeDefault(e, 0), QString());
    // checkNext passes while one row is listed.
    EXPECT_EQ(SizeList::checkNext(e), QString());
    ASSERT_EQ(SizeList::remove(e, 0), QString());
    EXPECT_TRUE(e.rows.isEmpty());
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);
    // Once the list is empty, going on is refused, and removing with no selection reports the
    // missing selection.
    EXPECT_EQ(SizeList::checkNext(e), "You must add at least one size. Click the Add button to do this.");
    EXPECT_EQ(SizeList::remove(e, -1), "Please select a size in the list to remove.");
}

TEST_F(SizeListRules, ARemovedPresetIsOfferedAgainAboveTheCustomRow)
{
    Editor e = offered();
    // Kept to check that the object returned to defaultSizes is the same one that left.
    const LabelSizeRef first = UtilityMod::defaultSizes.first();
    ASSERT_TRUE(SizeList::addPreset(e, 0));
    ASSERT_EQ(SizeList::addCustom(e, "Mine", "2", "1", false), QString());
    // Taken after the preset and a custom size are listed, so the popup holds 9 presets and the
    // custom row.
    const QStringList popupWithout = e.popup;

    ASSERT_EQ(SizeList::remove(e, 0), QString());
    EXPECT_EQ(e.popup.size(), 11);
    // The returned preset goes to the end of the presets, at 9 just above the custom row, not back
    // to its old place 0.
    EXPECT_EQ(e.popup.at(9), kFirstPreset);
    EXPECT_EQ(e.popup.last(), "Add Other Label Size");
    EXPECT_EQ(e.popup.mid(0, 9), popupWithout.mid(0, 9));
    EXPECT_EQ(UtilityMod::defaultSizes.last(), first) << "the same object, last";
    EXPECT_EQ(rows(e), QStringList({"Mine||-1"}));

    // A custom row goes without a trace; the popup stays as it was.
    const QStringList popupBefore = e.popup;
    ASSERT_EQ(SizeList::remove(e, 0), QString());
    EXPECT_EQ(e.popup, popupBefore);
    // Still 10: removing a custom size returns nothing to the presets.
    EXPECT_EQ(UtilityMod::defaultSizes.size(), 10);

    // The preset can be added again from its new place.
    ASSERT_TRUE(SizeList::addPreset(e, 9));
    // Row 9 is where the preset now sits. The list was empty, so the row is marked and tagged 9.
    EXPECT_EQ(rows(e), QStringList({kFirstPreset + "|Default|9"}));
}

// Removing a preset keeps the chosen popup row chosen, the custom row at its new place.
TEST_F(SizeListRules, TheChosenPopupRowStaysChosen)
{
    // After the first preset is added, the popup holds 9 presets with the custom row at 9.
    // Removing that preset inserts it at 9, so a chosen row 3 lies before it and stays, while the
    // custom row moves to 10.
    const struct {
        int chosen;
        int chosenAfter;
    } cases[] = {{3, 3}, {9, 10}};   // a preset; the custom row after nine presets
    for (const auto &c : cases) {
        reset();
        Editor e = offered();
        ASSERT_TRUE(SizeList::addPreset(e, 0));
        e.popupRow = c.chosen;
        const QString chosenText = e.popup.at(c.chosen);
        ASSERT_EQ(SizeList::remove(e, 0), QString());
        EXPECT_EQ(e.popupRow, c.chosenAfter) << c.chosen;
        EXPECT_EQ(e.popup.at(e.popupRow), chosenText) << c.chosen;
    }
}

TEST_F(SizeListRules, ACustomSizeKeepsItsNameAsTyped)
{
    Editor e = offered();
    ASSERT_EQ(SizeList::addCustom(e, "  My Label ", "50", "25", true), QString());
    ASSERT_EQ(UtilityMod::sizes.size(), 1);
    const LabelSize &size = *UtilityMod::sizes.first();
    EXPECT_EQ(size.Name, "  My Label ");
    // At 72 points per inch, 50 mm is 141.7 points, giving 142, and 25 mm is 70.9, giving 71. The
    // name is kept with its spaces.
    EXPECT_EQ(size.InternalName(), "w142h71");
    EXPECT_DOUBLE_EQ(size.WidthMM(), 50);
    EXPECT_DOUBLE_EQ(size.HeightMM(), 25);
    EXPECT_EQ(rows(e), QStringList({"  My Label |Default|-1"}));
    EXPECT_EQ(UtilityMod::defaultSizes.size(), 10) << "the presets stay offered";

    // A name already listed is listed again.
    ASSERT_EQ(SizeList::addCustom(e, "  My Label ", "2", "1", false), QString());
    EXPECT_EQ(rows(e), QStringList({"  My Label |Default|-1", "  My Label ||-1"}));
    // 2 x 1 inches is exactly 144 x 72 points.
    EXPECT_EQ(UtilityMod::sizes.at(1)->InternalName(), "w144h72");
}

// The first empty field is reported, in the order name, width, height; then a measure that is
// no number, not above zero or beyond what a label printer prints (1000 mm). Nothing changes.
TEST_F(SizeListRules, CustomSizesTheListRefuses)
{
    const QString noName = "Please enter a name for this label size";
    const QString noWidth = "Please enter a width for this label size";
    const QString noHeight = "Please enter a height for this label size";
    const QString widthMM = "Please enter a width above 0 and up to 1000 mm for this label size";
    const QString heightMM = "Please enter a height above 0 and up to 1000 mm for this label size";
    // 39.37 in is the 1000 mm limit expressed in inches.
    const QString widthIn = "Please enter a width above 0 and up to 39.37 in for this label size";
    const QString heightIn = "Please enter a height above 0 and up to 39.37 in for this label size";
    // "12abc" is refused even though leadingNumber would read 12: the whole field must be a
    // number. 39.38 in is 1000.25 mm, past the limit.
    const struct {
        const char *name, *width, *height;
        bool mm;
        QString message;
    } cases[] = {
        {"   ", "", "", true, noName},
        {"", "50", "25", true, noName},
        {"A", "", "", true, noWidth},
        {"A", " ", "25", true, noWidth},
        {"A", "50", "  ", true, noHeight},
        {"A", "0", "25", true, widthMM},
        {"A", "-3", "25", true, widthMM},
        {"A", "abc", "25", true, widthMM},
        {"A", "12abc", "25", true, widthMM},
        {"A", "1,5", "25", true, widthMM},        // no decimal comma in this locale
        {"A", "1000.5", "25", true, widthMM},
        {"A", "inf", "25", true, widthMM},
        {"A", "nan", "25", true, widthMM},
        {"A", "50", "0", true, heightMM},
        {"A", "50", "1e6", true, heightMM},
        {"A", "0", "0", false, widthIn},
        {"A", "39.38", "1", false, widthIn},
        {"A", "4", "-6", false, heightIn},
    };
    for (const auto &c : cases) {
        Editor e = offered();
        // A copy taken before the call, to show that the rows did not change.
        const Editor before = e;
        EXPECT_EQ(SizeList::addCustom(e, c.name, c.width, c.height, c.mm), c.message)
            << c.name << " " << c.width << " x " << c.height;
        EXPECT_EQ(e.rows, before.rows);
        EXPECT_TRUE(UtilityMod::sizes.isEmpty());
    }
}

// A pasted name keeps its line breaks: they would add lines of their own to the PPD.
TEST_F(SizeListRules, NamesThePPDCannotCarryAreRefused)
{
    // U+2028 is a line separator, and it counts as a control character here. The two words are
    // refused in any letter case, as "*quasiset9" shows.
    const struct {
        QString name;
        const char *what;
    } cases[] = {
        {"Label\r*cupsFilter2: \"application/pdf application/vnd.cups-raw 0 -\"", "a line break"},
        {"Label\nmore", "a line break"},
        {"Tab\there", "a control character"},
        {QString("Bell") + QChar(7), "a control character"},
        {QString("Sep") + QChar(0x2028), "a control character"},
        {"4\" x 6\"", "a double quote"},
        {"Label: big", "a colon"},
        {"Shelf DefaultPageSize w1h1", "\"DefaultPageSize\""},
        {"x *quasiset9 y", "\"*QuasiSet\""},
    };
    for (const auto &c : cases) {
        Editor e = offered();
        EXPECT_EQ(SizeList::addCustom(e, c.name, "50", "25", true),
                  QString("Please enter a name without %1 for this label size").arg(c.what))
            << c.name.toStdString();
        EXPECT_TRUE(UtilityMod::sizes.isEmpty());
    }
    Editor e = offered();
    // The parenthesised keyword in the name is accepted as well.
    EXPECT_EQ(SizeList::addCustom(e, "Half 1/2 x 1/4 (tolExtrac)", "50", "25", true), QString())
        << "\"/\" stays allowed, as the presets use it";
}

TEST_F(SizeListRules, CustomMeasuresUpToTheLimitAreTaken)
{
    // " 39.37 " is trimmed and gives 39.37 * 25.4 = 999.998 mm, just under the limit. "+4" reads
    // as 4 in, which is 101.6 mm. With isComma at 1, both a comma and a point are read.
    const struct {
        const char *width, *height;
        bool mm;
        qint32 isComma;
        double widthMM, heightMM;
    } cases[] = {
        {"1000", "0.1", true, 0, 1000, 0.1},
        {" 39.37 ", "1.5", false, 0, 39.37 * 25.4, 38.1},
        {"50,8", "25,4", true, 1, 50.8, 25.4},    // the user's decimal comma
        {"50.8", "1", true, 1, 50.8, 1},          // a point is read as well
        {"+4", "6.25", false, 0, 101.6, 158.75},
    };
    for (const auto &c : cases) {
        reset();
        App::instance()->isComma = c.isComma;
        Editor e = offered();
        ASSERT_EQ(SizeList::addCustom(e, "Label", c.width, c.height, c.mm), QString()) << c.width;
        EXPECT_NEAR(UtilityMod::sizes.first()->WidthMM(), c.widthMM, 1e-9) << c.width;
        EXPECT_NEAR(UtilityMod::sizes.first()->HeightMM(), c.heightMM, 1e-9) << c.height;
    }
}

TEST_F(SizeListRules, TheInchLimitReadsInTheUsersDecimalForm)
{
    App::instance()->isComma = 1;
    Editor e = offered();
    // The limit in the message is written with the user's decimal comma.
    EXPECT_EQ(SizeList::addCustom(e, "A", "40", "1", false),
              "Please enter a width above 0 and up to 39,37 in for this label size");
}

// A queue's sizes: presets are recognised by name, letter case ignored, and leave the popup.
TEST_F(SizeListRules, LoadedSizesLeaveTheirPresetsOut)
{
    addSize("label 4 X 6 inches 101.6 x 152.4 MM", 101.6, 152.4, true);
    addSize("Custom 40 x 20", 40, 20, true);
    addSize(kFirstPreset, 50.8, 25.4, true);
    const QList<LabelSizeRef> loaded = UtilityMod::sizes;
    // Index 1 names the custom size, the second one added.
    UtilityMod::defaultSizeIndex = 1;

    Editor e;
    SizeList::loadSizes(e);
    // The two presets are matched by name ignoring case, keep their loaded spelling and are tagged
    // 1. The custom size is tagged -1 and carries the marker.
    EXPECT_EQ(rows(e), QStringList({"label 4 X 6 inches 101.6 x 152.4 MM||1", "Custom 40 x 20|Default|-1",
                                    kFirstPreset + "||1"}));
    // Loading leaves the list of sizes itself unchanged.
    EXPECT_EQ(UtilityMod::sizes, loaded);
    // 10 presets minus the 2 already loaded.
    EXPECT_EQ(UtilityMod::defaultSizes.size(), 8);
    EXPECT_FALSE(e.popup.contains(kFirstPreset));
    EXPECT_FALSE(e.popup.contains(kThirdPreset));
    EXPECT_EQ(e.popup.mid(0, 8), names(UtilityMod::defaultSizes));
    EXPECT_EQ(e.popup.last(), "Add Other Label Size");
    EXPECT_EQ(e.popupRow, 0);

    // Removing the custom size offers nothing new; removing a loaded preset offers it again.
    ASSERT_EQ(SizeList::remove(e, 1), QString());
    // Still 8 presets plus the custom row: removing a custom size offers nothing.
    EXPECT_EQ(e.popup.size(), 9);
    ASSERT_EQ(SizeList::remove(e, 0), QString());
    // The preset returns with its loaded spelling at 8, just above the custom row. The index is
    // already -1, because the row it named was removed first.
    EXPECT_EQ(e.popup.at(8), "label 4 X 6 inches 101.6 x 152.4 MM");
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);
}

TEST_F(SizeListRules, LoadedSizesMarkOnlyARowTheIndexNames)
{
    UtilityMod::SetDefaultLabelSizes();
    const QList<LabelSizeRef> presets = UtilityMod::defaultSizes;
    // Each preset is loaded under an upper-case name, and every one is still matched.
    for (const LabelSizeRef &p : presets)
        addSize(p->Name.toUpper(), p->WidthInches(), p->HeightInches());
    // 10 is past the last row, 9, so no row is marked.
    UtilityMod::defaultSizeIndex = 10;

    Editor e;
    SizeList::loadSizes(e);
    ASSERT_EQ(e.rows.size(), 10);
    for (const SizeList::Row &r : e.rows) {
        EXPECT_EQ(r.cells[SizeList::kMarkerColumn], QString()) << qPrintable(r.name());
        EXPECT_EQ(r.tag, SizeList::kLoadedPresetTag) << qPrintable(r.name());
    }
    EXPECT_TRUE(UtilityMod::defaultSizes.isEmpty());
    EXPECT_EQ(e.popup, QStringList({"Add Other Label Size"}));
    // popupRow points at the custom row, which addPreset refuses.
    EXPECT_FALSE(SizeList::addPreset(e, e.popupRow));
}

TEST_F(SizeListRules, EvenRowsAreShadedAndTheMarkerColumnHasAGroove)
{
    const QSize cell(40, 18);
    const struct {
        int row, column;
        // Even rows are filled with grey 250 and odd rows stay white. Column 3 adds a darker line
        // at x 0 and, on a shaded row, 252 at x 1.
        QRgb middle, edge0, edge1;
    } cases[] = {
        {0, 0, qRgb(250, 250, 250), qRgb(250, 250, 250), qRgb(250, 250, 250)},
        {1, 0, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {2, 3, qRgb(250, 250, 250), qRgb(225, 225, 225), qRgb(252, 252, 252)},
        {3, 3, qRgb(255, 255, 255), qRgb(230, 230, 230), qRgb(255, 255, 255)},
    };
    for (const auto &c : cases) {
        QImage image(cell, QImage::Format_RGB32);
        // Filled white first, so any pixel the call leaves unpainted reads as white.
        image.fill(Qt::white);
        {
            // The painter lives in its own scope, so painting ends before the pixels are read.
            QPainter g(&image);
            SizeList::paintCellBackground(g, c.row, c.column, cell);
        }
        // Allows 2 per channel for blending at the edges.
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
                   && std::abs(qBlue(a) - qBlue(b)) <= 2;
        };
        EXPECT_TRUE(near(image.pixel(20, 9), c.middle)) << c.row << "," << c.column;
        EXPECT_TRUE(near(image.pixel(0, 0), c.edge0)) << c.row << "," << c.column << " x 0";
        EXPECT_TRUE(near(image.pixel(0, 17), c.edge0)) << c.row << "," << c.column << " x 0 bottom";
        EXPECT_TRUE(near(image.pixel(1, 9), c.edge1)) << c.row << "," << c.column << " x 1";
    }
}

} // namespace
