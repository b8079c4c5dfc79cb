#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace TestSupport {

// Counts the presses that reach a widget itself.
class PressCount : public QObject
{
public:
    explicit PressCount(QWidget *widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// Notes, for the presses the window system hands to a window, whether `during` held then.
// It watches from the application, made after the window's own filters: it sees each
// press before they do.
class PressesHandedIn : public QObject
{
public:
    PressesHandedIn(QWidget *window, std::function<bool()> during)
        : m_window(window->windowHandle())
        , m_during(std::move(during))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int presses = 0;
    int during = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched == m_window) {
            ++presses;
            during += m_during() ? 1 : 0;
        }
        return false;
    }

private:
    QWindow *m_window;
    std::function<bool()> m_during;
};

} // namespace TestSupport
