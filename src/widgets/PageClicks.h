#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class LumoCocoaAnimation;
class QStackedWidget;
class QWidget;

// A click acts on the page it was made on. A page change may run for a while inside the
// click that asked for it (the device search runs inside Next), and a slide brings the
// next page in under the pointer; the second press of a double click made meanwhile would
// reach the next page's control at the same place, such as its own Next. That press, with
// the rest of its click, is dropped, and so is a press made while a page slides.
//
// Keys act on the page on screen too. Pages that slide wait beside the window, shown and
// enabled, so Qt's focus chain reaches them: the focus passed on by a control disabled
// while it had it, or by Tab, skips whatever lies outside the window, and once a slide
// ends the focus leaves the page that slid out for the one that came in. Keys given while
// a page slides are dropped.
class PageClicks : public QObject
{
    Q_OBJECT
public:
    // Watches the presses that reach `window`'s native window, and the focus and keys of
    // its controls; every page change of `panels` and every slide of `slides` is a new
    // showing.
    PageClicks(QWidget *window, const QList<QStackedWidget *> &panels, const QList<LumoCocoaAnimation *> &slides = {});

    // The rule, in the input events' own clock: a press takes effect unless it is the
    // second press of a double click (within `interval` ms and `distance` pixels of the
    // press before it) whose first press was made while another page was shown.
    struct Press {
        quint64 timestamp = 0;
        QPoint position;
        quint64 showing = 0;   // counts the page changes
    };
    static bool secondPressOnAnotherPage(const Press &earlier, const Press &press, int interval, int distance);

    // Some of the control lies inside its window, not cut off by a parent.
    static bool onScreen(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool sliding() const;
    bool ofWindow(const QObject *object) const;
    bool takesFocus(const QWidget *control) const;
    // The first control from `from` on (not `from` itself) that takes the focus on screen.
    QWidget *nextOnScreen(QWidget *from, bool forward) const;
    // A control outside the window that got the focus hands it on along the chain.
    bool focusLeftTheScreen(QWidget *control, Qt::FocusReason reason);
    void focusAfterSlide();

    QWidget *m_window;
    QList<QPointer<LumoCocoaAnimation>> m_slides;
    std::optional<Press> m_lastPress;
    quint64 m_showing = 0;
    bool m_dropping = false;
};
