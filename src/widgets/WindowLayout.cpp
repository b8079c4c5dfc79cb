/*
 * Builds window contents from absolute coordinates. Each factory function creates a control,
 * places it in window coordinates, tags it with a focus-number property and sets its font,
 * visibility and enabled state. Helper widgets paint backdrops and square or rounded rectangles,
 * and a table sizes its columns from a width-spec string. Once a page's controls exist, finishPage
 * chains its tab order by focus number and adds Escape and Return/Enter shortcuts. These click the
 * page's cancel or default button unless another window's modal is up. Other helpers pin window
 * sizes and keep rectangles inside an area.
 */
#include "widgets/WindowLayout.h"

#include "widgets/LayoutFont.h"

#include "widgets/PopupMenu.h"
#include "widgets/ProgressWheel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Canvas, Rectangle, RoundRectangle

Canvas::Canvas(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

// Only the pointer is kept, so the pixmap must outlive the canvas or be replaced first. Null
// clears the backdrop.
void Canvas::setBackdrop(const QPixmap *picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // The backdrop is drawn unscaled at the origin; the onPaint callback then draws over it.
    if (m_backdrop && !m_backdrop->isNull())
        g.drawPixmap(0, 0, *m_backdrop);
    if (onPaint)
        onPaint(g);
}

RoundRectangle::RoundRectangle(QWidget *parent)
    : QWidget(parent)
{
}

void RoundRectangle::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    // The outline is inset by half its width so the stroke stays inside the widget: a border of 2
    // insets the frame 1 pixel on each side. The corner radii are half the oval sizes.
    const qreal inset = borderWidth / 2.0;
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen pen(borderColor, borderWidth);
    g.setPen(borderWidth > 0 ? pen : QPen(Qt::NoPen));
    g.setBrush(fillColor);
    g.drawRoundedRect(frame, ovalWidth / 2.0, ovalHeight / 2.0);
}

// ---------------------------------------------------------------------------------------------
// ListBox

ListBox::ListBox(QWidget *parent, int columns, const QString &columnWidths)
    : QTableWidget(0, columns, parent)
    , m_columnWidths(columnWidths)
{
    // Fixed, non-stretching sections mean only applyColumnWidths sets the column widths.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    applyColumnWidths();
}

void ListBox::setColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    applyColumnWidths();
}

void ListBox::applyColumnWidths()
{
    // Widths are computed against the viewport, not the widget, so a frame or scroll bar narrows
    // the columns.
    const QList<int> widths = WindowLayout::columnWidths(m_columnWidths, columnCount(), viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c]);
}

bool ListBox::viewportEvent(QEvent *event)
{
    const bool handled = QTableWidget::viewportEvent(event);
    // The viewport narrows when the vertical scroll bar appears; the columns follow it.
    if (event->type() == QEvent::Resize)
        applyColumnWidths();
    return handled;
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index,
                                                              const QEvent *event) const
{
    const auto flags = QTableWidget::selectionCommand(index, event);
    // The rule applies only while a row is selected, so an empty or unselected list behaves as a
    // plain table.
    if (!requiresSelection || !selectionModel() || !selectionModel()->hasSelection())
        return flags;
    // Keep the chosen row: no click may leave the list without one.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    // A modifier click on the selected row would deselect or toggle it. It is refused, while
    // clicks on other rows still move the selection.
    if ((flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        && selectionModel()->isRowSelected(index.row(), index.parent()))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

// ---------------------------------------------------------------------------------------------
// The factories

namespace WindowLayout {

// Coordinates are in the window's space; the parent's offset within the window is subtracted. With
// a parent at (20,40), placing at (30,50) gives local (10,10).
void place(QWidget *w, int left, int top, int width, int height)
{
    const QPoint origin = w->parentWidget() ? w->parentWidget()->mapTo(w->window(), QPoint()) : QPoint();
    w->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

void place(QWidget *w, const Geometry &g)
{
    place(w, g.left, g.top, g.width, g.height);
}

// Sets both limits to size so the window cannot be resized by the user.
void resizeFixedWindow(QWidget *window, const QSize &size)
{
    // Limits that grow are raised before those that shrink are lowered.
    window->setMinimumSize(window->minimumSize().expandedTo(size));
    window->setMaximumSize(window->maximumSize().boundedTo(size));
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    // A shrink was held back by the minimum while it was lowered last.
    window->resize(size);
}

// Bottom and right edges are pulled in first, then top and left, so a frame larger than the area
// keeps its top-left inside. A 150-high frame at top 20 in area rows 0..99 moves to top -50, then
// back to 0, and its bottom overhangs to 149.
QRect keptWithin(QRect frame, const QRect &area)
{
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    return frame;
}

// Tries three arrangements in turn: side by side, stacked, then opposite corners. Each result is
// clamped with keptWithin.
SideBySide besideEachOther(const QRect &area, const QSize &first, const QSize &second)
{
    // Side by side, the pair is centred as one block: in a 1000-wide area, widths 400 and 300 put
    // first at left 150 and second at 550. Both share the top that centres the taller one.
    if (first.width() + second.width() <= area.width()) {
        const int left = area.left() + (area.width() - first.width() - second.width()) / 2;
        const int top = area.top() + (area.height() - std::max(first.height(), second.height())) / 2;
        return {keptWithin(QRect(QPoint(left, top), first), area),
                keptWithin(QRect(QPoint(left + first.width(), top), second), area)};
    }
    if (first.height() + second.height() <= area.height()) {
        const int top = area.top() + (area.height() - first.height() - second.height()) / 2;
        const auto centred = [&](const QSize &size, int y) {
            return QRect(QPoint(area.left() + (area.width() - size.width()) / 2, y), size);
        };
        // Stacked, second goes on top and first below it, each centred horizontally.
        return {keptWithin(centred(first, top + second.height()), area), keptWithin(centred(second, top), area)};
    }
    // When neither fits, first goes to the bottom-left corner and second to the top-right; they
    // may overlap.
    return {keptWithin(QRect(QPoint(area.left(), area.bottom() + 1 - first.height()), first), area),
            keptWithin(QRect(QPoint(area.right() + 1 - second.width(), area.top()), second), area)};
}

QFont font(int points, Family family, bool bold)
{
    // The layouts' sizes hold texts of Helvetica's widths. Liberation Sans has them, so the
    // texts fit their controls; a desktop's own font (often wider) would clip them. The
    // system font gets the same family for the same reason.
    QFont f = layoutFont(family == Family::DisplayLight ? QStringLiteral("DejaVu Sans")
                                                        : QStringLiteral("Helvetica Neue"),
                         points > 0 ? points : kStandardSize, bold);
    // For DisplayLight, the weight is set to Light after the font is built, replacing whatever
    // weight it had.
    if (family == Family::DisplayLight)
        f.setWeight(QFont::Light);
    return f;
}

// Entries, comma-separated: "N" is pixels, "N%" is a share of available, and "N*" or an empty or
// missing entry is a weight on what is left. "100,25%,*,2*" over 400 gives 100, 100, then 200
// split 1:2 as 66 and 133, and the leftover 1 goes to the last weighted column, making 134.
QList<int> columnWidths(const QString &widths, int columns, int available)
{
    // Negative column counts give an empty list.
    QList<int> result(std::max(columns, 0), 0);
    QList<double> shares(result.size(), 0.0);
    const QStringList entries = widths.split(QLatin1Char(','));
    int used = 0;
    double shareSum = 0;
    for (int c = 0; c < result.size(); ++c) {
        const QString entry = c < entries.size() ? entries[c].trimmed() : QString();
        if (entry.isEmpty() || entry.endsWith(QLatin1Char('*'))) {
            const QString weight = entry.chopped(entry.isEmpty() ? 0 : 1);
            bool ok = false;
            const double w = weight.toDouble(&ok);
            // A weight that does not parse, as in "*" alone or an empty entry, counts as 1.
            // Negative weights become 0, and such columns get width 0.
            shares[c] = ok ? std::max(w, 0.0) : 1.0;
            shareSum += shares[c];
        } else if (entry.endsWith(QLatin1Char('%'))) {
            result[c] = std::max(0, int(std::lround(available * entry.chopped(1).toDouble() / 100.0)));
            used += result[c];
        } else {
            // A pixel entry that does not parse gives 0.
            result[c] = std::max(0, int(std::lround(entry.toDouble())));
            used += result[c];
        }
    }
    // Fixed columns wider than available leave 0 for every weighted column.
    const int rest = std::max(0, available - used);
    if (shareSum > 0) {
        int given = 0;
        int last = -1;
        for (int c = 0; c < result.size(); ++c) {
            if (shares[c] <= 0)
                continue;
            result[c] = int(rest * shares[c] / shareSum);
            given += result[c];
            last = c;
        }
        // last is always set here, since a positive shareSum needs at least one positive share.
        result[last] += rest - given;   // rounding leftovers
    }
    return result;
}

namespace {

// Settings every control kind shares: name, place, focus number, visibility, enabled state.
template <typename W>
W *made(W *w, const char *name, const Geometry &g, int tab, bool hidden = false, bool disabled = false)
{
    w->setObjectName(QString::fromLatin1(name));
    place(w, g);
    // The focus-number property also marks the widget as a layout control for isLayoutControl.
    w->setProperty(kTabProperty, tab);
    w->setEnabled(!disabled);
    w->setVisible(!hidden);
    return w;
}

// A colour for enabled text that leaves the style's dimmed colour for disabled text.
void setTextColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    // Only Active and Inactive are set, leaving the Disabled group to the style.
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    w->setPalette(p);
}

bool isLayoutControl(const QObject *o)
{
    // Widgets not built by these factories lack the property and are left out of focus order,
    // along with their children.
    return o->isWidgetType() && o->property(kTabProperty).isValid();
}

// A container's controls in focus order, each followed by the controls it contains.
void collectFocusOrder(QWidget *container, QList<QWidget *> &out)
{
    QList<QWidget *> controls;
    // children() is in creation order, and stable_sort keeps that order for equal focus numbers.
    for (QObject *child : container->children())
        if (isLayoutControl(child))
            controls.append(static_cast<QWidget *>(child));
    std::stable_sort(controls.begin(), controls.end(), [](QWidget *a, QWidget *b) {
        return a->property(kTabProperty).toInt() < b->property(kTabProperty).toInt();
    });
    for (QWidget *w : controls) {
        // Only tab-focusable controls join the order, but every control is searched for children,
        // so controls inside a rectangle or canvas are reached.
        if (w->focusPolicy() & Qt::TabFocus)
            out.append(w);
        if (auto *panel = qobject_cast<QStackedWidget *>(w)) {
            // A stacked panel's pages are walked in page order, hidden pages included; the pages
            // themselves carry no focus number.
            for (int i = 0; i < panel->count(); ++i)
                collectFocusOrder(panel->widget(i), out);
        } else {
            collectFocusOrder(w, out);
        }
    }
}

// The page's buttons with the property (cancel) or the default flag, in creation order.
bool pressFirst(QWidget *page, bool cancel)
{
    const auto buttons = page->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        const bool flagged = cancel ? b->property(kCancelProperty).toBool() : b->isDefault();
        // isVisibleTo(page) skips buttons hidden within the page, such as those on an inactive
        // nested page. Only the first match is clicked.
        if (flagged && b->isVisibleTo(page) && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return false;
}

// A modal window of another is up: its keys are not the page's, even where the page's
// window still holds the focus.
bool underModal(const QWidget *page)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != page->window();
}

} // namespace

QLabel *label(QWidget *parent, const char *name, const Geometry &g, const QString &text, int tab,
              const LabelStyle &style)
{
    auto *w = new QLabel(parent);
    w->setTextFormat(Qt::PlainText);
    w->setText(text);
    // Labels draw their text from the top, as the layouts expect.
    w->setAlignment(style.align | Qt::AlignTop);
    w->setWordWrap(style.wrap);
    w->setFont(font(style.size, style.family, style.bold));
    setTextColour(w, QPalette::WindowText, style.colour);
    return made(w, name, g, tab, style.hidden, style.disabled);
}

QPushButton *pushButton(QWidget *parent, const char *name, const Geometry &g, const QString &caption,
                        int tab, const ButtonStyle &style)
{
    auto *w = new QPushButton(caption, parent);
    w->setFont(font(style.size, style.family));
    // Auto-default is off, so only buttons explicitly flagged default count as default for
    // pressDefault and finishPage.
    w->setAutoDefault(false);
    w->setDefault(style.isDefault);
    if (style.cancel)
        w->setProperty(kCancelProperty, true);
    return made(w, name, g, tab, style.hidden, style.disabled);
}

QLineEdit *textField(QWidget *parent, const char *name, const Geometry &g, const QString &text, int tab,
                     const FieldStyle &style)
{
    auto *w = new QLineEdit(text, parent);
    w->setFont(font(style.size, style.family));
    w->setAlignment(style.align | Qt::AlignVCenter);
    w->setPlaceholderText(style.cue);
    w->setAttribute(Qt::WA_MacShowFocusRect, style.focusRing);
    setTextColour(w, QPalette::Text, Qt::black);
    QPalette p = w->palette();
    // A white base with black text, whatever the platform palette.
    p.setColor(QPalette::Base, Qt::white);
    w->setPalette(p);
    return made(w, name, g, tab, style.hidden, style.disabled);
}

QComboBox *popupMenu(QWidget *parent, const char *name, const Geometry &g, const QString &rows, int tab,
                     const PopupStyle &style)
{
    auto *w = new PopupMenu(parent);
    w->setFont(font(style.size, style.family));
    if (!rows.isEmpty()) {
        // Rows are separated by carriage returns, and one trailing empty row is dropped: "A\rB\r"
        // gives A and B.
        QStringList items = rows.split(QLatin1Char('\r'));
        if (items.size() > 1 && items.last().isEmpty())
            items.removeLast();
        for (const QString &row : items) {
            // A doubled ampersand stands for one, as in the platform's menus; the row keeps its
            // stored text beside the shown one.
            w->addItem(QString(row).replace(QStringLiteral("&&"), QStringLiteral("&")), row);
        }
        w->setCurrentIndex(0);
    }
    return made(w, name, g, tab, style.hidden, style.disabled);
}

QCheckBox *checkBox(QWidget *parent, const char *name, const Geometry &g, const QString &caption, int tab,
                    const CheckStyle &style)
{
    auto *w = new QCheckBox(caption, parent);
    w->setFont(font(style.size, style.family));
    w->setChecked(style.checked);
    return made(w, name, g, tab, style.hidden, style.disabled);
}

ListBox *listBox(QWidget *parent, const char *name, const Geometry &g, int tab, const ListStyle &style)
{
    auto *w = new ListBox(parent, style.columns, style.widths);
    w->setFont(font(style.size, style.family));
    w->requiresSelection = style.requiresSelection;
    w->setFrameShape(style.border ? QFrame::StyledPanel : QFrame::NoFrame);
    // Without a given row height, rows are the font's height plus 6 pixels.
    const int rowHeight = style.rowHeight > 0 ? style.rowHeight : QFontMetrics(w->font()).height() + 6;
    w->verticalHeader()->setMinimumSectionSize(0);
    w->verticalHeader()->setDefaultSectionSize(rowHeight);
    made(w, name, g, tab, style.hidden);
    // Widths are applied after placement so they use the placed viewport; later viewport resizes
    // redo them.
    w->setColumnWidths(style.widths);
    return w;
}

Canvas *canvas(QWidget *parent, const char *name, const Geometry &g, int tab, bool hidden)
{
    return made(new Canvas(parent), name, g, tab, hidden);
}

Rectangle *rectangle(QWidget *parent, const char *name, const Geometry &g, int tab,
                     const RectangleStyle &style)
{
    auto *w = new Rectangle(parent);
    w->fillColor = style.fill;
    w->borderWidth = style.border;
    w->topLeftColor = style.topLeft;
    w->bottomRightColor = style.bottomRight;
    return made(w, name, g, tab);
}

RoundRectangle *roundRectangle(QWidget *parent, const char *name, const Geometry &g, int tab,
                               const RoundRectangleStyle &style)
{
    auto *w = new RoundRectangle(parent);
    w->fillColor = style.fill;
    w->borderWidth = style.border;
    w->borderColor = style.borderColour;
    w->ovalWidth = style.ovalWidth;
    w->ovalHeight = style.ovalHeight;
    return made(w, name, g, tab);
}

QStackedWidget *pagePanel(QWidget *parent, const char *name, const Geometry &g, int tab, int pages)
{
    auto *w = made(new QStackedWidget(parent), name, g, tab);
    for (int i = 0; i < pages; ++i) {
        // Each page has the panel's rect before anything is placed on it.
        auto *page = new QWidget(w);
        page->setGeometry(w->rect());
        w->addWidget(page);
    }
    w->setCurrentIndex(0);
    return w;
}

ProgressWheel *progressWheel(QWidget *parent, const char *name, const Geometry &g, int tab, bool turning)
{
    // A wheel made not turning is made disabled, which keeps its timer stopped.
    return made(new ProgressWheel(parent), name, g, tab, false, !turning);
}

void beginPage(QWidget *page, const QWidget *panel, const char *name)
{
    page->setObjectName(QString::fromLatin1(name));
    page->setGeometry(panel->rect());
}

QList<QWidget *> focusOrder(QWidget *page)
{
    QList<QWidget *> order;
    collectFocusOrder(page, order);
    return order;
}

void finishPage(QWidget *page)
{
    // Each control is chained to the one after it, so Tab follows focus numbers across nested
    // containers.
    const QList<QWidget *> order = focusOrder(page);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    bool anyCancel = false;
    bool anyDefault = false;
    // findChildren searches recursively, so a cancel or default button on a nested page also
    // installs the shortcut.
    for (QPushButton *b : page->findChildren<QPushButton *>()) {
        anyCancel = anyCancel || b->property(kCancelProperty).toBool();
        anyDefault = anyDefault || b->isDefault();
    }
    if (anyCancel) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), page);
        // The shortcut fires only while focus is inside this page, so pages of one panel do not
        // answer each other's keys.
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(escape, &QShortcut::activated, page, [page] {
            if (!underModal(page))
                pressCancel(page);
        });
    }
    if (anyDefault) {
        // Both the main Return key and the keypad Enter press the default button.
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto *enter = new QShortcut(QKeySequence(key), page);
            enter->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(enter, &QShortcut::activated, page, [page] {
                if (!underModal(page))
                    pressDefault(page);
            });
        }
    }
}

bool pressCancel(QWidget *page)
{
    return pressFirst(page, true);
}

bool pressDefault(QWidget *page)
{
    return pressFirst(page, false);
}

} // namespace WindowLayout
