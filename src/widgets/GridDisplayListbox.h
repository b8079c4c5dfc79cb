#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

// A list control that shows its items as a grid of equal cells, numbered from 0 row by
// row, each drawn by the owner (CellPaint). It keeps the selected cell and the cell under
// the pointer. With the vertical scroll bar on it has a fixed number of columns and grows
// downwards; otherwise it has a fixed number of rows and grows to the right.
//
// The list-box side (rows, ColumnCount, ColumnWidths, row height) is kept as a list box
// has it, because the item rule reads it back: a cell holds an item only when its index
// is below itemCount and its column's ColumnWidths entry equals CellWidth.
class GridDisplayListbox : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit GridDisplayListbox(QWidget *parent = nullptr);

    QColor BackgroundColour = QColor(0, 0, 0);
    int CellHeight = 0;
    int CellWidth = 0;
    // The cell under the pointer; -1 once the pointer has left the control.
    int hovering = -1;
    // Columns and rows the visible area holds.
    int maxColumnCount = -1;
    int maxRowCount = -1;
    // True while the items overflow the visible area in the growing direction.
    bool scrollbarVisible = false;

    int itemCount() const { return mitemCount; }
    // Lays the grid out anew, also for the count it already has.
    void setItemCount(int n);
    int selectedCell() const { return mselectedCell; }
    // Raises SelectionChanged, also for the index already selected; repaints nothing.
    void setSelectedCell(int index);

    // List-box members.
    int ColumnCount() const { return mColumnCount; }
    void setColumnCount(int count);
    QString ColumnWidths() const { return mColumnWidths; }
    void setColumnWidths(const QString &widths);
    int DefaultRowHeight = -1;
    bool ScrollBarVertical() const { return mScrollBarVertical; }
    void setScrollBarVertical(bool on);
    bool RequiresSelection = false;
    int RowCount() const { return mRowCount; }
    void DeleteAllRows();
    void AddRow(const QString &text = QString());
    void InvalidateCell(int row, int column);
    // Row and column at a point of the control; -1 beyond the rows or columns.
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;

    void RefreshCell(int index);
    // Call after changing the control's size or cell size.
    void Resize();
    void RecalculateRowsAndColumns();
    void ReloadItems();

Q_SIGNALS:
    // After every click on a cell, once the selection is updated; x and y are within the cell.
    void CellClick(int index, int x, int y);
    // For every item cell being painted: the painter is clipped and translated to the cell,
    // already filled with BackgroundColour, its pen black.
    void CellPaint(QPainter *g, int index, const QSize &size);
    void Open();
    void ScrollbarVisibilityChanged(bool visible);
    void SelectionChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool holdsItem(int index) const;
    int columnOf(int index) const;
    int rowOf(int index) const;
    int rowHeight() const { return DefaultRowHeight > 0 ? DefaultRowHeight : 0; }
    int columnWidth(int column) const;
    int columnLeft(int column) const;
    QRect cellRect(int row, int column) const;
    void setScrollbarVisible(bool visible);
    void updateScrollRange();

    int mitemCount = 0;
    int mselectedCell = -1;
    int mColumnCount = 1;
    QString mColumnWidths;
    std::vector<int> mWidths;
    bool mScrollBarVertical = false;
    int mRowCount = 0;
    bool mOpened = false;
};
