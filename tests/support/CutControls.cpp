#include "CutControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace TestSupport {

namespace {

// What a user reads or works: panels, pages, canvases and rectangles lie behind controls and
// may reach past the window's edge by design, as panels do below the window's height.
bool isControl(const QWidget *w)
{
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSlider *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w);
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The style options the controls paint with; Qt keeps their builders protected.
struct ComboOption : QComboBox {
    static QStyleOptionComboBox of(const QComboBox *box)
    {
        QStyleOptionComboBox option;
        (box->*&ComboOption::initStyleOption)(&option);
        return option;
    }
};
struct FieldOption : QLineEdit {
    static QStyleOptionFrame of(const QLineEdit *field)
    {
        QStyleOptionFrame option;
        (field->*&FieldOption::initStyleOption)(&option);
        return option;
    }
};
struct ViewOption : QAbstractItemView {
    static QStyleOptionViewItem of(const QAbstractItemView *view)
    {
        QStyleOptionViewItem option;
        (view->*&ViewOption::initViewItemOption)(&option);
        return option;
    }
};

// A text shown cut is fine only where its tooltip gives it whole.
bool cutWithoutTip(const QString &text, int needed, int room, const QString &tip)
{
    return !text.isEmpty() && needed > room && tip != text;
}

// The closed popup shows its current text in the edit field, less a pixel each side.
QStringList cutComboText(const QComboBox *box)
{
    if (box->isEditable())
        return {};
    const QStyleOptionComboBox option = ComboOption::of(box);
    QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    room.adjust(1, 0, -1, 0);
    if (!option.currentIcon.isNull())
        room.setLeft(room.left() + option.iconSize.width() + 4);
    const QString text = box->currentText();
    if (cutWithoutTip(text, box->fontMetrics().horizontalAdvance(text), room.width(), box->toolTip()))
        return {box->currentText()};
    return {};
}

// A field scrolls its text within its contents, less its margins and two pixels each side.
QStringList cutFieldText(const QLineEdit *field)
{
    if (qobject_cast<const QComboBox *>(field->parentWidget()))
        return {};
    const QStyleOptionFrame option = FieldOption::of(field);
    const QRect room = field->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins())
                           .adjusted(2, 0, -2, 0);
    const QString text = field->displayText();
    if (cutWithoutTip(text, field->fontMetrics().horizontalAdvance(text), room.width(), field->toolTip()))
        return {text};
    return {};
}

// A plain-text label's room and the size its text needs there, wrapped or by its own lines;
// none for pictures and rich text.
std::optional<std::pair<QRect, QSize>> labelText(const QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return std::nullopt;
    const int margin = label->margin() + std::max(label->indent(), 0);
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics = label->fontMetrics();
    int width = 0;
    int height = 0;
    if (label->wordWrap()) {
        width = room.width();
        height = label->heightForWidth(label->width());
        height -= label->height() - room.height();
    } else {
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")));
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        height = metrics.height() + int(lines.size() - 1) * metrics.lineSpacing();
    }
    return std::pair{room, QSize(width, height)};
}

QStringList cutLabelText(const QLabel *label)
{
    const auto text = labelText(label);
    if (!text)
        return {};
    const auto &[room, needed] = *text;
    if (label->toolTip() != label->text() && (needed.width() > room.width() || needed.height() > room.height()))
        return {label->text()};
    return {};
}

// A label's text that a control or picture stacked above it covers in part: a tooltip
// does not make that readable.
QStringList coveredLabelText(const QLabel *label)
{
    const auto text = labelText(label);
    const QWidget *parent = label->parentWidget();
    if (!text || !parent)
        return {};
    const auto &[room, needed] = *text;
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const QRect drawn = QStyle::alignedRect(label->layoutDirection(), align, needed.boundedTo(room.size()), room)
                            .translated(label->pos());
    const QObjectList &siblings = parent->children();
    for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
        const auto *above = qobject_cast<const QWidget *>(siblings[i]);
        // A veil over the whole of what it lies on (a question's dimmed backdrop) covers
        // every text alike, by design.
        if (above && !above->isWindow() && !above->isHidden() && above->geometry().intersects(drawn)
            && !above->geometry().contains(parent->rect()))
            return {above->objectName()};
    }
    return {};
}

// Rows of a list, table or tree: each cell's text against the cell, as its delegate lays it out.
QStringList cutRowTexts(const QAbstractItemView *view)
{
    QStringList cut;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return cut;
    const QRect shown = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QRect cell = view->visualRect(index);
            // A list's rows may reach past its viewport: what shows is the part inside.
            const QRect room = cell & shown;
            if (cell.width() <= 0 || room.isEmpty())
                continue;
            QStyleOptionViewItem option = ViewOption::of(view);
            option.rect = cell;
            const QSize needed = view->itemDelegateForIndex(index)->sizeHint(option, index);
            // A wrapping cell fits the text to its width and grows down instead.
            const bool wraps = option.features.testFlag(QStyleOptionViewItem::WrapText);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (cutWithoutTip(text, wraps ? needed.height() : needed.width(), wraps ? room.height() : room.width(),
                              index.data(Qt::ToolTipRole).toString()))
                cut << text;
        }
    }
    return cut;
}

// The texts a control shows cut (elided or clipped) with no tooltip giving them whole.
QStringList cutTexts(const QWidget *w)
{
    if (const auto *box = qobject_cast<const QComboBox *>(w))
        return cutComboText(box);
    if (const auto *field = qobject_cast<const QLineEdit *>(w))
        return cutFieldText(field);
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return cutLabelText(label);
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w); view && !qobject_cast<const QHeaderView *>(w))
        return cutRowTexts(view);
    return {};
}

} // namespace

QStringList cutControls(const QWidget *window)
{
    QStringList found;
    // `seen`: the part of the window that `parent`'s children can show in, in window coordinates.
    const std::function<void(const QWidget *, const QRect &)> walk = [&](const QWidget *parent, const QRect &seen) {
        for (const QObject *child : parent->children()) {
            const auto *w = qobject_cast<const QWidget *>(child);
            if (!w || w->isWindow() || w->isHidden())
                continue;
            const QRect rect(w->mapTo(window, QPoint()), w->size());
            const QRect part = rect & seen;
            if (part.isEmpty())
                continue;
            const QString where = QStringLiteral("%1 (%2) at %3")
                                      .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                                           describe(rect));
            // A frame line may meet the edge, as the window's bars do: what the frame holds
            // must show whole.
            const auto *frame = qobject_cast<const QFrame *>(w);
            const int line = frame ? frame->frameWidth() : 0;
            if (!seen.contains(rect.adjusted(line, line, -line, -line)) && isControl(w))
                found << QStringLiteral("%1, seen %2").arg(where, describe(part));
            for (const QString &text : cutTexts(w))
                found << QStringLiteral("%1, text cut without a tooltip: \"%2\"").arg(where, text);
            if (const auto *label = qobject_cast<const QLabel *>(w))
                for (const QString &above : coveredLabelText(label))
                    found << QStringLiteral("%1, text under %2: \"%3\"").arg(where, above, label->text());
            const auto *area = qobject_cast<const QAbstractScrollArea *>(parent);
            if (area && area->viewport() == w)
                continue;
            walk(w, part);
        }
    };
    walk(window, window->rect());
    return found;
}

} // namespace TestSupport
