/*
 * Shows owner-drawn item cells on a list-box-style grid. RecalculateRowsAndColumns sizes the grid
 * from the control's size and the cell size and writes one width per column into ColumnWidths;
 * ReloadItems then rebuilds the rows from itemCount. Painting and hit-testing read rows and
 * columns back through cellRect, RowFromXY and ColumnFromXY, shifted by the vertical scroll bar's
 * value, and number a cell column + row * column count. The first show sets the row height to
 * CellHeight and lays the grid out; later size changes need Resize.
 */
#include "widgets/GridDisplayListbox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

// Floor and Ceil of a / b in double precision. Cells without a size hold no row or
// column at all, so a division by a zero size counts nothing.
int floorDiv(int a, int b)
{
    // With width 250 and CellWidth 100, floorDiv gives 2 whole columns and ceilDiv gives 3 partly
    // shown ones.
    return b > 0 ? int(std::floor(double(a) / b)) : 0;
}

int ceilDiv(int a, int b)
{
    return b > 0 ? int(std::ceil(double(a) / b)) : 0;
}

} // namespace

GridDisplayListbox::GridDisplayListbox(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // Scroll bars start off until setScrollBarVertical asks for the vertical one. Tracking on both
    // widget and viewport brings move events without a pressed button, for hovering.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(8);
}

void GridDisplayListbox::setItemCount(int n)
{
    mitemCount = n;
    RecalculateRowsAndColumns();
    ReloadItems();
}

void GridDisplayListbox::setSelectedCell(int index)
{
    // Repaints nothing; the press handler invalidates the old and new cells itself.
    mselectedCell = index;
    Q_EMIT SelectionChanged(index);
}

void GridDisplayListbox::setColumnCount(int count)
{
    mColumnCount = std::max(0, count);
    viewport()->update();
}

void GridDisplayListbox::setColumnWidths(const QString &widths)
{
    mColumnWidths = widths;
    mWidths.clear();
    // Each comma field becomes one width; a field toInt cannot read counts as 0, so that column
    // holds no item.
    for (const QString &field : widths.split(u','))
        mWidths.push_back(field.trimmed().toInt());
    viewport()->update();
}

void GridDisplayListbox::setScrollBarVertical(bool on)
{
    mScrollBarVertical = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateScrollRange();
}

void GridDisplayListbox::DeleteAllRows()
{
    mRowCount = 0;
    updateScrollRange();
    viewport()->update();
}

// Only counts the row; the text is not kept.
void GridDisplayListbox::AddRow(const QString &)
{
    ++mRowCount;
    updateScrollRange();
    viewport()->update();
}

int GridDisplayListbox::columnWidth(int column) const
{
    // Columns past the list are 0 wide, so they hold no item and add nothing to a column's left
    // edge.
    return column >= 0 && column < int(mWidths.size()) ? mWidths[size_t(column)] : 0;
}

int GridDisplayListbox::columnLeft(int column) const
{
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += columnWidth(c);
    return left;
}

QRect GridDisplayListbox::cellRect(int row, int column) const
{
    // Rows are measured from the top of the content; with row height 40 and scroll value 100, row
    // 3 starts at y 20.
    const int top = row * rowHeight() - verticalScrollBar()->value();
    return QRect(columnLeft(column), top, columnWidth(column), rowHeight());
}

void GridDisplayListbox::InvalidateCell(int row, int column)
{
    // A negative row or column stands for all of them: the whole view, one column strip or one row
    // strip.
    if (row >= mRowCount || column >= mColumnCount)
        return;
    if (row < 0 && column < 0) {
        viewport()->update();
    } else if (row < 0) {
        viewport()->update(QRect(columnLeft(column), 0, columnWidth(column), viewport()->height()));
    } else if (column < 0) {
        viewport()->update(QRect(0, cellRect(row, 0).top(), viewport()->width(), rowHeight()));
    } else {
        viewport()->update(cellRect(row, column));
    }
}

int GridDisplayListbox::RowFromXY(int x, int y) const
{
    // rowHeight is 0 while DefaultRowHeight is not positive, so no row is found before the first
    // show sets it.
    if (rowHeight() <= 0 || x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height())
        return -1;
    const int row = (y + verticalScrollBar()->value()) / rowHeight();
    return row < mRowCount ? row : -1;
}

int GridDisplayListbox::ColumnFromXY(int x, int y) const
{
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height())
        return -1;
    int left = 0;
    // Sums the widths until they pass x; with widths 100, 100 and x 150, column 1.
    for (int c = 0; c < mColumnCount; ++c) {
        left += columnWidth(c);
        if (x < left)
            return c;
    }
    return -1;
}

int GridDisplayListbox::columnOf(int index) const
{
    // C++'s remainder keeps the sign of the index, so -1 lies in column -1.
    return mColumnCount == 0 ? index : index % mColumnCount;
}

int GridDisplayListbox::rowOf(int index) const
{
    // Subtracting the column first keeps the division exact: with 3 columns, index 7 is row 2,
    // column 1, and index -1 is row 0, column -1, a whole row strip for InvalidateCell.
    return mColumnCount == 0 ? 0 : (index - columnOf(index)) / mColumnCount;
}

bool GridDisplayListbox::holdsItem(int index) const
{
    // A column given a width other than CellWidth shows no items even below itemCount.
    return index >= 0 && index < mitemCount && columnWidth(columnOf(index)) == CellWidth;
}

void GridDisplayListbox::RefreshCell(int index)
{
    InvalidateCell(rowOf(index), columnOf(index));
}

void GridDisplayListbox::Resize()
{
    RecalculateRowsAndColumns();
    ReloadItems();
}

void GridDisplayListbox::setScrollbarVisible(bool visible)
{
    if (scrollbarVisible == visible)
        return;
    scrollbarVisible = visible;
    Q_EMIT ScrollbarVisibilityChanged(visible);
}

void GridDisplayListbox::RecalculateRowsAndColumns()
{
    // With width 250, height 130, 100x50 cells and 7 items: 2 columns, 3 rows, 4 item rows, so the
    // scroll bar is reported visible.
    if (mScrollBarVertical) {
        maxColumnCount = floorDiv(width(), CellWidth);
        maxRowCount = ceilDiv(height(), CellHeight);
        mColumnCount = maxColumnCount;
        setScrollbarVisible(!(ceilDiv(mitemCount, maxColumnCount) < maxRowCount));
    } else {
        // With height 130, 100x50 cells and 7 items: 2 rows and 4 columns; a control lower than
        // one cell gets 0 rows and 0 columns.
        maxRowCount = floorDiv(height(), CellHeight);
        maxColumnCount = ceilDiv(width(), CellWidth);
        mColumnCount = ceilDiv(mitemCount, maxRowCount);
        setScrollbarVisible(!(ceilDiv(mitemCount, maxRowCount) < maxColumnCount));
    }
    // One entry more than there are columns.
    QStringList widths;
    // Every entry equals CellWidth, so each column passes holdsItem's width test.
    for (int i = 0; i <= mColumnCount; ++i)
        widths << QString::number(CellWidth);
    setColumnWidths(widths.join(u','));
}

void GridDisplayListbox::ReloadItems()
{
    // Rows are rebuilt from none each time, so a new count never adds to the old one.
    DeleteAllRows();
    if (mitemCount <= 0)
        return;
    int rows = 0;
    if (mScrollBarVertical) {
        // With 7 items in 2 columns, 4 rows.
        rows = ceilDiv(mitemCount, mColumnCount);
    } else {
        // Recomputed here too, so the column count follows itemCount also when ReloadItems runs
        // after RecalculateRowsAndColumns.
        mColumnCount = ceilDiv(mitemCount, maxRowCount);
        // The extra row never holds items (its indices reach past itemCount).
        rows = maxRowCount + 1;
    }
    for (int i = 0; i < rows; ++i)
        AddRow();
}

void GridDisplayListbox::updateScrollRange()
{
    // The range is the content height beyond the view: 5 rows of 40 in a 130-high view scroll from
    // 0 to 70.
    const int content = mRowCount * rowHeight();
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
}

void GridDisplayListbox::paintEvent(QPaintEvent *)
{
    QPainter g(viewport());
    g.fillRect(viewport()->rect(), BackgroundColour);
    if (rowHeight() <= 0)
        return;
    // Starts at the first row the scroll value reaches and stops at the first row below the view;
    // cells past the right edge end their row the same way.
    const int first = verticalScrollBar()->value() / rowHeight();
    for (int row = first; row < mRowCount; ++row) {
        const int top = cellRect(row, 0).top();
        if (top >= viewport()->height())
            break;
        for (int column = 0; column < mColumnCount; ++column) {
            const QRect cell = cellRect(row, column);
            if (cell.left() >= viewport()->width())
                break;
            // A zero-width column draws nothing.
            if (cell.isEmpty())
                continue;
            const int index = column + row * mColumnCount;
            if (!holdsItem(index))
                continue;
            // save and restore end each cell's translation and clip, and any pen or brush a
            // CellPaint handler sets, with that cell.
            g.save();
            g.translate(cell.topLeft());
            g.setClipRect(QRect(QPoint(0, 0), cell.size()));
            g.fillRect(QRect(QPoint(0, 0), cell.size()), BackgroundColour);
            g.setPen(QColor(0, 0, 0));
            g.setBrush(QColor(0, 0, 0));
            Q_EMIT CellPaint(&g, index, cell.size());
            g.restore();
        }
    }
}

void GridDisplayListbox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // A press outside the rows or columns changes nothing and raises no CellClick.
    const int row = RowFromXY(at.x(), at.y());
    const int column = ColumnFromXY(at.x(), at.y());
    if (row < 0 || column < 0)
        return;
    const int index = column + row * mColumnCount;
    if (holdsItem(index)) {
        // The old cell is repainted, then the new one.
        const int oldRow = rowOf(mselectedCell);
        const int oldColumn = columnOf(mselectedCell);
        mselectedCell = -1;
        InvalidateCell(oldRow, oldColumn);
        setSelectedCell(index);
        InvalidateCell(row, column);
    } else if (!RequiresSelection) {
        InvalidateCell(rowOf(mselectedCell), columnOf(mselectedCell));
        setSelectedCell(-1);
    }
    // CellClick gets the selection after the update: the old one or -1 when the press found no
    // item, with the point relative to the pressed cell.
    const QPoint within = at - cellRect(row, column).topLeft();
    Q_EMIT CellClick(mselectedCell, within.x(), within.y());
}

void GridDisplayListbox::mouseReleaseEvent(QMouseEvent *event)
{
    // The press made the click; the release belongs to it.
    event->accept();
}

void GridDisplayListbox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Both the new and the old cell are repainted on every move, also while the pointer stays in
    // one cell.
    const int old = hovering;
    const int row = RowFromXY(at.x(), at.y());
    const int column = ColumnFromXY(at.x(), at.y());
    hovering = column + row * mColumnCount;
    InvalidateCell(row, column);
    InvalidateCell(rowOf(old), columnOf(old));
}

void GridDisplayListbox::leaveEvent(QEvent *event)
{
    const int old = hovering;
    hovering = -1;
    // Repaints the last hovered cell without its hover look.
    InvalidateCell(rowOf(old), columnOf(old));
    QAbstractScrollArea::leaveEvent(event);
}

void GridDisplayListbox::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // Only the first show lays out and raises Open; later shows change nothing.
    if (mOpened)
        return;
    mOpened = true;
    DefaultRowHeight = CellHeight;
    Resize();
    Q_EMIT Open();
}

void GridDisplayListbox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize updates only the scroll range; the grid keeps its columns until Resize is called.
    updateScrollRange();
}
