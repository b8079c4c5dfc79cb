// What the user gives a window while a command runs with the event loop going: keys and
// clicks are dropped, never handed in after the command, the window manager's close reaches
// the window while the command still runs, a window opened meanwhile takes its clicks, and
// the pointer shows a wait cursor meanwhile.
#include "platform/ProcessRunner.h"

#include "Handshake.h"
#include "WindowSystem.h"

#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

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
        std::vector<QEvent::Type> reaching;   // what reaches it, all while the command runs
    } cases[] = {
        {"a key", [&] { return &window; }, [](Recorder *w) { TestSupport::queueKey(w, Qt::Key_Escape); }, {}},
        {"a click", [&] { return &window; }, [](Recorder *w) { TestSupport::queueClick(w, QPoint(50, 50)); }, {}},
        {"the window manager's close", [&] { return &window; }, [](Recorder *w) { TestSupport::queueWindowClose(w); },
         {QEvent::Close}},
        // Away from the click before, which would make it the second of a double click.
        {"a click on a window opened meanwhile", ask,
         [](Recorder *w) { TestSupport::queueClick(w, QPoint(150, 50)); },
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}},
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
        // Whatever the window system still holds is handed in now.
        QCoreApplication::processEvents();

        std::vector<QEvent::Type> reached;
        for (const Recorder::Seen &s : given->seen) {
            reached.push_back(s.type);
            EXPECT_TRUE(s.duringCommand) << "event " << s.type << " came after the command";
        }
        EXPECT_EQ(reached, c.reaching);
        EXPECT_EQ(cursorMeanwhile, Qt::WaitCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

} // namespace
