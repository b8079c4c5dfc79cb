#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

#include <optional>

class LumoCocoaAnimation;
class QStackedWidget;
class QWidget;

// A click acts on the page it was made on. A page change may run for a while inside the
// click that asked for it (the device search runs inside Next), and a slide brings the
// next page in under the pointer; the second press of a double click made meanwhile would
// reach the next page's control at the same place, such as its own Next. That press, with
// the rest of its click, is dropped, and so is a press made while a page slides.
class PageClicks : public QObject
{
    Q_OBJECT
public:
    // Watches the presses that reach `window` (from its native window, once it has one);
    // every page change of `panels` and every slide of `slides` is a new showing.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchNativeWindow();
    bool sliding() const;

    QWidget *m_window;
    QList<QPointer<LumoCocoaAnimation>> m_slides;
    QPointer<QWindow> m_native;
    std::optional<Press> m_lastPress;
    quint64 m_showing = 0;
    bool m_dropping = false;
};
