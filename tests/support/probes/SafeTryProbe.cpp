// The utility's own main (src/main.cpp, built into this program under another name) with a
// hand that does what a user does on a first start: it types the password
// (TOLVANE_FAKE_PASSWORD, else the fixture password) into the credential prompt and presses
// Return. Once the start-up has finished it prints what the main window shows and leaves:
//   page=<wizard page> tab=<tab> panel=<main panel page>
// or, when the error window shows instead, "errors=<its rows, joined by |>" and exit code 2;
// when a message box shows, "message=<its text>" and exit code 3.
// With TOLVANE_PROBE_GRAB set, the window is saved there as a picture. With TOLVANE_PROBE_FRAME
// set, the window manager's frame is reported first and the screen saved there as a picture.
// With TOLVANE_PROBE_LEAVE set (quit, escape, ctrl-q or close; needs the xcb platform), the
// hand leaves the first prompt that way instead, once it is on the screen with the focus,
// prints "left=<way>" and leaves the ending to the utility; a start-up that goes on past the
// prompt prints "started" and exits with 5.
// Run by tests/app.

#include "admin/askwin.h"
#include "admin/errors.h"
#include "app/Window1.h"
#include "widgets/GridDisplayListbox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

int tolvaneUtilityMain(int argc, char **argv);

namespace {

// The window manager's frame around the main window after the user has switched to the
// Maintenance tab and back, each switch a height change: "frame=<left>,<top>,<right>,<bottom>".
void reportFrame(Window1 *window)
{
    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    QTest::qWaitFor([window] { return window->height() == Window1::kMaintenanceHeight; }, 5000);
    window->MainTabs->setSelectedCell(Window1::kInstallTab);
    QTest::qWaitFor([window] { return window->height() < Window1::kMaintenanceHeight; }, 5000);
    // The window manager redraws its frame after the last change: nothing more comes.
    QTest::qWait(500);
    const QMargins frame = window->windowHandle()->frameMargins();
    std::printf("frame=%d,%d,%d,%d\n", frame.left(), frame.top(), frame.right(), frame.bottom());
    // The screen as the user sees it, the window manager's frame included.
    window->screen()->grabWindow(0).save(qEnvironmentVariable("TOLVANE_PROBE_FRAME"));
}

void report(Window1 *window)
{
    if (qEnvironmentVariableIsSet("TOLVANE_PROBE_FRAME"))
        reportFrame(window);
    std::printf("page=%d tab=%d panel=%d\n", window->PagePanel3->currentIndex(), window->TabPanel1->currentIndex(),
                window->mainPanel->currentIndex());
    if (const QByteArray grab = qgetenv("TOLVANE_PROBE_GRAB"); !grab.isEmpty())
        window->grab().save(QString::fromLocal8Bit(grab));
    std::fflush(stdout);
    ::_exit(0);
}

void reportErrors(errors *window)
{
    QStringList rows;
    for (int i = 0; i < window->Listbox1()->count(); ++i)
        rows << window->Listbox1()->item(i)->text().replace(u'\n', u' ');
    std::printf("errors=%s title=%s\n", qPrintable(rows.join(u'|')), qPrintable(window->windowTitle()));
    std::fflush(stdout);
    ::_exit(2);
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// What a window manager sends when its close button is pressed.
void sendDeleteWindow(QWindow *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        std::printf("no X connection for close\n");
        std::fflush(stdout);
        ::_exit(6);
    }
    xcb_connection_t *connection = x11->connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

// Keys and clicks go in through the window, as the window system hands them over.
void leavePrompt(askwin *prompt, const QByteArray &way)
{
    QWindow *window = prompt->windowHandle();
    if (way == "quit") {
        const QPushButton *quit = prompt->PushButton2();
        QTest::mouseClick(window, Qt::LeftButton, {}, quit->mapTo(prompt, quit->rect().center()));
    } else if (way == "escape") {
        QTest::keyClick(window, Qt::Key_Escape);
    } else if (way == "ctrl-q") {
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    } else if (way == "close") {
        sendDeleteWindow(window);
    } else {
        std::printf("unknown way out: %s\n", way.constData());
        std::fflush(stdout);
        ::_exit(6);
    }
    std::printf("left=%s\n", way.constData());
    std::fflush(stdout);
}

void startHand()
{
    // Posted: the event loop runs it once the application is built.
    QMetaObject::invokeMethod(qApp, [] {
        auto *hand = new QTimer(qApp);
        hand->setInterval(20);
        QObject::connect(hand, &QTimer::timeout, [] {
            static QPointer<askwin> answered;
            static bool watching = false;
            const QByteArray leave = qgetenv("TOLVANE_PROBE_LEAVE");
            Window1 *window = Window1::existing();
            if (window && !watching) {
                watching = true;
                if (leave.isEmpty()) {
                    QObject::connect(window, &Window1::startupFinished, window,
                                     [window] { QTimer::singleShot(0, window, [window] { report(window); }); });
                } else {
                    QObject::connect(window, &Window1::startupFinished, window, [] {
                        std::printf("started\n");
                        std::fflush(stdout);
                        ::_exit(5);
                    });
                }
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *failures = qobject_cast<errors *>(modal)) {
                reportErrors(failures);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                // No message is expected on the way: say which, and leave.
                std::printf("message=%s\n", qPrintable(box->text()));
                std::fflush(stdout);
                ::_exit(3);
            } else if (auto *prompt = qobject_cast<askwin *>(modal); prompt && prompt != answered && !leave.isEmpty()) {
                if (!prompt->windowHandle() || !prompt->windowHandle()->isExposed() || !prompt->isActiveWindow())
                    return;
                answered = prompt;
                leavePrompt(prompt, leave);
            } else if (auto *prompt = qobject_cast<askwin *>(modal); prompt && prompt != answered) {
                answered = prompt;
                const QByteArray password = qgetenv("TOLVANE_FAKE_PASSWORD");
                QLineEdit *field = prompt->EditField1(0);
                field->setFocus();
                QTest::keyClicks(field, password.isEmpty() ? QStringLiteral("fixture-password")
                                                           : QString::fromUtf8(password));
                QTest::keyClick(field, Qt::Key_Return);
            }
        });
        hand->start();
    }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startHand)

int main(int argc, char **argv)
{
    return tolvaneUtilityMain(argc, argv);
}
