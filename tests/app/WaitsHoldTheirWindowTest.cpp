// A window manager's close given while a handler waits is carried out once that handler is
// done, after the messages it still shows, whatever wait it is and whether or not the
// handler holds its window itself: the wait holds it. The start's steps likewise.
#include "WindowFixture.h"

#include "LateAnswer.h"
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "WindowSystem.h"

#include "admin/DriverMod.h"
#include "admin/MainMod.h"
#include "admin/askwin.h"
#include "admin/collectWindow.h"
#include "app/App.h"
#include "discovery/AddressCheck.h"
#include "discovery/UsbDiscovery.h"
#include "extraction/PdfPageSource.h"
#include "guide/HttpFetch.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"
#include "settings/UtilityMod.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

namespace {

// Notes that the window manager's close of `window` reached the application, before any
// filter of the wait sees it.
class CloseSeen : public QObject
{
public:
    explicit CloseSeen(QWidget *window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CloseSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && m_window && watched == m_window->windowHandle())
            seen = true;
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

bool waiting()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Once a wait runs, gives the window manager's close of `window`, and once the close has
// reached the application, `release` (which lets the wait end).
class CloseDuringTheWait
{
public:
    CloseDuringTheWait(QWidget *window, std::function<void()> release)
        : m_seen(window)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, window, release] {
            if (!m_asked && waiting()) {
                TestSupport::queueWindowClose(window);
                m_asked = true;
            } else if (m_asked && m_seen.seen) {
                m_poll.stop();
                release();
            }
        });
        m_poll.start(10);
    }
    bool asked() const { return m_asked; }

private:
    CloseSeen m_seen;
    QTimer m_poll;
    bool m_asked = false;
};

// A window whose close notes whether the handler was done by then.
class HandlersWindow : public QWidget
{
public:
    bool handlerDone = false;
    std::optional<bool> closedAfterTheHandler;
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        closedAfterTheHandler = handlerDone;
        event->accept();
        if (onClose)
            onClose();
    }
};

// A stand-in program that waits until `go` stands (a minute at most), then does `then`.
QByteArray gated(const QString &go, const QByteArray &then)
{
    return "#!/bin/sh\ni=0\nwhile [ ! -e " + Shell::quote(go).toUtf8()
           + " ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done\n" + then + "\n";
}

TEST(WaitsHoldTheirWindow, ACloseDuringEachWaitActsOnceItsHandlerIsDone)
{
    TestSupport::holdFixtureCredentials();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString go = dir.filePath("go");
    const auto touchGo = [go] { QFile(go).open(QIODevice::WriteOnly); };
    bool stop = false;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The page is answered once released, whether or not its request came by then.
    QPointer<QTcpSocket> client;
    bool answer = false;
    const auto answerPage = [&] {
        if (answer && client)
            client->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    };
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        client = server.nextPendingConnection();
        answerPage();
    });
    FullListener full;
    ASSERT_TRUE(full.ok());

    const struct {
        const char *what;
        std::function<void()> wait;
        std::function<void()> release;
    } waits[] = {
        {"an administrator command",
         [&] {
             ProcessRunner::Options options;
             options.eventsThrough = true;
             options.ownGroup = true;
             options.timeoutMs = 60000;
             ProcessRunner::run("/bin/sh", {"-c", QString::fromUtf8(gated(go, "exit 0"))}, options);
         },
         touchGo},
        {"the PDF reader",
         [&] {
             TestSupport::writeFile(dir.filePath("resources/tolvane-pdf-pages"), gated(go, "exit 1"), 0700);
             const TestSupport::ScopedEnv resources("TOLVANE_RESOURCES", dir.filePath("resources").toUtf8());
             makeReaderPageSource()->open(dir.filePath("some.pdf"));
         },
         touchGo},
        {"the address check",
         [&] { Discovery::checkconnection("127.0.0.1", full.port(), 60000, [&] { return stop; }); },
         [&] { stop = true; }},
        {"the USB listing",
         [&] {
             TestSupport::writeFile(dir.filePath("tusb"), "#!/bin/sh\n", 0755);
             TestSupport::writeFile(dir.filePath("usb"), gated(go, "exit 0"), 0755);
             UtilityMod::GetAvailableUSBPrinters({dir.filePath("tusb"), dir.filePath("usb"), 60000});
         },
         touchGo},
        {"a web page",
         [&] {
             HttpFetch::get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())), HttpLimits());
         },
         [&] {
             answer = true;
             answerPage();
         }},
    };
    for (const auto &w : waits) {
        SCOPED_TRACE(w.what);
        QFile::remove(go);
        stop = false;
        answer = false;
        HandlersWindow window;
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QEventLoop application;
        window.onClose = [&] { QTimer::singleShot(0, &application, &QEventLoop::quit); };
        QTimer::singleShot(60000, &application, &QEventLoop::quit);
        const CloseDuringTheWait close(&window, w.release);
        QTimer::singleShot(0, &window, [&] {
            w.wait();
            // A message the handler shows afterwards.
            QEventLoop message;
            QTimer::singleShot(0, &message, &QEventLoop::quit);
            message.exec();
            window.handlerDone = true;
        });
        application.exec();
        EXPECT_TRUE(close.asked()) << "no wait ran";
        EXPECT_EQ(window.closedAfterTheHandler, std::optional<bool>(true));
        EXPECT_FALSE(window.isVisible());
    }
}

// A close given while a start step's command runs acts once every step is done, never with
// the start half done: ending the utility when the start runs from the event loop, as the
// utility runs it, and closing the window when it runs before any loop.
class StartClosed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::holdFixtureCredentials();
        root.mkpath(Paths::kCupsBackendDir);
        App *app = App::instance();
        app->quiter = false;
        DriverMod::fileErrors.clear();
        app->Event_Open();
    }

    void TearDown() override
    {
        delete Window1::existing();
        App::instance()->quiter = false;
        DriverMod::fileErrors.clear();
        QCoreApplication::processEvents();
    }

    TestSupport::TempRoot root;
    TestSupport::CapturedMessages messages;
    TestSupport::ScopedEnv answerPort{"TOLVANE_ANSWER_PORT", QByteArray::number(TestSupport::freeUdpPort())};
};

TEST_F(StartClosed, ACloseDuringAStepsCommandActsAfterTheStart)
{
    const struct {
        const char *step;
        const char *command;   // a glob of the command line held until the close came
        bool toTheSheet;       // the close given to the "Checking Installation" sheet
    } steps[] = {
        {"Folders", "*mkdir*Application\\ Support/Tolvane*", false},
        {"DebugFolder", "*chmod\\ -R\\ 755*Debug*", false},
        // With the sheet over the window.
        {"DriverParts", "*cp\\ -R\\ -p\\ -f*Backend*", false},
        {"DriverParts", "*cp\\ -R\\ -p\\ -f*Backend*", true},
    };
    for (const auto &s : steps) {
      for (const bool fromTheLoop : {true, false}) {
        SCOPED_TRACE(std::string(s.step) + (s.toTheSheet ? ", the sheet closed" : "")
                     + (fromTheLoop ? ", from the event loop" : ", before any loop"));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The step's command waits until the close is handed in.
        const TestSupport::Handshake command;
        const QString runner = dir.filePath("runner");
        TestSupport::writeFile(runner,
                               "#!/bin/sh\ncase \"$1\" in\n" + QByteArray(s.command) + ")\n" + command.stop()
                                   + ";;\nesac\nexec " + Shell::quote(MainMod::runnerPath()).toUtf8() + " \"$@\"\n",
                               0755);
        const TestSupport::ScopedEnv gatedRunner("TOLVANE_ADMIN_RUNNER", runner.toLocal8Bit());
        QDir(root("/Library/Application Support/Tolvane")).removeRecursively();
        // Copied again, as an update is.
        if (QByteArray(s.step) == "DriverParts")
            QFile::remove(root("/Library/Printers/Tolvane/Backend/tusb"));
        if (QByteArray(s.step) == "DebugFolder") {
            QDir().mkpath(root("/Library/Application Support/Tolvane/Debug"));
            TestSupport::writeFile(root("/Library/Application Support/Tolvane/Debug/x"), "x", 0600);
        }

        Window1 *window = Window1::instance();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QSignalSpy finished(window, &Window1::startupFinished);
        // "During": before the start finished.
        const auto during = [&] { return finished.isEmpty(); };
        const TestSupport::CloseWatch watch([window] { return window; }, during);
        const auto sheet = [] { return collectWindow::exists() ? collectWindow::instance() : nullptr; };
        const TestSupport::CloseWatch sheetWatch(sheet, during);
        bool asked = false, sheetUp = false;
        command.whenStarted(window, [&] {
            sheetUp = sheet() && sheet()->isVisible();
            QWidget *closed = s.toTheSheet ? static_cast<QWidget *>(sheet()) : window;
            if (!closed)
                return;
            TestSupport::queueWindowClose(closed);
            asked = true;
        });
        if (fromTheLoop) {
            QTimer::singleShot(0, window, [window] { window->Event_Open(); });
            QTimer lost;
            lost.setSingleShot(true);
            QObject::connect(&lost, &QTimer::timeout, [] { QCoreApplication::exit(1); });
            lost.start(60000);
            EXPECT_EQ(TestSupport::runApplication(), 0) << "the close did not end the utility";
        } else {
            window->Event_Open();
            // What the start's waits kept is carried out at the first loop after it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(TestSupport::takePendingExit()) << "the close did not end the utility";
        }

        EXPECT_TRUE(asked) << "the step's command did not run";
        EXPECT_EQ(sheetUp, QByteArray(s.step) == "DriverParts");
        EXPECT_EQ(finished.count(), 1) << "the start did not finish";
        EXPECT_EQ((s.toTheSheet ? sheetWatch : watch).closedDuring, std::optional<bool>(true));
        EXPECT_EQ(watch.hiddenDuring, std::optional<bool>(false)) << "the window went before the start finished";
        EXPECT_TRUE(DriverMod::fileErrors.isEmpty()) << DriverMod::fileErrors.join(" | ").toStdString();
        delete Window1::existing();
      }
    }
}

} // namespace
