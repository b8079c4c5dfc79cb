/*
 * Tests the administrator password prompt, askwin, by showing it modally under a
 * FakeMainWindowPort and acting on it from a zero-delay timer that fires inside its modal loop.
 * SetUp clears App's stored name, password and current user, marks the app not yet open and
 * installs askwin as the credential prompt; TearDown undoes these and closes any checking sheet.
 * Runners are swapped through TOLVANE_ADMIN_RUNNER with ScopedEnv, SlowRunner holds a check open
 * so clicks, keys and closes can be queued during it, and each test checks App's credentials and
 * quiter flag, the prompt's texts and whether it stays.
 */
#include "admin/MainMod.h"
#include "admin/Window1Admin.h"
#include "admin/askwin.h"
#include "admin/collectWindow.h"
#include "app/App.h"
#include "settings/UtilityMod.h"
#include "widgets/Label.h"
#include "widgets/ProgressWheel.h"

#include "AdminTestSupport.h"
#include "Artifacts.h"
#include "TestSupport.h"
#include "SlowRunner.h"
#include "WindowSystem.h"
#include "ScopedEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "FakeMainWindowPort.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

class Askwin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mainWindow.resize(736, 420);
        mainWindow.show();
        UtilityMod::eol = QStringLiteral("\r");
        // With appOpen false, each test's first showing puts up the checking sheet, as the
        // first-showing test expects.
        Window1Admin::shared().appOpen = false;
        App::instance()->userName.reset();
        App::instance()->userPass.reset();
        App::instance()->currentUser.clear();
        askwin::installCredentialPrompt();
    }
    void TearDown() override
    {
        // A checking sheet left from a first showing is closed so it does not outlive the test.
        if (collectWindow::exists())
            collectWindow::instance()->close();
        MainMod::setCredentialPrompt(nullptr);
        App::instance()->userName.reset();
        App::instance()->userPass.reset();
        App::instance()->quiter = false;
        // Pending events run here rather than in the next test.
        QCoreApplication::processEvents();
    }

    // Shows the prompt modally and runs `interact` once it is up; fails the test when
    // the prompt has not closed 10 s later.
    void showPrompt(const std::function<void(askwin *)> &interact)
    {
        bool ran = false;
        // A zero timer fires only once ShowModal's event loop is running, so interact finds the
        // prompt up.
        QTimer::singleShot(0, [&] {
            ran = true;
            interact(askwin::instance());
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Hiding the modal and pressing Quit ends ShowModal, so a stuck prompt fails the test
        // instead of hanging it.
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the prompt did not close";
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->hide();
            askwin::instance()->PushButton2_Action();
        });
        watchdog.start(10000);
        askwin::ShowModal();
        // Fails when ShowModal returned without its loop running the interaction.
        EXPECT_TRUE(ran);
    }

    static void typeAndPressOk(askwin *w, const QString &password)
    {
        // EditField1(0) is the password field and EditField1(1) the name field, as the layout test
        // shows.
        w->EditField1(0)->setText(password);
        QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
    }

    // Declared before mainWindow, whose reference binds to main.parent.
    FakeMainWindowPort main;   // current() while the test runs
    QWidget &mainWindow = main.parent;
};

TEST_F(Askwin, OpensWithTheLoginNameAndItsLayout)
{
    showPrompt([&](askwin *w) {
        EXPECT_EQ(w->EditField1(1)->text(), MainMod::getUser());
        EXPECT_EQ(w->EditField1(0)->text(), "");
        EXPECT_EQ(w->EditField1(0)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w->size(), QSize(440, 216));
        EXPECT_EQ(w->windowTitle(), "");
        EXPECT_EQ(w->Label1()->text(), "Tolvane Utility wants to make changes.\nType an Administrator password to allow this.");
        EXPECT_TRUE(w->Label1()->font().bold());
        EXPECT_EQ(w->StaticText1(0)->text(), "Password:");
        EXPECT_EQ(w->StaticText1(4)->text(), "Name:");
        EXPECT_EQ(w->EditField1(1)->geometry(), QRect(198, 97, 222, 22));
        EXPECT_EQ(w->EditField1(0)->geometry(), QRect(198, 128, 222, 22));
        EXPECT_EQ(w->PushButton1()->geometry(), QRect(345, 176, 75, 20));
        EXPECT_TRUE(w->PushButton1()->isDefault());
        EXPECT_TRUE(w->PushButton2()->isVisible());
        EXPECT_EQ(w->PushButton2()->text(), "Quit");
        EXPECT_EQ(w->PushButton2()->geometry(), QRect(258, 176, 75, 20));
        // saveGrab keeps an image of the prompt under the given name.
        TestSupport::saveGrab(w, "askwin");
        // A right password closes the prompt, which lets showPrompt return.
        typeAndPressOk(w, TestSupport::fixturePassword());
    });
}

TEST_F(Askwin, FirstShowingPutsUpTheCheckingSheetOnce)
{
    showPrompt([&](askwin *w) {
        ASSERT_TRUE(collectWindow::exists());
        collectWindow *sheet = collectWindow::instance();
        EXPECT_TRUE(sheet->isVisible());
        // The sheet is parented to the fake port's window.
        EXPECT_EQ(sheet->parentWidget(), &mainWindow);
        EXPECT_EQ(sheet->text(), "Checking Installation\r\rPlease Wait");
        EXPECT_TRUE(sheet->loader()->isSpinning());
        EXPECT_TRUE(Window1Admin::shared().appOpen);
        typeAndPressOk(w, TestSupport::fixturePassword());
    });
    collectWindow::instance()->close();
    QCoreApplication::processEvents();

    // With the sheet closed and the stored password dropped the prompt shows again, now with
    // appOpen already true.
    App::instance()->userPass.reset();
    showPrompt([&](askwin *w) {
        EXPECT_FALSE(collectWindow::exists());
        typeAndPressOk(w, TestSupport::fixturePassword());
    });
}

TEST_F(Askwin, WrongPasswordClearsShakesAndSaysSoInRed)
{
    showPrompt([&](askwin *w) {
        const QPoint start = w->pos();
        typeAndPressOk(w, "wrong");
        // A refusal stores neither name nor password, leaves the typed text in place and keeps OK
        // enabled for a retry.
        EXPECT_FALSE(App::instance()->userName.has_value());
        EXPECT_FALSE(App::instance()->userPass.has_value());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Label1()->text(),
                  "The administrator user name or password was incorrect.\nPlease try again");
        EXPECT_EQ(w->Label1()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(w->Label1()->font().pixelSize(), 12);
        EXPECT_EQ(w->EditField1(0)->text(), "wrong");
        EXPECT_TRUE(w->PushButton1()->isEnabled());

        // It moves away and comes back to where it started.
        QPoint furthest = start;
        // Until the last step has run to its end.
        const bool shaken = QTest::qWaitFor([&] {
            // Tracks the position furthest from the start along x while waiting, to prove the
            // prompt moved at all.
            if (qAbs(w->pos().x() - start.x()) > qAbs(furthest.x() - start.x()))
                furthest = w->pos();
            // Animator1's Tag property reading 5 with the animation stopped marks the last shake
            // step as finished.
            return w->Animator1()->property("Tag").toInt() == 5
                   && w->Animator1()->state() == QAbstractAnimation::Stopped;
        }, 5000);
        EXPECT_TRUE(shaken);
        EXPECT_EQ(w->Animator1()->property("Tag").toInt(), 5);
        EXPECT_EQ(w->Animator1()->state(), QAbstractAnimation::Stopped);
        EXPECT_NE(furthest, start);
        EXPECT_EQ(w->pos(), start);
        TestSupport::saveGrab(w, "askwin-refused");

        typeAndPressOk(w, TestSupport::fixturePassword());
    });
    EXPECT_EQ(App::instance()->userPass, TestSupport::fixturePassword());
}

TEST_F(Askwin, OnlyAnAnswerFromRootAccepts)
{
    // Only a "0" answer, with or without a trailing newline, passes; text before or after it, an
    // empty answer or an error message fails.
    EXPECT_TRUE(askwin::acceptsAnswer("0\n"));
    EXPECT_TRUE(askwin::acceptsAnswer("0"));
    for (const char *answer : {"", "1000\n", "sorry, TRY AGAIN.\n0\n", "0\nThe administrator user name or password was incorrect.\n",
                               "sh: 1: id: not found\n", "Segmentation fault\n"})
        EXPECT_FALSE(askwin::acceptsAnswer(answer)) << answer;
}

TEST_F(Askwin, BrokenRunnerDoesNotAcceptAnyPassword)
{
    QTemporaryDir dir;
    const QString crashing = dir.filePath("crashing-runner");
    // kill -SEGV $$ makes the shell die by a signal; the silent runner exits 0 and prints nothing.
    TestSupport::writeFile(crashing, "#!/bin/sh\nkill -SEGV $$\n", 0755);
    const QString silent = dir.filePath("silent-runner");
    TestSupport::writeFile(silent, "#!/bin/sh\nexit 0\n", 0755);

    // A missing runner path, a crash and an empty answer each leave the prompt refusing.
    for (const QString &runner : {QString("/nonexistent/secureShA"), crashing, silent}) {
        AdminTest::ScopedEnv use("TOLVANE_ADMIN_RUNNER", runner.toLocal8Bit());
        showPrompt([&](askwin *w) {
            typeAndPressOk(w, "anything");
            EXPECT_TRUE(w->isVisible()) << runner.toStdString();
            EXPECT_FALSE(App::instance()->userPass.has_value()) << runner.toStdString();
            // Let the right runner answer again so the prompt can close.
            AdminTest::ScopedEnv fake("TOLVANE_ADMIN_RUNNER", AdminTest::fakeRunner().toLocal8Bit());
            typeAndPressOk(w, TestSupport::fixturePassword());
        });
    }
}

// A runner that never answers is ended at its limit; the prompt is usable again and says
// the check did not complete, not that the password was wrong.
TEST_F(Askwin, ARunnerWithoutAnEndIsEndedAndSaidSo)
{
    QTemporaryDir dir;
    const QString hanging = dir.filePath("hanging-runner");
    TestSupport::writeFile(hanging, "#!/bin/sh\nsleep 100000 &\nwait\n", 0755);
    AdminTest::ScopedEnv use("TOLVANE_ADMIN_RUNNER", hanging.toLocal8Bit());
    // A 500 ms limit is what the message below renders as "0.5 seconds".
    AdminTest::ScopedEnv limit("TOLVANE_ADMIN_LIMIT_MS", QByteArray("500"));
    showPrompt([&](askwin *w) {
        typeAndPressOk(w, TestSupport::fixturePassword());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(App::instance()->userPass.has_value());
        EXPECT_EQ(w->Label1()->text(),
                  "The administrator command did not complete within 0.5 seconds and was ended.\nPlease try again");
        EXPECT_TRUE(w->PushButton1()->isEnabled());
        AdminTest::ScopedEnv fake("TOLVANE_ADMIN_RUNNER", AdminTest::fakeRunner().toLocal8Bit());
        typeAndPressOk(w, TestSupport::fixturePassword());
    });
    EXPECT_EQ(App::instance()->userPass, TestSupport::fixturePassword());
}

// The runner reads one line: a right first line must not let the rest through.
TEST_F(Askwin, PasswordWithALineBreakOrNulIsRefusedUntried)
{
    // Newline, carriage return, CR LF and NUL tails are each tried after the correct password.
    for (const QString &tail : {QString("\nrest"), QString("\rrest"), QString("\r\n"), QString(QChar(0)) + "x"}) {
        showPrompt([&](askwin *w) {
            typeAndPressOk(w, TestSupport::fixturePassword() + tail);
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(App::instance()->userPass.has_value());
            EXPECT_FALSE(App::instance()->userName.has_value());
            // The expected text is kLineBreakText with its '\r' breaks shown as '\n'.
            EXPECT_EQ(w->Label1()->text(), QString(askwin::kLineBreakText).replace(u'\r', u'\n'));
            EXPECT_EQ(w->Label1()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            typeAndPressOk(w, TestSupport::fixturePassword());
        });
        EXPECT_EQ(App::instance()->userPass, TestSupport::fixturePassword());
        // Cleared so the next tail's showing prompts anew.
        App::instance()->userPass.reset();
        App::instance()->userName.reset();
    }
}

TEST_F(Askwin, ReturnInTheNameFieldDoesNotPressOk)
{
    showPrompt([&](askwin *w) {
        w->EditField1(0)->setText(TestSupport::fixturePassword());
        w->EditField1(1)->setFocus();
        QTest::keyClick(w->EditField1(1), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(App::instance()->userName.has_value());
        EXPECT_EQ(w->focusWidget(), w->EditField1(1));

        // Return in the password field is OK.
        w->EditField1(0)->setFocus();
        // This Return closes the prompt, accepting the right password.
        QTest::keyClick(w->EditField1(0), Qt::Key_Return);
    });
    EXPECT_EQ(App::instance()->userName, MainMod::getUser());
}

// While the password is refused the user can still leave: each way out is Quit.
TEST_F(Askwin, EveryWayOutOfARefusedPromptQuits)
{
    // Each case leaves a refused prompt by a different route, and every one must set App's quiter.
    const struct {
        const char *way;
        std::function<void(askwin *)> leave;
    } cases[] = {
        {"Quit button", [](askwin *w) { QTest::mouseClick(w->PushButton2(), Qt::LeftButton); }},
        {"Escape", [](askwin *w) { QTest::keyClick(w->EditField1(0), Qt::Key_Escape); }},
        {"Ctrl+Q", [](askwin *w) { QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier); }},
        {"the window's close", [](askwin *w) { w->windowHandle()->close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        // quiter is reset for each case so a previous case's quit cannot satisfy this one.
        App::instance()->quiter = false;
        QPointer<askwin> prompt;
        showPrompt([&](askwin *w) {
            prompt = w;
            typeAndPressOk(w, "wrong");
            EXPECT_TRUE(w->isVisible()) << c.way;
            // The window manager gives the prompt the focus as it shows.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << c.way;
            w->EditField1(0)->setFocus();
            TestSupport::saveGrab(w, "askwin-refused-with-quit");
            // The way out is taken inside interact, so showPrompt returns only once it has closed
            // the prompt.
            c.leave(w);
        });
        EXPECT_TRUE(App::instance()->quiter) << c.way;
        EXPECT_FALSE(App::instance()->userPass.has_value()) << c.way;
        EXPECT_FALSE(App::instance()->userName.has_value()) << c.way;
        // The QPointer is null if the prompt was deleted on closing, which also counts as gone.
        EXPECT_TRUE(!prompt || !prompt->isVisible()) << c.way;
        // The queued quit request runs here, with no event loop left for it to end.
        QCoreApplication::processEvents();
    }
}

// While the password is checked a click on Quit and Escape are dropped: the refusal is said
// and the prompt stays. The window manager's close reaches the prompt during the check and
// is the Quit it stands for once the check is done.
TEST_F(Askwin, DuringTheCheckKeysAndClicksAreDroppedAndACloseQuitsOnceItIsDone)
{
    // SlowRunner holds the check open so events can be injected while it runs.
    const TestSupport::SlowRunner slow;
    const auto checking = [&] { return slow.running(); };
    // quits marks the one event that must end in Quit; the others must leave a refused prompt
    // open.
    const struct {
        const char *what;
        std::function<void(askwin *)> give;
        bool quits;
    } cases[] = {
        {"a click on Quit",
         [](askwin *w) { TestSupport::queueClick(w->PushButton2(), w->PushButton2()->rect().center()); }, false},
        {"Escape", [](askwin *w) { TestSupport::queueKey(w, Qt::Key_Escape); }, false},
        {"the window manager's close", [](askwin *w) { TestSupport::queueWindowClose(w); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        App::instance()->quiter = false;
        QPointer<askwin> prompt;
        // The watch reads the prompt through the QPointer and the check state from the slow
        // runner.
        const TestSupport::CloseWatch watch([&] { return prompt.data(); }, checking);
        showPrompt([&](askwin *w) {
            prompt = w;
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            w->EditField1(0)->setFocus();
            bool given = false;
            // whenStarted runs its callback once the slow check is under way, so the queued event
            // lands during it.
            slow.whenStarted(w, [&] {
                if (!prompt)
                    return;
                c.give(prompt);
                given = true;
            });
            typeAndPressOk(w, "wrong");
            // given being true shows the event was injected while the check ran, not after.
            EXPECT_TRUE(given);
            // Whatever the window system still holds is handed in now.
            QCoreApplication::processEvents();
            // The close case has already quit, so no prompt is left to finish.
            if (c.quits)
                return;
            ASSERT_TRUE(prompt);
            EXPECT_TRUE(prompt->isVisible());
            EXPECT_FALSE(App::instance()->quiter);
            EXPECT_EQ(prompt->Label1()->text(),
                      "The administrator user name or password was incorrect.\nPlease try again");
            typeAndPressOk(prompt, TestSupport::fixturePassword());
        });
        EXPECT_EQ(App::instance()->quiter, c.quits);
        if (c.quits) {
            EXPECT_EQ(watch.closedDuring, std::optional<bool>(true));
            EXPECT_EQ(watch.hiddenDuring, std::optional<bool>(false)) << "the prompt went before the check was done";
        }
        // The queued quit request runs here, with no event loop left for it to end.
        QCoreApplication::processEvents();
        // Credentials stored by the right password in the drop cases are cleared for the next
        // case.
        App::instance()->userPass.reset();
        App::instance()->userName.reset();
    }
}

// Counts the key presses the window system hands to a window.
class KeysSeen : public QObject
{
public:
    // An application-wide filter sees events before the window does.
    explicit KeysSeen(QWindow *window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // The destructor removes the filter, so it stops counting once the watch is gone.
    ~KeysSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyPress)
            ++presses;
        // Returning false only counts; the key still reaches the window.
        return false;
    }

private:
    QWindow *m_window;
};

// The name is filled in: the first typing is the password, and Return sends it.
TEST_F(Askwin, TypingAndReturnRightAfterTheOpeningAreAccepted)
{
    showPrompt([&](askwin *w) {
        // The text and Return are queued as window events, so they arrive through the event loop
        // right after the prompt opens.
        TestSupport::queueText(w, TestSupport::fixturePassword());
        TestSupport::queueKey(w, Qt::Key_Return);
    });
    EXPECT_EQ(App::instance()->userPass, TestSupport::fixturePassword());
    // The stored user name is the prefilled login name from MainMod::getUser.
    EXPECT_EQ(App::instance()->userName, MainMod::getUser());
}

// Keys typed during a check are dropped; what the user types after the refusal is the
// password whole, not the refused one with the rest of the retype added.
TEST_F(Askwin, ARetypeDuringASlowCheckEndsWithThePasswordTypedAfterIt)
{
    const TestSupport::SlowRunner slow;
    showPrompt([&](askwin *w) {
        QPointer<askwin> prompt = w;
        // The check goes on once the keys typed during it have reached the prompt. Made
        // once the check runs, the watch sees them before the drop does.
        std::optional<KeysSeen> seen;
        // Made inside the callback, the filter counts only keys that arrive once the check is
        // under way.
        slow.whenStarted(w, [&] {
            if (!prompt)
                return;
            seen.emplace(prompt->windowHandle());
            TestSupport::queueText(prompt, "fix");
        });
        // The wrong password goes in first, so the check it starts is the one the retype lands in.
        TestSupport::queueText(w, "wrong");
        TestSupport::queueKey(w, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompt && prompt->Label1()->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }));
        // "fix" is three key presses, so at least three must have reached the window during the
        // check.
        ASSERT_TRUE(seen && seen->presses >= 3);
        EXPECT_EQ(prompt->EditField1(0)->text(), "wrong") << "what was typed is kept";
        TestSupport::queueText(prompt, TestSupport::fixturePassword());
        TestSupport::queueKey(prompt, Qt::Key_Return);
    });
    EXPECT_EQ(App::instance()->userPass, TestSupport::fixturePassword());
}

// A close during the check is Quit, even when the check then accepts the password.
TEST_F(Askwin, ACloseDuringTheCheckQuitsEvenWhenThePasswordIsRight)
{
    const TestSupport::SlowRunner slow;
    QPointer<askwin> prompt;
    const TestSupport::CloseWatch watch([&] { return prompt.data(); }, [&] { return slow.running(); });
    QList<int> results;
    showPrompt([&](askwin *w) {
        prompt = w;
        // Every finished signal is recorded so the test can require a single Rejected result.
        QObject::connect(w, &QDialog::finished, [&](int result) { results.append(result); });
        // The close is queued once the check has begun, while the correct password is being
        // checked.
        slow.whenStarted(w, [&] {
            if (prompt)
                TestSupport::queueWindowClose(prompt);
        });
        typeAndPressOk(w, TestSupport::fixturePassword());
    });
    EXPECT_EQ(watch.closedDuring, std::optional<bool>(true));
    EXPECT_TRUE(App::instance()->quiter);
    EXPECT_EQ(results, QList<int>{QDialog::Rejected});
    // The queued quit request runs here, with no event loop left for it to end.
    QCoreApplication::processEvents();
}

TEST_F(Askwin, AcceptedCredentialsStayForLaterCommands)
{
    int prompts = 0;
    // A counting prompt replaces the installed one to show how often MainMod asks.
    MainMod::setCredentialPrompt([&] {
        ++prompts;
        askwin::ShowModal();
    });
    // The zero timer types the password once the prompt's modal loop runs inside
    // doSecureShellString.
    QTimer::singleShot(0, [] { typeAndPressOk(askwin::instance(), TestSupport::fixturePassword()); });
    EXPECT_EQ(MainMod::doSecureShellString("printf first"), "first");
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(App::instance()->currentUser, MainMod::getUser());
    EXPECT_EQ(App::instance()->userName, MainMod::getUser());

    // The second command reuses the stored credentials, so the count stays at 1.
    EXPECT_EQ(MainMod::doSecureShellString("printf second"), "second");
    EXPECT_EQ(prompts, 1);
}

TEST_F(Askwin, ClosedPromptIsMadeAnewWithTheLayoutTexts)
{
    showPrompt([&](askwin *w) {
        // Two presses in one showing: a refusal that changes Label1, then acceptance.
        typeAndPressOk(w, "wrong");
        typeAndPressOk(w, TestSupport::fixturePassword());
    });
    // With the password dropped, the next showing is a newly made prompt whose label and field are
    // back to their layout values.
    App::instance()->userPass.reset();
    showPrompt([&](askwin *w) {
        EXPECT_EQ(w->Label1()->text(), "Tolvane Utility wants to make changes.\nType an Administrator password to allow this.");
        EXPECT_EQ(w->EditField1(0)->text(), "");
        typeAndPressOk(w, TestSupport::fixturePassword());
    });
}

} // namespace
