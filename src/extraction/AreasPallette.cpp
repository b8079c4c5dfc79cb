/*
 * A side panel that lists move areas. Each row keeps an area's rectangle in column 0's item data
 * and draws a thumbnail of it cut from selCanvas's page image; column 1 holds the area's
 * destination text. The owner drives the panel through AddedArea, AreasMoved, ChangeSelection,
 * LoadAreas and RemovedArea, and hears back through the RemoveArea and SelectionChanged signals.
 * The setting flag keeps a selection the owner made from being reported back to it. Layout uses
 * fixed design coordinates, shifted by how far the panel has grown past 240 by 244.
 */
#include "extraction/AreasPallette.h"

#include "extraction/EditorGeometry.h"
#include "extraction/SelectCanvas.h"
#include "widgets/Rectangle.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// This is the size layOut's coordinates are written for; the difference from the real size moves
// the right-hand and bottom controls.
constexpr int kDesignWidth = 240;
constexpr int kDesignHeight = 244;

// Column 0 shows the thumbnail; column 1's CR-joined lines are shown one under the other.
class AreasDelegate : public QStyledItemDelegate
{
public:
    AreasDelegate(const AreasPallette *palette, QObject *parent)
        : QStyledItemDelegate(parent), m_palette(palette)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The base class draws background, selection and text first. The thumbnail goes on top in
        // cell-local coordinates, clipped to the cell, so areasList_CellTextPaint works from (0,0)
        // and the cell size.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        m_palette->areasList_CellTextPaint(*painter, index.row(), index.column(),
                                           option.rect.size());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // CR characters become Unicode line separators, which the view lays out as line breaks.
        // Together with WrapText, the joined lines stack inside the row.
        option->text.replace(QChar(13), QChar(QChar::LineSeparator));
        option->features |= QStyleOptionViewItem::WrapText;
    }

private:
    const AreasPallette *m_palette;
};

} // namespace

AreasPallette::AreasPallette(QWidget *parent)
    : QWidget(parent),
      m_addBtn(new QPushButton(QStringLiteral("+"), this)),
      m_remBtn(new QPushButton(QStringLiteral("-"), this)),
      m_lbl(new QLabel(QStringLiteral("Move Areas:"), this)),
      m_list(new QTableWidget(0, 2, this)),
      m_doneBtn(new QPushButton(QStringLiteral("Done"), this)),
      m_rectangle1(new Rectangle(this, QRect(0, 0, 240, 1), QColor(0xC3, 0xC3, 0xC3))),
      m_rectangle2(new Rectangle(this, QRect(0, 1, 1, 244), QColor(0xC3, 0xC3, 0xC3)))
{
    // The panel and its three buttons never take focus, so clicking them leaves keyboard focus
    // where it was.
    setFocusPolicy(Qt::NoFocus);
    // "-" stays disabled until a selection change enables it in areasList_Change.
    m_remBtn->setEnabled(false);
    for (QPushButton *button : {m_addBtn, m_remBtn, m_doneBtn})
        button->setFocusPolicy(Qt::NoFocus);

    m_list->setHorizontalHeaderLabels({QStringLiteral("Area"), QStringLiteral("To")});
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(50);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setShowGrid(false);
    m_list->setDragEnabled(false);
    // The delegate is parented to the list, so it is deleted along with it.
    m_list->setItemDelegate(new AreasDelegate(this, m_list));
    // Lets eventFilter catch Backspace in the list.
    m_list->installEventFilter(this);

    connect(m_addBtn, &QPushButton::clicked, this, &AreasPallette::AddArea);
    connect(m_doneBtn, &QPushButton::clicked, this, &AreasPallette::AreasDone);
    connect(m_remBtn, &QPushButton::clicked, this, &AreasPallette::areasRemBtn_Action);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &AreasPallette::areasList_Change);

    QWidget::resize(kDesignWidth, kDesignHeight);
    layOut();
}

void AreasPallette::layOut()
{
    // A panel resized to 300 by 300 gives dw 60 and dh 56. "+" moves to x 261, the list becomes
    // 301 by 225, and Done sits at y 269.
    const int dw = width() - kDesignWidth;
    const int dh = height() - kDesignHeight;
    m_addBtn->setGeometry(201 + dw, 8, 32, 20);
    m_remBtn->setGeometry(166 + dw, 8, 32, 20);
    m_lbl->setGeometry(8, 8, 146, 20);
    m_list->setGeometry(0, 35, 241 + dw, 169 + dh);
    // Done keeps a fixed distance, m_doneRight, from the right edge; that distance is set at first
    // show.
    m_doneBtn->setGeometry(width() - m_doneRight, 213 + dh, 67, 20);
    m_rectangle1->setGeometry(0, 0, width(), 1);
    m_rectangle2->setGeometry(0, 1, 1, height());
}

void AreasPallette::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void AreasPallette::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        // Measured once at the first show, when the button's width is settled, as the right-edge
        // distance that centres Done. A width of 240 and a button of 67 give 240 - 86 = 154, so
        // Done sits at x 86.
        m_doneRight = width() - (width() - m_doneBtn->width()) / 2;
        layOut();
    }
}

bool AreasPallette::eventFilter(QObject *watched, QEvent *event)
{
    // Backspace in the list removes the selected row as "-" does, and is consumed so the list
    // never handles it.
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
        areasRemBtn_Action();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AreasPallette::areasRemBtn_Action()
{
    const int s = selectedRow();
    // "-" stays enabled after a removal clears the selection: with no row there is
    // nothing to remove.
    if (s < 0)
        return;
    // Emitted while the row still exists, so the index sent matches the row being removed.
    Q_EMIT RemoveArea(s);
    m_list->removeRow(s);
    m_list->clearSelection();
}

void AreasPallette::areasList_Change()
{
    // Runs on every selection change, including a clear.
    m_remBtn->setEnabled(true);
    // Skipped while ChangeSelection sets the selection, so a selection the owner asked for is not
    // sent back to it.
    if (!setting)
        Q_EMIT SelectionChanged(selectedRow());
}

int AreasPallette::selectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // Returns -1 when nothing is selected; single selection allows at most one selected row.
    return rows.isEmpty() ? -1 : rows.first().row();
}

RectPtr AreasPallette::rowTag(int row) const
{
    const QTableWidgetItem *item = m_list->item(row, 0);
    // Reads the rectangle that appendRow stored under Qt::UserRole; returns null when the row has
    // no item.
    return item ? item->data(Qt::UserRole).value<RectPtr>() : RectPtr();
}

void AreasPallette::appendRow(const RectPtr &from, const PointPtr &to)
{
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    auto *area = new QTableWidgetItem;
    // Column 0 has no text; its item carries the rectangle that the thumbnail painter reads.
    area->setData(Qt::UserRole, QVariant::fromValue(from));
    m_list->setItem(row, 0, area);
    m_list->setItem(row, 1, new QTableWidgetItem(EditorGeometry::destinationText(*to)));
}

void AreasPallette::AddedArea(const RectPtr &from, const PointPtr &to)
{
    appendRow(from, to);
}

void AreasPallette::AreasMoved(const RectPtr &, const PointPtr &to, int index)
{
    // The rectangle argument is ignored and only the destination text is rewritten. An index with
    // no item changes nothing.
    if (QTableWidgetItem *item = m_list->item(index, 1))
        item->setText(EditorGeometry::destinationText(*to));
}

void AreasPallette::ChangeSelection(int index)
{
    setting = true;
    if (index < 0)
        m_list->clearSelection();
    else
        m_list->selectRow(index);
    setting = false;
}

void AreasPallette::LoadAreas(const QList<RectPtr> &from, const QList<PointPtr> &to)
{
    // Removes every row first. Only paired entries are listed, so 3 rectangles and 2 points give 2
    // rows.
    m_list->setRowCount(0);
    for (qsizetype i = 0; i < from.size() && i < to.size(); ++i)
        appendRow(from.at(i), to.at(i));
}

void AreasPallette::RemovedArea(int index)
{
    // An out-of-range index is ignored.
    if (index >= 0 && index < m_list->rowCount())
        m_list->removeRow(index);
}

bool AreasPallette::areasList_CellTextPaint(QPainter &g, int row, int column,
                                            const QSize &cell) const
{
    // Returns false for cells it does not handle: other columns, out-of-range rows, and rows
    // without a rectangle. It returns true once it has taken a thumbnail cell, whether or not
    // anything was drawn.
    if (column != 0 || row < 0 || row >= m_list->rowCount())
        return false;
    const RectPtr r = rowTag(row);
    if (!r)
        return false;
    // A section dragged up or left keeps its negative size; nothing draws it, and with no
    // page there is nothing to cut from.
    if (!selCanvas || selCanvas->image.isNull() || !EditorGeometry::drawable(QSize(r->Width, r->Height)))
        return true;
    // The thumbnail's place in the cell comes from the cell size and the area's size; it is drawn
    // only if that result is drawable.
    const QRect target = EditorGeometry::thumbnailRect(cell, r->Width, r->Height);
    if (EditorGeometry::drawable(target.size()))
        g.drawImage(target, selCanvas->image,
                    selCanvas->imageArea(QRect(selCanvas->xPos + r->Left, selCanvas->yPos + r->Top, r->Width, r->Height)));
    return true;
}
