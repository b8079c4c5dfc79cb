/*
 * A row of checkable push buttons in an exclusive button group, laid side by side in the order of
 * m_segments. A style sheet draws them as one bar, keyed on each button's "first" and "last"
 * properties. relayout sets those properties, repolishes each button and places it at the running
 * x at the control's full height; it runs after every append, removal, width change and resize.
 * Group clicks are turned into indexes and re-emitted as segmentClicked. setSelectedIndex only
 * changes checked states, which emit no click.
 */
#include "widgets/SegmentedControl.h"

#include "platform/InputDrop.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include <vector>

namespace {

// One bar: square inner edges, rounded outer ones, the chosen segment filled.
const char kStyle[] = R"(
QPushButton { border: 1px solid #a8a8a8; border-left-width: 0; background: #fdfdfd; color: #202020;
              padding: 0; margin: 0; }
QPushButton[first="true"] { border-left-width: 1px; border-top-left-radius: 5px; border-bottom-left-radius: 5px; }
QPushButton[last="true"] { border-top-right-radius: 5px; border-bottom-right-radius: 5px; }
QPushButton:checked { background: #3478f6; color: white; }
QPushButton:pressed { background: #d8d8d8; }
)";

// A click a wait drops, run on a segment: its group would report it too and move the
// choice, which putting the segment's own state back does not undo. The whole group is
// silenced, and every button of it left as it was.
void quietClick(QObject *object, QEvent *timer)
{
    auto *button = static_cast<QAbstractButton *>(object);
    QButtonGroup *group = button->group();
    // Without a group, only the button itself is silenced and restored.
    const QList<QAbstractButton *> buttons = group ? group->buttons() : QList<QAbstractButton *>{button};
    // The blockers live until the function returns, so the restoring setChecked calls below also
    // emit nothing.
    std::vector<QSignalBlocker> quiet;
    quiet.reserve(buttons.size() + 1);
    QList<bool> checked;
    for (QAbstractButton *b : buttons) {
        quiet.emplace_back(b);
        checked.append(b->isChecked());
    }
    if (group)
        quiet.emplace_back(group);
    object->event(timer);
    const bool exclusive = group && group->exclusive();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // saved states go back, then restored.
    if (group)
        group->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(checked[i]);
    if (group)
        group->setExclusive(exclusive);
}

} // namespace

SegmentedControl::SegmentedControl(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    // Every constructor registers the same function with InputDrop.
    InputDrop::setQuietClick(quietClick);
    m_group->setExclusive(true);
    setStyleSheet(QString::fromLatin1(kStyle));
    connect(m_group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) {
        // A button not in m_segments gives -1 and no signal.
        const int index = int(m_segments.indexOf(static_cast<QPushButton *>(b)));
        if (index >= 0)
            Q_EMIT segmentClicked(index);
    });
}

QString SegmentedControl::caption(int index) const
{
    // value() gives null for an index out of range, so bad indexes yield an empty caption.
    const QPushButton *b = m_segments.value(index);
    return b ? b->text() : QString();
}

int SegmentedControl::segmentWidth(int index) const
{
    const QPushButton *b = m_segments.value(index);
    return b ? b->width() : 0;
}

void SegmentedControl::appendSegment(const QString &caption, int width)
{
    auto *b = new QPushButton(caption, this);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::TabFocus);
    b->setFont(font());
    b->resize(width, height());
    m_group->addButton(b);
    m_segments.append(b);
    // relayout runs before show, so the new button first appears in place with its corner
    // properties set.
    relayout();
    b->show();
}

void SegmentedControl::removeSegment(int index)
{
    if (index < 0 || index >= m_segments.size())
        return;
    QPushButton *b = m_segments.takeAt(index);
    m_group->removeButton(b);
    // Deleting the checked button leaves the exclusive group with none checked.
    delete b;
    relayout();
}

void SegmentedControl::setSegmentWidth(int index, int width)
{
    if (QPushButton *b = m_segments.value(index)) {
        b->resize(width, b->height());
        relayout();
    }
}

void SegmentedControl::sizeToFit()
{
    int w = 0;
    for (const QPushButton *b : std::as_const(m_segments))
        w += b->width();
    // Segments of 60, 80 and 60 pixels give a 200-pixel-wide control.
    resize(w, height());
}

int SegmentedControl::selectedIndex() const
{
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i]->isChecked())
            return i;
    }
    return -1;
}

void SegmentedControl::setSelectedIndex(int index)
{
    // -1 or any index out of range gives null and falls to the clearing path.
    if (QPushButton *b = m_segments.value(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; let go of it to clear the choice.
    m_group->setExclusive(false);
    for (QPushButton *b : std::as_const(m_segments))
        b->setChecked(false);
    m_group->setExclusive(true);
}

void SegmentedControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void SegmentedControl::relayout()
{
    int x = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        QPushButton *b = m_segments[i];
        b->setProperty("first", i == 0);
        b->setProperty("last", i == m_segments.size() - 1);
        // Repolishing makes the style sheet re-read the dynamic properties. Without it, the former
        // last segment would keep its rounded right corners after an append.
        b->style()->unpolish(b);
        b->style()->polish(b);
        b->setGeometry(x, 0, b->width(), height());
        x += b->width();
    }
}
