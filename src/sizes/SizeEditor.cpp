/*
 * Builds and drives the label-size section of the settings window. The make* methods create each
 * widget through the WindowLayout helpers. connectSizeEditor then wires their signals to the
 * *_Action and *_Change handlers and installs a key filter and a cell painter on the size list.
 * Handlers never edit the list in place: editor() copies the list rows, popup items and popup row
 * into a SizeList::Editor, a SizeList function changes that copy or returns a refusal for
 * Notifier, and showEditor writes the copy back. The editor shows either the presets popup or the
 * custom name, width, height, unit and Cancel controls.
 */
#include "sizes/SizeEditor.h"

#include "platform/Notifier.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <functional>

namespace {

// Lets the list's owner paint each cell's background before the list draws the cell.
class CellBackgroundDelegate : public QStyledItemDelegate
{
public:
    using Painter = std::function<bool(QPainter &, int, int, const QSize &)>;
    CellBackgroundDelegate(QObject *parent, Painter painter)
        : QStyledItemDelegate(parent)
        , m_painter(std::move(painter))
    {
    }

    // The callback draws in cell-local coordinates from (0,0) to the cell size, clipped to the
    // cell. save/restore keeps that translation out of the default drawing that follows.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        const bool takenOver = m_painter(*painter, index.row(), index.column(), option.rect.size());
        painter->restore();
        // A true return skips the default drawing, including the cell's text and selection.
        if (takenOver)
            return;
        // The marker column is narrow for "Default" with the list's text margins; being the
        // last column, its text may run to the cell's edge rather than be cut to an ellipsis.
        QStyleOptionViewItem cell(option);
        if (index.column() == SizeList::kMarkerColumn)
            cell.textElideMode = Qt::ElideNone;
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    Painter m_painter;
};

// Hands the list's key presses to its KeyDown handler.
class KeyDownFilter : public QObject
{
public:
    KeyDownFilter(QObject *parent, std::function<bool(const QString &)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses are diverted; every other event takes its usual path.
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tab keeps moving the focus out of the list.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // Backspace is always handed over as the one character 8, which sizesLst_KeyDown compares
        // against, whatever text the event itself carries.
        const QString text = key->key() == Qt::Key_Backspace ? QString(QChar(8)) : key->text();
        // A true result consumes the key, so the list never sees it.
        return m_handler(text);
    }

private:
    std::function<bool(const QString &)> m_handler;
};

// The popup's item texts in order, compared with an editor's popup list to decide whether a
// rebuild is needed.
QStringList rowsOf(const QComboBox *pop)
{
    QStringList rows;
    for (int i = 0; i < pop->count(); ++i)
        rows << pop->itemText(i);
    return rows;
}

} // namespace

using namespace WindowLayout;

void SizeEditor::makeSizeDesclbl(QWidget *parent, const Geometry &g, int tab)
{
    // The label starts with the preset-mode text, matching the custom-size fields, which start
    // hidden.
    sizeDesclbl = label(parent, "sizeDesclbl", g, presetModeText(), tab,
                        {.align = Qt::AlignHCenter, .wrap = true, .size = kStandardSize});
}

void SizeEditor::makeSizesPop(QWidget *parent, const Geometry &g, int tab)
{
    sizesPop = popupMenu(parent, "sizesPop", g, QString(), tab);
}

void SizeEditor::makeSizeAddBtn(QWidget *parent, const Geometry &g, int tab)
{
    sizeAddBtn = pushButton(parent, "sizeAddBtn", g, QStringLiteral("Add"), tab);
}

void SizeEditor::makeWidTxt(QWidget *parent, const Geometry &g, int tab)
{
    widTxt = textField(parent, "widTxt", g, QString(), tab,
                       {.align = Qt::AlignRight, .cue = QStringLiteral("Width (mm)"), .focusRing = false,
                        .hidden = true});
}

void SizeEditor::makeHeiTxt(QWidget *parent, const Geometry &g, int tab)
{
    heiTxt = textField(parent, "heiTxt", g, QString(), tab,
                       {.align = Qt::AlignRight, .cue = QStringLiteral("Height (mm)"), .focusRing = false,
                        .hidden = true});
}

void SizeEditor::makeSizNameFld(QWidget *parent, const Geometry &g, int tab)
{
    sizNameFld = textField(parent, "sizNameFld", g, QString(), tab,
                           {.align = Qt::AlignHCenter, .cue = QStringLiteral("Name"), .focusRing = false,
                            .hidden = true});
}

void SizeEditor::makeMeasPop(QWidget *parent, const Geometry &g, int tab)
{
    // measPop_Open later selects row 1, the second of these entries.
    measPop = popupMenu(parent, "measPop", g, QStringLiteral("mm\rin"), tab, {.hidden = true});
}

void SizeEditor::makeSizeCancelBtn(QWidget *parent, const Geometry &g, int tab)
{
    sizeCancelBtn = pushButton(parent, "sizeCancelBtn", g, QStringLiteral("Cancel"), tab, {.hidden = true});
}

void SizeEditor::makeSizesLst(QWidget *parent, const Geometry &g, int tab)
{
    // The two middle columns are zero-width, so they are hidden from view but still copied by
    // editor() and showEditor. The 15% last column is the marker column the delegate leaves
    // unelided.
    sizesLst = listBox(parent, "sizesLst", g, tab, {.columns = 4, .widths = QStringLiteral("85%,0,0,15%")});
}

void SizeEditor::makeDefLblSizBtn(QWidget *parent, const Geometry &g, int tab)
{
    defLblSizBtn = pushButton(parent, "defLblSizBtn", g, QStringLiteral("Make Default"), tab);
}

void SizeEditor::makeCustsizebut(QWidget *parent, const Geometry &g, int tab)
{
    custsizebut = pushButton(parent, "custsizebut", g, QStringLiteral("Add Other Size Label"), tab, {.size = 12});
}

void SizeEditor::makeRemLblSizBtn(QWidget *parent, const Geometry &g, int tab)
{
    remLblSizBtn = pushButton(parent, "remLblSizBtn", g, QStringLiteral("Remove"), tab);
}

QLabel *SizeEditor::makeTitle(QWidget *parent, const char *name, const Geometry &g, int tab)
{
    return label(parent, name, g, QStringLiteral("Label/Page Sizes"), tab,
                 {.align = Qt::AlignHCenter, .size = 16, .bold = true});
}

QLabel *SizeEditor::makeListTitle(QWidget *parent, const Geometry &g, int tab)
{
    return label(parent, "labelSizeListLbl", g, QStringLiteral("Label Sizes"), tab, {.size = kStandardSize});
}

QString SizeEditor::presetModeText()
{
    return QStringLiteral("Select a label size from the popup menu below and click the Add button to add it to the "
                          "list of label sizes for this printer or choose Add Other Label Size in the menu to add "
                          "an other size.");
}

QString SizeEditor::customModeText()
{
    return QStringLiteral("Enter a name for your other size, select the size units enter the size and click Add.");
}

void SizeEditor::connectSizeEditor(QWidget *window)
{
    m_window = window;
    // Every widget pointer is used here, so all make* calls must come first. The window is the
    // connections' context, and the lambdas capture this, so the SizeEditor must live as long as
    // the window.
    QObject::connect(sizesPop, &QComboBox::currentIndexChanged, window, [this] { sizesPop_Change(); });
    QObject::connect(custsizebut, &QPushButton::clicked, window, [this] { custsizebut_Action(); });
    QObject::connect(sizeCancelBtn, &QPushButton::clicked, window, [this] { sizeCancelBtn_Action(); });
    QObject::connect(measPop, &QComboBox::currentIndexChanged, window, [this] { measPop_Change(); });
    QObject::connect(sizeAddBtn, &QPushButton::clicked, window, [this] { sizeAddBtn_Action(); });
    QObject::connect(defLblSizBtn, &QPushButton::clicked, window, [this] { defLblSizBtn_Action(); });
    QObject::connect(remLblSizBtn, &QPushButton::clicked, window, [this] { remLblSizBtn_Action(); });
    // The filter and the delegate are parented to sizesLst and are deleted with it.
    sizesLst->installEventFilter(
        new KeyDownFilter(sizesLst, [this](const QString &key) { return sizesLst_KeyDown(key); }));
    sizesLst->setItemDelegate(new CellBackgroundDelegate(
        sizesLst, [this](QPainter &g, int row, int column, const QSize &cell) {
            return sizesLst_CellBackgroundPaint(g, row, column, cell);
        }));
    // Sets the starting unit and the placeholders that follow from it.
    measPop_Open();
}

void SizeEditor::setCustomMode(bool custom)
{
    // The custom-size button is not touched here: customMode hides it, while callers that leave
    // custom mode show it themselves.
    sizesPop->setHidden(custom);
    for (QWidget *w : {static_cast<QWidget *>(widTxt), static_cast<QWidget *>(heiTxt),
                       static_cast<QWidget *>(sizNameFld), static_cast<QWidget *>(sizeCancelBtn),
                       static_cast<QWidget *>(measPop)})
        w->setVisible(custom);
    sizeDesclbl->setText(custom ? customModeText() : presetModeText());
}

void SizeEditor::customMode()
{
    setCustomMode(true);
    custsizebut->hide();
}

// The "Add Other Size Label" button is left as it is.
void SizeEditor::presetMode()
{
    setCustomMode(false);
}

void SizeEditor::selectPresetRow(int row)
{
    {
        // Blocking the signal makes sizesPop_Change run exactly once. Without that it would run
        // twice on a row change, and not at all when the row is already current.
        const QSignalBlocker quiet(sizesPop);
        sizesPop->setCurrentIndex(row);
    }
    sizesPop_Change();
}

void SizeEditor::sizesPop_Change()
{
    if (SizeList::isAddOther(sizesPop->currentText()))
        customMode();
    else
        presetMode();
}

void SizeEditor::custsizebut_Action()
{
    customMode();
}

void SizeEditor::sizeCancelBtn_Action()
{
    widTxt->clear();
    heiTxt->clear();
    sizNameFld->clear();
    presetMode();
    custsizebut->show();
    // Last, so that the mode follows the chosen row: with no preset left it is custom-size mode.
    selectPresetRow(0);
}

void SizeEditor::measPop_Open()
{
    {
        const QSignalBlocker quiet(measPop);
        // Blocking and then calling measPop_Change directly updates the placeholders even when row
        // 1 was already current.
        measPop->setCurrentIndex(1);
    }
    measPop_Change();
}

void SizeEditor::measPop_Change()
{
    const QString unit = measPop->currentText();
    // With unit "in" the cue becomes "Width (in)", replacing the "Width (mm)" given at creation.
    widTxt->setPlaceholderText(QStringLiteral("Width (") + unit + u')');
    heiTxt->setPlaceholderText(QStringLiteral("Height (") + unit + u')');
}

void SizeEditor::sizeAddBtn_Action()
{
    SizeList::Editor e = editor();
    // The mode is read from the popup's visibility: a shown popup means preset mode.
    if (!sizesPop->isHidden()) {
        if (!SizeList::addPreset(e, sizesPop->currentIndex())) {
            // The chosen row is no preset: a size can only be typed in.
            if (SizeList::isAddOther(sizesPop->currentText()))
                customMode();
            return;
        }
        // showEditor blocks the popup's signals, so the mode is re-derived explicitly here. After
        // addPreset the current row may be a different item, such as "Add Other".
        showEditor(e);
        sizesPop_Change();
        return;
    }

    // Any unit other than "mm", compared without letter case, is passed as not millimetres.
    const bool mm = measPop->currentText().compare(QStringLiteral("mm"), Qt::CaseInsensitive) == 0;
    const QString refused = SizeList::addCustom(e, sizNameFld->text(), widTxt->text(), heiTxt->text(), mm);
    // On refusal the fields keep their text, so the user can correct it and add again.
    if (!refused.isEmpty()) {
        Notifier::message(refused, m_window);
        return;
    }
    // On success the typed fields are emptied, preset mode and the custom-size button return, and
    // the mode is then re-derived from the popup row that showEditor set.
    showEditor(e);
    widTxt->clear();
    heiTxt->clear();
    sizNameFld->clear();
    presetMode();
    custsizebut->show();
    sizesPop_Change();
}

void SizeEditor::defLblSizBtn_Action()
{
    SizeList::Editor e = editor();
    // selectedRow gives -1 when nothing is selected, and that value is passed to makeDefault as
    // is.
    const QString refused = SizeList::makeDefault(e, selectedRow());
    if (!refused.isEmpty()) {
        Notifier::message(refused, m_window);
        return;
    }
    showEditor(e);
}

void SizeEditor::removeRow(int row)
{
    SizeList::Editor e = editor();
    const QString refused = SizeList::remove(e, row);
    if (!refused.isEmpty()) {
        Notifier::message(refused, m_window);
        return;
    }
    // The selection goes with its row; it does not move on to a neighbour.
    sizesLst->removeRow(row);
    // The widget row goes before showEditor runs. Surviving items and their tags then already sit
    // at the positions of e.rows, and showEditor only rewrites texts that differ.
    sizesLst->clearSelection();
    showEditor(e);
}

void SizeEditor::remLblSizBtn_Action()
{
    removeRow(selectedRow());
}

bool SizeEditor::sizesLst_KeyDown(const QString &key)
{
    const int row = selectedRow();
    // With no selection the key is not consumed, so the list handles it normally.
    if (row < 0)
        return false;
    if (key == QChar(8))
        removeRow(row);
    // While a row is selected the list takes no key: arrows do not move the selection.
    return true;
}

bool SizeEditor::sizesLst_CellBackgroundPaint(QPainter &g, int row, int column, const QSize &cell)
{
    SizeList::paintCellBackground(g, row, column, cell);
    // Always false: the background is painted, and the default text is still drawn over it.
    return false;
}

int SizeEditor::selectedRow() const
{
    const QModelIndexList rows = sizesLst->selectionModel()->selectedRows();
    // With several rows selected, only the first reported is used.
    return rows.isEmpty() ? -1 : rows.first().row();
}

SizeList::Editor SizeEditor::editor() const
{
    SizeList::Editor e;
    for (int r = 0; r < sizesLst->rowCount(); ++r) {
        SizeList::Row row;
        // Columns past the Row's cell count or the list's column count are skipped. A missing item
        // leaves the Row's own cell value.
        for (int c = 0; c < int(row.cells.size()) && c < sizesLst->columnCount(); ++c)
            if (const QTableWidgetItem *item = sizesLst->item(r, c))
                row.cells[c] = item->text();
        // A row without a tag (copied from the sheet) counts as a custom size.
        const QTableWidgetItem *first = sizesLst->item(r, 0);
        const QVariant tag = first ? first->data(Qt::UserRole) : QVariant();
        row.tag = tag.isValid() ? tag.toInt() : SizeList::kCustomTag;
        e.rows << row;
    }
    e.popup = rowsOf(sizesPop);
    // The row is -1 when the popup is empty.
    e.popupRow = sizesPop->currentIndex();
    return e;
}

void SizeEditor::showEditor(const SizeList::Editor &e)
{
    // setRowCount drops extra rows or appends empty ones, whose items are created below.
    sizesLst->setRowCount(int(e.rows.size()));
    for (int r = 0; r < e.rows.size(); ++r) {
        const SizeList::Row &row = e.rows.at(r);
        for (int c = 0; c < int(row.cells.size()) && c < sizesLst->columnCount(); ++c) {
            QTableWidgetItem *item = sizesLst->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                sizesLst->setItem(r, c, item);
            }
            if (item->text() != row.cells[c])
                item->setText(row.cells[c]);
        }
        // The tag sits on column 0, where editor() reads it back.
        sizesLst->item(r, 0)->setData(Qt::UserRole, row.tag);
    }

    // The blocker lasts to the end, so clearing, refilling and setting the row never fire
    // sizesPop_Change. Callers re-derive the mode when they need it.
    const QSignalBlocker quiet(sizesPop);
    // The popup is rebuilt only when its item texts differ from the editor's.
    if (rowsOf(sizesPop) != e.popup) {
        sizesPop->clear();
        sizesPop->addItems(e.popup);
    }
    sizesPop->setCurrentIndex(e.popupRow);
}
