/*
 * Tests how the grid widget derives its row and column capacity, column count, column widths and
 * overflow from its size, its cell size and the direction it grows in. It also checks when the
 * scroll bar visibility signal is raised, and how painting, clicks, selection and hover map onto
 * cells. RecordingGrid sets the item count in reply to the Open signal. It logs selection and
 * click signals in the order raised and records which cell indexes were painted.
 */
#include "widgets/GridDisplayListbox.h"

#include "Artifacts.h"
#include "QtPrint.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// One row of expected results: maxima, counts, the number of entries in the width list, and
// whether the items overflow the visible area.
struct Layout {
    const char *name;
    QSize size;
    QSize cell;
    bool vertical;
    int items;
    int maxRows, maxColumns, columns, rows, widthEntries;
    bool overflow;
};

TEST(GridDisplayListbox, RowsColumnsWidthsAndOverflowFollowTheGridsGrowingDirection)
{
    // For the tab bar, four 240-wide cells need 960 pixels in a 736-wide widget. The table
    // therefore expects a maximum of 4 columns and counts 4 items as overflow, while 3 items fit.
    const std::vector<Layout> cases = {
        {"tab bar, 5 items", {736, 40}, {240, 40}, false, 5, 1, 4, 5, 2, 6, true},
        {"tab bar, 3 items", {736, 40}, {240, 40}, false, 3, 1, 4, 3, 2, 4, false},
        {"tab bar, 4 items fill it", {736, 40}, {240, 40}, false, 4, 1, 4, 4, 2, 5, true},
        {"no items", {736, 40}, {240, 40}, false, 0, 1, 4, 0, 0, 1, false},
        {"downwards, 7 items", {300, 100}, {100, 40}, true, 7, 3, 3, 3, 3, 4, true},
        {"downwards, 6 items", {300, 100}, {100, 40}, true, 6, 3, 3, 3, 2, 4, false},
        {"two rows to the right", {480, 80}, {240, 40}, false, 3, 2, 2, 2, 3, 3, true},
    };
    for (const Layout &c : cases) {
        GridDisplayListbox grid;
        grid.resize(c.size);
        grid.CellWidth = c.cell.width();
        grid.CellHeight = c.cell.height();
        grid.DefaultRowHeight = c.cell.height();
        grid.setScrollBarVertical(c.vertical);
        // The spy is attached before the first setItemCount, so the change that call makes is
        // counted.
        QSignalSpy visibility(&grid, &GridDisplayListbox::ScrollbarVisibilityChanged);
        grid.setItemCount(c.items);

        EXPECT_EQ(grid.maxRowCount, c.maxRows) << c.name;
        EXPECT_EQ(grid.maxColumnCount, c.maxColumns) << c.name;
        EXPECT_EQ(grid.ColumnCount(), c.columns) << c.name;
        EXPECT_EQ(grid.RowCount(), c.rows) << c.name;
        const QStringList widths = grid.ColumnWidths().split(',');
        EXPECT_EQ(widths.size(), c.widthEntries) << c.name;
        // Every entry must equal the cell width, not only their number.
        EXPECT_EQ(widths.count(QString::number(c.cell.width())), c.widthEntries) << c.name;
        EXPECT_EQ(grid.scrollbarVisible, c.overflow) << c.name;
        // Raised only when the visibility changes (it starts hidden).
        EXPECT_EQ(visibility.count(), c.overflow ? 1 : 0) << c.name;
        // Setting the same count again must leave the spy count where the first call put it.
        grid.setItemCount(c.items);
        EXPECT_EQ(visibility.count(), c.overflow ? 1 : 0) << c.name;
    }
}

// Three items still give four entries, one more than the columns, as the first table also expects
// for the tab bar.
TEST(GridDisplayListbox, TheTabBarsColumnWidthsReadAsTheListBoxHasThem)
{
    GridDisplayListbox grid;
    grid.resize(736, 40);
    grid.CellWidth = 240;
    grid.CellHeight = 40;
    grid.setItemCount(3);
    EXPECT_EQ(grid.ColumnWidths(), "240,240,240,240");
}

TEST(GridDisplayListbox, OverflowTurnsBackOffWhenItemsGo)
{
    GridDisplayListbox grid;
    grid.resize(736, 40);
    grid.CellWidth = 240;
    grid.CellHeight = 40;
    QSignalSpy visibility(&grid, &GridDisplayListbox::ScrollbarVisibilityChanged);
    grid.setItemCount(5);
    // Growing to 5 raises true once, and shrinking to 2 raises false once.
    grid.setItemCount(2);
    ASSERT_EQ(visibility.count(), 2);
    EXPECT_TRUE(visibility.at(0).at(0).toBool());
    EXPECT_FALSE(visibility.at(1).at(0).toBool());
}

// Covers zero cell sizes, a zero-size widget, and a 100x10 widget with 240x40 cells where no whole
// cell fits.
TEST(GridDisplayListbox, ZeroSizesDoNotFail)
{
    for (bool vertical : {false, true}) {
        for (QSize size : {QSize(0, 0), QSize(736, 40), QSize(100, 10)}) {
            GridDisplayListbox grid;
            grid.resize(size);
            grid.setScrollBarVertical(vertical);
            // Only the 100-wide size gets real cell dimensions; the others keep zero.
            grid.CellWidth = size.width() == 100 ? 240 : 0;
            grid.CellHeight = size.width() == 100 ? 40 : 0;
            grid.setItemCount(5);
            grid.show();
            grid.Resize();
            grid.grab();
            // A zero-size viewport has no point to click.
            if (size.width() > 0)
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            // Indexes below zero and past the five items.
            grid.RefreshCell(-1);
            grid.RefreshCell(99);
            // No whole cell fits: no columns of cells.
            EXPECT_EQ(grid.ColumnCount(), 0) << vertical << " " << size.width() << "x" << size.height();
        }
    }
}

// A shown grid that records, in order, what it raises.
struct RecordingGrid {
    // The Open connection is made before show, so the item count is applied when the grid opens.
    explicit RecordingGrid(QSize size, int items, bool requiresSelection = true)
    {
        grid.resize(size);
        grid.CellWidth = 240;
        grid.CellHeight = 40;
        grid.RequiresSelection = requiresSelection;
        grid.BackgroundColour = QColor(0x2D, 0x31, 0x36);
        QObject::connect(&grid, &GridDisplayListbox::Open, [this, items] { grid.setItemCount(items); });
        QObject::connect(&grid, &GridDisplayListbox::SelectionChanged,
                         [this](int i) { events << QStringLiteral("SelectionChanged %1").arg(i); });
        QObject::connect(&grid, &GridDisplayListbox::CellClick,
                         [this](int i, int, int) { events << QStringLiteral("CellClick %1").arg(i); });
        QObject::connect(&grid, &GridDisplayListbox::CellPaint, [this](QPainter *g, int i, const QSize &size) {
            painted.insert(i);
            g->setPen(Qt::white);
            g->drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("Tab %1").arg(i));
            // The selected cell gets a 3-pixel bar along its bottom edge.
            if (i == grid.selectedCell())
                g->fillRect(0, size.height() - 3, size.width(), 3, QColor(0x32, 0x7B, 0xBC));
        });
        grid.show();
    }
    void click(int row, int column)
    {
        // For 240x40 cells this hits inside cell (row, column), for example (0, 1) at (340, 20).
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(column * 240 + 100, row * 40 + 20));
    }
    GridDisplayListbox grid;
    QStringList events;
    std::set<int> painted;
};

TEST(GridDisplayListbox, OpenSetsTheRowHeightAndLaysTheGridOut)
{
    RecordingGrid r({736, 40}, 3);
    // Only CellHeight is set by RecordingGrid, so a row height of 40 comes from the grid opening.
    EXPECT_EQ(r.grid.DefaultRowHeight, 40);
    EXPECT_EQ(r.grid.ColumnCount(), 3);
    const QImage shot = TestSupport::saveGrab(&r.grid, "GridDisplayListbox-tabbar");
    EXPECT_EQ(r.painted, (std::set<int>{0, 1, 2}));
    // x = 730 lies past the three 240-wide cells, which end at 720, so only the background shows
    // there.
    EXPECT_EQ(shot.pixelColor(730, 5), QColor(0x2D, 0x31, 0x36)) << "the area beyond the cells";
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0x2D, 0x31, 0x36));
}

TEST(GridDisplayListbox, ClickingTheSelectedCellRaisesSelectionChangedThenCellClick)
{
    RecordingGrid r({736, 40}, 3);
    r.click(0, 1);
    r.click(0, 1);
    // The second click on the already selected cell still raises SelectionChanged before
    // CellClick.
    EXPECT_EQ(r.events, QStringList({"SelectionChanged 1", "CellClick 1", "SelectionChanged 1", "CellClick 1"}));
    EXPECT_EQ(r.grid.selectedCell(), 1);
}

TEST(GridDisplayListbox, AnEmptyCellKeepsOnlyARequiredSelection)
{
    struct Case {
        bool requiresSelection;
        QStringList events;
        int selected;
    };
    const std::vector<Case> cases = {
        {true, {"CellClick 2"}, 2},
        {false, {"SelectionChanged -1", "CellClick -1"}, -1},
    };
    for (const Case &c : cases) {
        // Two rows of two: cell 3 lies past the three items.
        RecordingGrid r({480, 80}, 3, c.requiresSelection);
        // Cells 0 and 1 fill row 0, and 2 and 3 fill row 1, so this selects cell 2.
        r.click(1, 0);
        r.events.clear();
        r.click(1, 1);
        EXPECT_EQ(r.events, c.events) << "requires a selection: " << c.requiresSelection;
        EXPECT_EQ(r.grid.selectedCell(), c.selected) << "requires a selection: " << c.requiresSelection;
    }
}

TEST(GridDisplayListbox, AColumnWhoseWidthDiffersFromTheCellHoldsNoItems)
{
    RecordingGrid r({736, 40}, 3);
    // Column 1 is 100 wide, not 240, so item 1 is not painted.
    r.grid.setColumnWidths("240,100,240,240");
    r.painted.clear();
    r.grid.grab();
    EXPECT_EQ(r.painted, (std::set<int>{0, 2}));
    r.click(0, 0);
    r.events.clear();
    // x = 290 falls in the narrow column (240 to 340), which gives CellClick 0 and no selection
    // change, since cell 0 is already selected.
    QTest::mouseClick(r.grid.viewport(), Qt::LeftButton, {}, QPoint(290, 20));
    EXPECT_EQ(r.events, QStringList({"CellClick 0"}));
}

TEST(GridDisplayListbox, SettingTheSelectionByCodeAlwaysRaisesSelectionChanged)
{
    RecordingGrid r({736, 40}, 3);
    r.grid.setSelectedCell(2);
    r.grid.setSelectedCell(2);
    // 42 lies past the three items, yet it is still raised as given.
    r.grid.setSelectedCell(42);
    EXPECT_EQ(r.events, QStringList({"SelectionChanged 2", "SelectionChanged 2", "SelectionChanged 42"}));
}

TEST(GridDisplayListbox, HoverFollowsThePointerAndEndsWhenItLeaves)
{
    RecordingGrid r({736, 40}, 3);
    // x = 500 lies in the third 240-wide cell.
    QTest::mouseMove(r.grid.viewport(), QPoint(500, 10));
    EXPECT_EQ(r.grid.hovering, 2);
    QTest::mouseMove(r.grid.viewport(), QPoint(10, 10));
    EXPECT_EQ(r.grid.hovering, 0);
    QEvent leave(QEvent::Leave);
    // Leave is sent to the grid itself, not its viewport.
    QCoreApplication::sendEvent(&r.grid, &leave);
    EXPECT_EQ(r.grid.hovering, -1);
}

} // namespace
