#pragma once

#include "extraction/Point.h"
#include "extraction/Rect.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPainter;
class QPushButton;
class QTableWidget;
class Rectangle;
class SelectCanvas;

// The move-section palette: one row per section of the editor, a thumbnail of its source
// and its destination in millimetres, with "+", "-" and "Done". It keeps no section data
// of its own; a row's tag is the section's own Rect, so thumbnails follow it.
class AreasPallette : public QWidget
{
    Q_OBJECT
public:
    // Designed size 240 x 244.
    explicit AreasPallette(QWidget *parent = nullptr);

    // The editor whose displayed page the thumbnails are cut from.
    QPointer<SelectCanvas> selCanvas;

    QPushButton *areasAddBtn() const { return m_addBtn; }
    QPushButton *areasRemBtn() const { return m_remBtn; }
    QLabel *areasLbl() const { return m_lbl; }
    QTableWidget *areasList() const { return m_list; }
    QPushButton *areasDoneBtn() const { return m_doneBtn; }

    void AddedArea(const RectPtr &from, const PointPtr &to);
    // Rewrites row index's destination; the row's tag already is the section's Rect.
    void AreasMoved(const RectPtr &from, const PointPtr &to, int index);
    // Selects a row (-1: none) without raising SelectionChanged.
    void ChangeSelection(int index);
    void LoadAreas(const QList<RectPtr> &from, const QList<PointPtr> &to);
    void RemovedArea(int index);

    // The section Rect a row stands for.
    RectPtr rowTag(int row) const;
    // The list's selected row, -1 for none.
    int selectedRow() const;
    // Paints a row's thumbnail into a cell of the given size; false for cells it leaves
    // to the list.
    bool areasList_CellTextPaint(QPainter &g, int row, int column, const QSize &cell) const;

Q_SIGNALS:
    void AddArea();
    void AreasDone();
    // Raised before the palette removes that row itself.
    void RemoveArea(int index);
    void SelectionChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void areasRemBtn_Action();
    void areasList_Change();
    void appendRow(const RectPtr &from, const PointPtr &to);
    void layOut();

    QPushButton *m_addBtn;
    QPushButton *m_remBtn;
    QLabel *m_lbl;
    QTableWidget *m_list;
    QPushButton *m_doneBtn;
    Rectangle *m_rectangle1;
    Rectangle *m_rectangle2;
    bool setting = false;
    bool m_opened = false;
    // "Done" keeps its distance to the right edge once centred.
    int m_doneRight = 240 - 87;
};
