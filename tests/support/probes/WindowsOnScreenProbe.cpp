// The main window on a real X display (under a window manager), driven as a user drives it,
// reporting where its windows stand; saves a grab of the screen. Run by tests under Xvfb.
//   WindowsOnScreenProbe guide <screen grab file>
//     The wizard's road to the extraction window: page 18 "Web Browser", Next, page 10's
//     first site, Next. Once the extraction window and its guide are on the screen it prints
//     "area=<the screen's available area>", "extraction=<frame>", "guide=<frame>",
//     "covered=<window>/<control>" for each control of
//     one window under the other's frame and "outside=<line>" for a window passing the
//     screen's area; then clicks the guide's Next and prints "step=<the guide's step>".
//   WindowsOnScreenProbe grow <screen grab file> <frame top>
//     Puts the window's frame at that top, Ctrl+Alt-clicks the Maintenance tab and, once the
//     window has grown, prints "height=<height>" and an "outside=<line>" for each edge of
//     its frame beyond the screen's area.
// A frame is "<left>,<top> <width>x<height>". Ends with 0 once reported; a message box
// instead prints "message=<its text>" and ends with 3.

#include "OnScreen.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/Window1.h"
#include "extraction/ExtracWindow.h"
#include "guide/instrWin.h"
#include "platform/Modifiers.h"
#include "platform/Notifier.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"
#include "settings/UtilityMod.h"
#include "widgets/GridDisplayListbox.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

bool onScreen(const QWidget *window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// The controls of `window` a user works with that lie, in the part of them the window shows,
// under the frame of `other`. A scroll bar is left out: it scrolls along the part in sight.
QStringList covered(const QWidget *window, const QWidget *other)
{
    const QRect shown(window->mapToGlobal(QPoint()), window->size());
    QStringList out;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisible() || qobject_cast<const QScrollBar *>(control)
            || !(qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QComboBox *>(control)
                 || qobject_cast<const QLineEdit *>(control) || qobject_cast<const QAbstractSlider *>(control)))
            continue;
        const QRect part = QRect(control->mapToGlobal(QPoint()), control->size()).intersected(shown);
        if (part.intersects(other->frameGeometry()))
            out << QStringLiteral("%1/%2 (%3)").arg(QLatin1String(window->metaObject()->className()), control->objectName(),
                                                     QLatin1String(control->metaObject()->className()));
    }
    return out;
}

void leave(const QString &grabFile)
{
    if (!grabFile.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(grabFile);
    ::_exit(0);
}

// Calls `step` every 50 ms until it returns true; once a frame has stayed put for a few
// calls in a row the window manager has settled.
void every50ms(std::function<bool()> step)
{
    auto *timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (step())
            timer->stop();
    });
    timer->start();
}

struct Steady {
    QList<QRect> last;
    int count = 0;
    bool still(const QList<QRect> &now)
    {
        count = now == last ? count + 1 : 0;
        last = now;
        return count >= 5;
    }
};

void guide(Window1 *window, const QString &grabFile)
{
    Wizard::setExtractionWindow(ExtracWindow::openFromWizard);
    auto steady = std::make_shared<Steady>();
    auto clicked = std::make_shared<int>(-1);
    every50ms([=] {
        ExtracWindow *extraction = ExtracWindow::existing();
        instrWin *guide = instrWin::existing();
        if (!onScreen(extraction) || !onScreen(guide))
            return false;
        if (*clicked >= 0) {
            // The slide ends with Next enabled again; a click that never arrived ends
            // the same after a while.
            if (!(guide->pageOn > 0 && guide->nextBtn->isEnabled()) && ++*clicked < 100)
                return false;
            say(QStringLiteral("step=%1").arg(guide->pageOn + 1));
            leave(grabFile);
        }
        if (!steady->still({extraction->frameGeometry(), guide->frameGeometry()}))
            return false;
        say(QStringLiteral("area=") + text(extraction->screen()->availableGeometry()));
        say(QStringLiteral("extraction=") + text(extraction->frameGeometry()));
        say(QStringLiteral("guide=") + text(guide->frameGeometry()));
        for (const QString &line : covered(extraction, guide) + covered(guide, extraction))
            say(QStringLiteral("covered=") + line);
        for (const QString &line : TestSupport::outsideScreen(extraction) + TestSupport::outsideScreen(guide))
            say(QStringLiteral("outside=") + line);
        // As the mouse clicks: through the window system, where a modal window holds it.
        QTest::mouseClick(guide->windowHandle(), Qt::LeftButton, {},
                          guide->nextBtn->mapTo(guide, guide->nextBtn->rect().center()));
        *clicked = 0;
        return false;
    });
    // The user goes on once the main window is on the screen in its frame.
    auto framed = std::make_shared<Steady>();
    every50ms([=] {
        if (!onScreen(window) || window->windowHandle()->frameMargins().isNull()
            || !framed->still({window->frameGeometry()}))
            return false;
        // The record as the earlier pages leave it.
        UtilityMod::SetPrintSetDefaults();
        UtilityMod::printerVars.set(QStringLiteral("Name"), QStringLiteral("Argox OS-2140"));
        window->PagePanel3->setCurrentIndex(WizardFlow::whatAppPage);
        auto *apps = window->control<QComboBox>(QStringLiteral("courierPop1"));
        apps->setCurrentIndex(apps->findText(QStringLiteral("Web Browser"), Qt::MatchStartsWith));
        QTest::mouseClick(window->control<QPushButton>(QStringLiteral("whatAppNextBtn")), Qt::LeftButton);
        if (window->PagePanel3->currentIndex() != WizardFlow::courierPage) {
            say(QStringLiteral("page=%1").arg(window->PagePanel3->currentIndex()));
            ::_exit(2);
        }
        // Runs the extraction window, modally, from a call of its own.
        QTimer::singleShot(0, window, [window] {
            QTest::mouseClick(window->control<QPushButton>(QStringLiteral("nextBtn821")), Qt::LeftButton);
        });
        return true;
    });
}

void grow(Window1 *window, const QString &grabFile, int top)
{
    auto steady = std::make_shared<Steady>();
    auto clicked = std::make_shared<bool>(false);
    every50ms([=] {
        if (!onScreen(window) || !steady->still({window->frameGeometry()}))
            return false;
        if (!*clicked) {
            if (window->frameGeometry().top() != top) {
                window->move(window->frameGeometry().left(), top);
                return false;
            }
            Modifiers::setForTesting(Modifiers::State{.option = true, .control = true});
            const QPoint cell =
                window->MainTabs->viewport()->mapTo(window, QPoint(Window1::kMaintenanceTab * 240 + 120, 20));
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, cell);
            *clicked = true;
            return false;
        }
        if (window->minimumHeight() != window->maximumHeight() || window->height() <= Window1::kMaintenanceHeight)
            return false;
        say(QStringLiteral("height=%1").arg(window->height()));
        for (const QString &line : TestSupport::outsideScreen(window))
            say(QStringLiteral("outside=") + line);
        leave(grabFile);
        return true;
    });
}

} // namespace

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    const QStringList args = app.arguments();
    MenuBar1::instance();
    // A message instead of a window is the report.
    Notifier::setHandler([](const Notifier::Shown &shown) {
        say(QStringLiteral("message=") + shown.text);
        ::_exit(3);
        return 0;
    });
    Window1::fillprintmenuHandler() = [](QComboBox *) {};
    Window1 *window = Window1::instance();
    window->setObjectName(QStringLiteral("Window1"));
    window->show();
    if (args.value(1) == QLatin1String("guide"))
        guide(window, args.value(2));
    else if (args.value(1) == QLatin1String("grow"))
        grow(window, args.value(2), args.value(3).toInt());
    else
        return 64;
    return app.exec();
}
