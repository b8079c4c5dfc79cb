#include "discovery/AddressCheckRun.h"

#include "widgets/Label.h"
#include "widgets/Pictures.h"
#include "widgets/WindowLayout.h"
#include "widgets/waitWin.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace Discovery {

namespace {

// Notes that a widget was hidden by the program (a page switch, a tab switch, a close);
// a window minimised by the user is no leaving.
class LeaveWatch : public QObject
{
public:
    explicit LeaveWatch(QWidget *watched)
        : m_watched(watched)
    {
        if (watched)
            watched->installEventFilter(this);
    }
    ~LeaveWatch() override
    {
        if (m_watched)
            m_watched->removeEventFilter(this);
    }
    LeaveWatch(const LeaveWatch &) = delete;
    LeaveWatch &operator=(const LeaveWatch &) = delete;

    // Hidden since the watch began, or gone.
    bool left() const { return m_hidden || !m_watched; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_hidden = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_watched;
    bool m_hidden = false;
};

bool onMenuBar(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QMenuBar *>(widget))
            return true;
    }
    return false;
}

// The user may still leave the form while it is checked: a press on one of its buttons on
// screen and not locked (Back), or in its window outside it (another tab) but for the menu
// bar, whose menus would run their items inside the check. It then ends the check through
// the watch above; all other input is dropped.
InputDrop::WayOut waysOutOf(QWidget *form)
{
    const QPointer<QWidget> held = form;
    return [held](QWindow *window, const QPointF &at) {
        if (!held)
            return false;
        QWidget *top = held->window();
        if (top->windowHandle() != window)
            return false;
        QWidget *hit = top->childAt(at.toPoint());
        if (!hit)
            return false;
        if (hit != held && !held->isAncestorOf(hit))
            return !onMenuBar(hit);
        const auto *button = qobject_cast<QPushButton *>(hit);
        return button && button->isEnabled() && button->isVisible();
    };
}

} // namespace

std::optional<AddressCheck> runAddressCheck(QWidget *form, const QString &typedAddress,
                                            const QString &protocolItem, Canvas *status,
                                            const QList<QPushButton *> &locked, int timeoutMs)
{
    // The keyboard goes back where it was when the wait window closes.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    // The window goes on during the probe: what it holds may close meanwhile.
    const QPointer<waitWin> wait = new waitWin(form ? form->window() : nullptr);
    wait->mainLbl->setText(QString::fromUtf8(kCheckingWaitText));
    wait->show();
    wait->repaint();
    QList<std::pair<QPointer<QPushButton>, bool>> states;
    for (QPushButton *button : locked) {
        states.append({button, button->isEnabled()});
        button->setEnabled(false);
    }

    const QPointer<Canvas> shown = status;
    const LeaveWatch watch(form);
    const AddressCheck check =
        checkprinterip(typedAddress, protocolItem, timeoutMs, [&watch] { return watch.left(); }, waysOutOf(form));
    const bool left = watch.left();
    if (shown && !left) {
        shown->setBackdrop(check.responded ? Pictures::tick() : Pictures::exclaim());
        shown->setToolTip(check.helpTag);
    }

    if (wait)
        wait->close();
    // The keyboard stays where the user put it after leaving.
    if (focused && !left) {
        focused->activateWindow();
        focused->setFocus();
    }
    for (const auto &[button, enabled] : states) {
        if (button)
            button->setEnabled(enabled);
    }
    if (left)
        return std::nullopt;
    return check;
}

} // namespace Discovery
