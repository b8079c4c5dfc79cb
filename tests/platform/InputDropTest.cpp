// What the user gives a window while a command runs with the event loop going: keys and
// clicks are dropped, never handed in after the command, the window manager's close reaches
// the window once the command is done, a window opened meanwhile takes its clicks, and the
// pointer shows a wait cursor meanwhile.
#include "platform/InputDrop.h"
#include "platform/ProcessRunner.h"

#include "Handshake.h"
#include "WindowSystem.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <functional>
#include <memory>

#include <signal.h>

#include <gtest/gtest.h>

namespace {

// Notes each key, click and close it is given, and whether the command ran at the time
// (its marker file stood). Closes are refused, so the window stays for the next case.
class Recorder : public QWidget
{
public:
    explicit Recorder(const QString &marker)
        : m_marker(marker)
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(200, 100);
    }

    struct Seen {
        QEvent::Type type;
        bool duringCommand;
    };
    std::vector<Seen> seen;

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Close:
            seen.push_back({event->type(), QFile::exists(m_marker)});
            break;
        default:
            break;
        }
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QWidget::event(event);
    }

private:
    QString m_marker;
};

TEST(InputDrop, KeysAndClicksDuringACommandAreDroppedAndTheCloseComesThrough)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath("running");
    Recorder window(marker);
    window.show();
    window.activateWindow();
    window.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A window that opens during the command, as a question asked meanwhile does.
    std::unique_ptr<Recorder> question;
    const auto ask = [&] {
        question = std::make_unique<Recorder>(marker);
        question->show();
        question->activateWindow();
        question->setFocus();
        return question.get();
    };
    const struct {
        const char *what;
        std::function<Recorder *()> window;   // the window given the input
        std::function<void(Recorder *)> give;
        std::vector<QEvent::Type> reaching;   // what reaches it
        bool duringCommand;                   // while the command runs, or once it is done
    } cases[] = {
        {"a key", [&] { return &window; }, [](Recorder *w) { TestSupport::queueKey(w, Qt::Key_Escape); }, {}, true},
        {"a click", [&] { return &window; }, [](Recorder *w) { TestSupport::queueClick(w, QPoint(50, 50)); }, {},
         true},
        {"the window manager's close", [&] { return &window; }, [](Recorder *w) { TestSupport::queueWindowClose(w); },
         {QEvent::Close}, false},
        // Away from the click before, which would make it the second of a double click.
        {"a click on a window opened meanwhile", ask,
         [](Recorder *w) { TestSupport::queueClick(w, QPoint(150, 50)); },
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window.seen.clear();
        Recorder *given = nullptr;
        Qt::CursorShape cursorMeanwhile = Qt::ArrowCursor;
        // Given once the command runs, from within its wait.
        const TestSupport::Handshake command;
        command.whenStarted(&window, [&] {
            if (const QCursor *cursor = QGuiApplication::overrideCursor())
                cursorMeanwhile = cursor->shape();
            given = c.window();
            c.give(given);
        });
        ProcessRunner::Options options;
        options.eventsThrough = true;
        const auto r = ProcessRunner::run(
            "/bin/sh", {"-c", "touch \"$1\"\n" + QString::fromUtf8(command.stop()) + "rm \"$1\"", "sh", marker}, options);
        ASSERT_TRUE(r.ok()) << r.output.toStdString();
        ASSERT_TRUE(given) << "the input was not given while the command ran";
        // Whatever the window system still holds is handed in now, and what the wait kept
        // for the end of its caller (here the test) is carried out.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        std::vector<QEvent::Type> reached;
        for (const Recorder::Seen &s : given->seen) {
            reached.push_back(s.type);
            EXPECT_EQ(s.duringCommand, c.duringCommand) << "event " << s.type;
        }
        EXPECT_EQ(reached, c.reaching);
        EXPECT_EQ(cursorMeanwhile, Qt::WaitCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// A shortcut's key given during a wait acts neither then nor afterwards: one of the wait's
// window, one of the whole application, and one of the application reached from a window
// that opened meanwhile while the wait's window kept the keyboard (the key meant for it).
TEST(InputDrop, AShortcutGivenDuringAWaitDoesNotAct)
{
    QWidget window;
    window.resize(200, 100);
    int acted = 0;
    const QShortcut ofTheWindow(QKeySequence(Qt::Key_F5), &window, [&] { ++acted; });
    const QShortcut ofTheApplication(QKeySequence(Qt::Key_F6), &window, [&] { ++acted; },
                                     Qt::ApplicationShortcut);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Outside a wait both act.
    for (const int key : {Qt::Key_F5, Qt::Key_F6})
        TestSupport::queueKey(&window, key);
    QTest::qWaitFor([&] { return acted == 2; }, 5000);
    ASSERT_EQ(acted, 2) << "the shortcuts do not act at all";

    QWidget opened;
    opened.resize(100, 50);
    const struct {
        const char *what;
        int key;
        bool toTheOpened;
    } cases[] = {
        {"the window's", Qt::Key_F5, false},
        {"the application's", Qt::Key_F6, false},
        {"the application's, from a window opened meanwhile", Qt::Key_F6, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        acted = 0;
        {
            const InputDrop busy;
            if (c.toTheOpened) {
                opened.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
                window.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            }
            TestSupport::queueKey(c.toTheOpened ? &opened : &window, c.key);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(acted, 0);
        opened.hide();
    }
}

// A question opened during a wait nested in another still takes its clicks after the inner
// wait ended, while the outer one goes on: the user can answer it.
TEST(InputDrop, AQuestionOpenedInAnInnerWaitIsAnsweredWhileTheOuterWaitGoesOn)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const InputDrop outer;
    QPushButton question(QStringLiteral("OK"));
    int answered = 0;
    QObject::connect(&question, &QPushButton::clicked, [&] { ++answered; });
    {
        const InputDrop inner;
        question.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
    }
    TestSupport::queueClick(&question, question.rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(answered, 1);
    // The wait's own window still drops its input.
    bool reached = false;
    QPushButton behind(QStringLiteral("Behind"), &window);
    behind.show();
    QObject::connect(&behind, &QPushButton::clicked, [&] { reached = true; });
    TestSupport::queueClick(&behind, behind.rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(reached);
}

// A button pressed through the accessibility interface during a wait clicks neither then
// (its handler would run inside the wait) nor afterwards, and a check box keeps its state;
// a button of a window opened meanwhile (a question) still clicks.
TEST(InputDrop, AnAccessibilityPressDuringAWaitDoesNotClick)
{
    QWidget window;
    window.resize(200, 100);
    QPushButton next(QStringLiteral("Next"), &window);
    QCheckBox box(QStringLiteral("Shared"), &window);
    box.move(0, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPushButton question(QStringLiteral("OK"));
    const struct {
        const char *what;
        QAbstractButton *button;
        bool opened;   // shown during the wait
        int clicks;
    } cases[] = {
        {"a button of the wait's window", &next, false, 0},
        {"a check box of the wait's window", &box, false, 0},
        {"a button of a window opened meanwhile", &question, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0, clicksDuring = -1;
        const QMetaObject::Connection counting =
            QObject::connect(c.button, &QAbstractButton::clicked, [&] { ++clicks; });
        {
            const InputDrop busy;
            if (c.opened) {
                c.button->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(c.button));
            }
            QAccessibleInterface *access = QAccessible::queryAccessibleInterface(c.button);
            ASSERT_TRUE(access && access->actionInterface());
            access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            ASSERT_TRUE(c.button->isDown()) << "the press did not begin";
            // The press clicks on the button's timer: the click is over once it is up again.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !c.button->isDown(); }, 10000));
            clicksDuring = clicks;
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(clicksDuring, c.clicks);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(box.isChecked());
        QObject::disconnect(counting);
    }
}

// Notes that a left-button press reached the application for `window`'s native window,
// before any filter of the wait sees it.
class PressSeen : public QObject
{
public:
    explicit PressSeen(QWidget *window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PressSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched == m_window->windowHandle())
            seen = true;
        return false;
    }

private:
    QWidget *m_window;
};

// A command that exited left a process in its group that outlives the TERM: while the
// runner ends it, a click given to the window is dropped, not handed in afterwards.
TEST(InputDrop, AClickWhileACommandsLeftoversAreEndedIsDropped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPushButton button(QStringLiteral("Next"));
    button.resize(200, 100);
    bool clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    const PressSeen press(&button);

    // The leader exits only once the leftover ignores TERM. Once the runner reaped the
    // leader (it then ends the group), the click is given as the window system gives it, from
    // the runner's event loop; once the click reached the application the leftover ends.
    const QString leader = dir.filePath("leader"), go = dir.filePath("go"), ignoring = dir.filePath("ignoring");
    pid_t leaderPid = 0;
    bool given = false, pressedDuring = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!given) {
            QFile file(leader);
            if (leaderPid <= 0 && file.open(QIODevice::ReadOnly))
                leaderPid = file.readAll().trimmed().toInt();
            if (leaderPid <= 0 || ::kill(leaderPid, 0) == 0 || errno != ESRCH)
                return;
            TestSupport::queueClick(&button, QPoint(100, 50));
            given = true;
        } else if (press.seen) {
            user.stop();
            pressedDuring = true;
            QFile(go).open(QIODevice::WriteOnly);
        }
    });
    user.start(10);
    ProcessRunner::Options options;
    options.eventsThrough = true;
    options.ownGroup = true;
    options.timeoutMs = 60000;
    // Each wait of the stand-in ends by itself after half a minute.
    const auto r = ProcessRunner::run(
        "/bin/sh",
        {"-c",
         "(trap '' TERM; : > \"$3\"; i=0; while [ ! -e \"$2\" ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); "
         "done) >/dev/null 2>&1 &\n"
         "i=0; while [ ! -e \"$3\" ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\necho $$ > \"$1\"",
         "sh", leader, go, ignoring},
        options);
    user.stop();
    ASSERT_TRUE(r.ok()) << r.output.toStdString();
    EXPECT_TRUE(given) << "the leader was not reaped while the runner ran";
    EXPECT_TRUE(pressedDuring) << "the click was not taken while the group was ended";
    QCoreApplication::processEvents();
    EXPECT_FALSE(clicked);
}

} // namespace
