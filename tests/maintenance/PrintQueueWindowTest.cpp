// The print queue window on the private cupsd: after each action it takes (cancel one
// job, pause, resume) it lists what CUPS holds, jobs added or gone meanwhile included;
// Delete All Jobs leaves none. While a command runs, a close of the window acts once it is
// done, and keys and clicks are dropped.
#include "MaintenanceFixture.h"

#include "Artifacts.h"
#include "CutControls.h"
#include "WindowSystem.h"

#include "admin/MainMod.h"
#include "maintenance/QueueStatus.h"
#include "maintenance/returneddata.h"
#include "platform/CupsScheduler.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include <sys/stat.h>

namespace {

class PrintQueueWindow : public MaintenanceFixture
{
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        queue = QString("MntWin") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        plainQueue(queue, "Window", queue + ".PPD");
        TestSupport::writeFile(files.filePath("a.txt"), "one\n");
    }
    void TearDown() override
    {
        if (returneddata *w = returneddata::existing())
            delete w;
        MaintenanceFixture::TearDown();
    }

    // A job from someone else; `held` keeps it in the queue even while the queue prints.
    void submit(const QString &title, bool held = false)
    {
        QStringList arguments{"-d", queue, "-t", title};
        if (held)
            arguments << "-H" << "hold";
        const auto r = TestSupport::cups("lp", arguments << files.filePath("a.txt"));
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    }

    returneddata *open()
    {
        fill();
        EXPECT_TRUE(chooses("Window"));
        tab->maintQueueBtn_Action();
        return returneddata::existing();
    }

    // The window's rows as "rank job title", and lpq's for the same queue.
    static QStringList shown(const returneddata *w)
    {
        QStringList out;
        for (int r = 0; r < w->queuelist->rowCount(); ++r)
            out << w->queuelist->item(r, 0)->text() + " " + w->queuelist->item(r, 2)->text() + " "
                       + w->queuelist->item(r, 3)->text();
        return out;
    }
    QStringList held() const
    {
        const auto lpq = QueueStatus::readLpq(TestSupport::cups("lpq", {"-P", queue}).output, queue);
        QStringList out;
        if (lpq)
            for (const QStringList &job : lpq->jobs)
                out << job[0] + " " + job[2] + " " + job[3];
        return out;
    }

    QString queue;
    QTemporaryDir files;
};

TEST_F(PrintQueueWindow, CancelListsWhatIsLeft)
{
    ASSERT_EQ(TestSupport::cups("cupsdisable", {queue}).exitCode, 0);
    for (const char *title : {"first", "second", "third"})
        submit(title);
    returneddata *w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->queuelist->rowCount(), 3);
    submit("meanwhile");

    const QRect cross = w->queuelist->visualItemRect(w->queuelist->item(0, returneddata::kDeleteColumn));
    QTest::mouseClick(w->queuelist->viewport(), Qt::LeftButton, {}, cross.center());
    const QStringList rows = shown(w);
    EXPECT_EQ(rows, held());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("1st ") && rows[0].endsWith(" second")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith("2nd ") && rows[1].endsWith(" third")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith("3rd ") && rows[2].endsWith(" meanwhile")) << rows[2].toStdString();
    EXPECT_EQ(w->queuename->text(), "Queue Window");
    EXPECT_EQ(w->queuestatus->text(), "The printer is paused");
    TestSupport::saveGrab(w, "print-queue-window-after-cancel");
}

TEST_F(PrintQueueWindow, PauseAndResumeListWhatCupsHolds)
{
    returneddata *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->queuelist->rowCount(), 0);
    EXPECT_EQ(w->queuestatus->text(), "The printer is ready to print");

    submit("waiting", true);
    w->pauseCanv_MouseUp();
    EXPECT_EQ(w->gpaused, 1);
    EXPECT_EQ(w->queuestatus->text(), "The printer is paused");
    EXPECT_EQ(shown(w), held());
    ASSERT_EQ(w->queuelist->rowCount(), 1);
    EXPECT_EQ(w->queuelist->item(0, 3)->text(), "waiting");
    TestSupport::saveGrab(w, "print-queue-window-paused");

    ASSERT_EQ(TestSupport::cups("cancel", {"-a", queue}).exitCode, 0);
    w->pauseCanv_MouseUp();
    EXPECT_EQ(w->gpaused, 0);
    EXPECT_EQ(w->queuestatus->text(), "The printer is ready to print");
    EXPECT_EQ(w->queuelist->rowCount(), 0) << shown(w).join(" | ").toStdString();
}

// Only lpq goes through the administrator runner (its rights show other users' job
// titles); the queue's state is asked of the scheduler: one password check per reading.
TEST_F(PrintQueueWindow, OneRunnerCallPerReading)
{
    ASSERT_EQ(TestSupport::cups("cupsdisable", {queue}).exitCode, 0);
    for (const char *title : {"first", "second"})
        submit(title);
    fill();
    ASSERT_TRUE(chooses("Window"));
    logCommands();
    tab->maintQueueBtn_Action();
    returneddata *w = returneddata::existing();
    ASSERT_TRUE(w);
    ASSERT_EQ(commandsRun().size(), 1) << commandsRun().join(" | ").toStdString();
    EXPECT_EQ(commandsRun()[0], "lpq -P '" + queue + "'");
    EXPECT_EQ(w->queuestatus->text(), "The printer is paused");
    EXPECT_EQ(shown(w), held());

    w->deletejob(queue, w->queuelist->item(0, 2)->text(), 0);
    ASSERT_EQ(commandsRun().size(), 3) << commandsRun().join(" | ").toStdString();
    EXPECT_TRUE(commandsRun()[1].startsWith(" lprm -P ")) << commandsRun()[1].toStdString();
    EXPECT_EQ(shown(w), held());
    EXPECT_EQ(w->queuelist->rowCount(), 1);
}

TEST_F(PrintQueueWindow, DeleteAllJobsLeavesNone)
{
    ASSERT_EQ(TestSupport::cups("cupsdisable", {queue}).exitCode, 0);
    for (const char *title : {"first", "second", "third"})
        submit(title);
    QPointer<returneddata> w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->queuelist->rowCount(), 3);
    w->PushButton2->click();
    EXPECT_EQ(held(), QStringList());
    EXPECT_EQ(TestSupport::cups("lpstat", {"-o", queue}).output, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w; }));
}

// The user closes the window with the title bar's close button while the command of an
// action still runs: the close reaches the window then, the window stays until the action is
// done and then goes, and the action is carried out (under the sanitizers, nothing writes
// into the window after). Escape is a key: given while the command runs it is dropped, and
// the window stays, unless the action closes it itself (Delete All Jobs).
TEST_F(PrintQueueWindow, ClosedWhileACommandRunsGoesOnceItIsDone)
{
    enum class Act { Open, Pause, DeleteAll };
    const struct {
        const char *what;
        Act act;
        bool escape;
        bool goes;
    } cases[] = {
        {"opening, the window manager's close", Act::Open, false, true},
        {"opening, Escape", Act::Open, true, false},
        {"pause, the window manager's close", Act::Pause, false, true},
        {"pause, Escape", Act::Pause, true, false},
        {"Delete All Jobs, the window manager's close", Act::DeleteAll, false, true},
        {"Delete All Jobs, Escape", Act::DeleteAll, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runner.reset();
        slow.reset();
        if (returneddata *left = returneddata::existing())
            delete left;
        ASSERT_EQ(TestSupport::cups("cupsenable", {queue}).exitCode, 0);
        if (c.act == Act::DeleteAll) {
            ASSERT_EQ(TestSupport::cups("cupsdisable", {queue}).exitCode, 0);
            for (const char *title : {"first", "second"})
                submit(title);
        } else {
            submit("waiting", true);
        }
        returneddata *opened = nullptr;
        if (c.act == Act::Open) {
            fill();
            ASSERT_TRUE(chooses("Window"));
        } else {
            opened = open();
            ASSERT_TRUE(opened);
        }
        slowCommands();
        const TestSupport::CloseWatch watch([] { return returneddata::existing(); }, [this] { return commandRunning(); });
        // Given once the action's first command runs.
        bool asked = false;
        QObject hooks;
        slow->whenStarted(&hooks, [&] {
            returneddata *w = returneddata::existing();
            if (!w || !w->windowHandle())
                return;
            if (c.escape)
                TestSupport::queueKey(w, Qt::Key_Escape);
            else
                TestSupport::queueWindowClose(w);
            asked = true;
        });
        switch (c.act) {
        case Act::Open:
            tab->maintQueueBtn->click();
            break;
        case Act::Pause:
            QTest::mouseClick(opened->pauseCanv, Qt::LeftButton, {}, opened->pauseCanv->rect().center());
            break;
        case Act::DeleteAll:
            QTest::mouseClick(opened->PushButton2, Qt::LeftButton);
            break;
        }
        ASSERT_TRUE(asked);
        // Whatever the window system still holds is handed in now.
        QCoreApplication::processEvents();
        if (!c.escape) {
            EXPECT_EQ(watch.closedDuring, std::optional<bool>(true));
        }
        if (c.goes) {
            ASSERT_TRUE(QTest::qWaitFor([] { return !returneddata::existing(); }, 30000));
            EXPECT_EQ(watch.hiddenDuring, std::optional<bool>(false));
        } else {
            ASSERT_TRUE(returneddata::existing());
            EXPECT_TRUE(returneddata::existing()->isVisible());
            EXPECT_EQ(watch.hiddenDuring, std::nullopt);
        }
        const QString state = TestSupport::cups("lpstat", {"-p", queue}).output;
        EXPECT_EQ(state.contains("disabled"), c.act != Act::Open) << state.toStdString();
        if (c.act == Act::DeleteAll)
            EXPECT_EQ(held(), QStringList());
        ASSERT_EQ(TestSupport::cups("cancel", {"-a", queue}).exitCode, 0);
    }
}

// A second press on the pause picture while the pause's command runs is dropped, not taken
// once the pause is done: the queue is paused and read once, and stays paused.
TEST_F(PrintQueueWindow, APressWhileACommandRunsIsDropped)
{
    submit("waiting", true);
    QPointer<returneddata> w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->gpaused, 0);
    slowCommands();
    const QPoint middle = w->pauseCanv->rect().center();
    bool pressed = false;
    slow->whenStarted(w, [&] {
        TestSupport::queueClick(w->pauseCanv, middle);
        pressed = true;
    });
    QTest::mouseClick(w->pauseCanv, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(pressed);
    // Whatever the window system still holds is handed in now.
    QCoreApplication::processEvents();

    ASSERT_TRUE(w);
    const QString quoted = "'" + queue + "'";
    EXPECT_EQ(commandsRun(), QStringList({"cupsdisable " + quoted, "lpq -P " + quoted}));
    EXPECT_EQ(w->gpaused, 1);
    EXPECT_EQ(w->queuestatus->text(), "The printer is paused");
    EXPECT_TRUE(w->doingWheel->isHidden());
    EXPECT_TRUE(TestSupport::cups("lpstat", {"-p", queue}).output.contains("disabled"));
    ASSERT_EQ(TestSupport::cups("cancel", {"-a", queue}).exitCode, 0);
}

// A queue's name too long for the title line: the title ends in an ellipsis before the
// pause picture and its tooltip gives it whole, whether the name reaches just under the
// picture or far past the window.
TEST_F(PrintQueueWindow, ALongNameEndsBeforeThePausePictureWithItsTitleAsTooltip)
{
    returneddata *w = open();
    ASSERT_TRUE(w);
    // One word just long enough to reach under the picture, as the title's font draws it.
    const QString word = "ShippingRoomLabelPrinterBesideTheLoadingDockOnTheSecondFloor";
    QString underThePicture;
    for (const QChar ch : word) {
        if (w->queuename->fontMetrics().horizontalAdvance("Queue " + underThePicture)
            > w->pauseCanv->x() - w->queuename->x())
            break;
        underThePicture += ch;
    }
    ASSERT_NE(underThePicture, word);
    const struct {
        const char *what;
        QString name;
    } cases[] = {
        {"reaching under the pause picture", underThePicture},
        {"far past the window", "Argox OS-214 plus series PPLA in the shipping room, second floor, beside the door"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = TestSupport::cups("lpadmin", {"-p", queue, "-D", c.name});
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        fill();
        ASSERT_TRUE(chooses(c.name));
        tab->maintQueueBtn_Action();
        ASSERT_EQ(returneddata::existing(), w);
        QApplication::processEvents();
        EXPECT_EQ(TestSupport::cutControls(w), QStringList());
        EXPECT_EQ(w->queuename->toolTip(), "Queue " + c.name);
        EXPECT_TRUE(w->queuename->text().endsWith(QChar(0x2026))) << w->queuename->text().toStdString();
        TestSupport::saveGrab(w, "print-queue-window-long-name");
    }
}

// Refused credentials: the refusal is the status, no job is listed and the queue's state,
// read afterwards, does not turn it into a ready queue.
TEST_F(PrintQueueWindow, RefusedReadingStaysRefused)
{
    submit("waiting", true);
    returneddata *w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->queuelist->rowCount(), 1);
    ASSERT_EQ(w->queuestatus->text(), "The printer is ready to print");

    logCommands(true);
    tab->maintQueueBtn_Action();
    ASSERT_EQ(returneddata::existing(), w);
    EXPECT_EQ(w->queuestatus->text(), QString::fromLatin1(MainMod::kRefusalText));
    EXPECT_EQ(w->queuelist->rowCount(), 0);
    EXPECT_EQ(w->gpaused, 1);
    ASSERT_EQ(TestSupport::cups("cancel", {"-a", queue}).exitCode, 0);
}

// A device nobody answers at: CUPS keeps connecting, and the window says so rather than
// "printing".
TEST_F(PrintQueueWindow, UnreachableDeviceIsNotConnected)
{
    quint16 closed = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closed = probe.serverPort();
    }
    const auto r = TestSupport::cups("lpadmin", {"-p", queue, "-v", QString("socket://127.0.0.1:%1").arg(closed)});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    submit("waiting");
    // The backend says so by a reason while it connects, and by its message between tries.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto state = CupsScheduler::printerState(queue);
            return state
                   && (state->reasons.contains("connecting-to-device") || state->message.contains("may not exist"));
        },
        30000))
        << TestSupport::cups("lpstat", {"-p", queue}).output.toStdString();

    returneddata *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->queuestatus->text(), "The printer is not connected");
    EXPECT_EQ(w->gpaused, 1);
    ASSERT_EQ(TestSupport::cups("cancel", {"-a", queue}).exitCode, 0);
}

// lpstat -p's standard output about one queue (its complaint about an unknown one goes
// to standard error).
QString lpstatOutput(const QString &queue)
{
    QProcess lpstat;
    lpstat.start("lpstat", {"-p", queue});
    EXPECT_TRUE(lpstat.waitForFinished(30000));
    return QString::fromUtf8(lpstat.readAllStandardOutput());
}

QString verdict(const std::optional<QueueStatus::StateReport> &s)
{
    if (!s)
        return "none";
    return s->status + (s->paused ? (*s->paused ? " (paused)" : " (not paused)") : "");
}

// The state the scheduler gives in-process, for each kind of queue, shows as lpstat -p's
// words for the same queue say it should. The printing queue's backend waits on a pipe
// nobody reads, so its job stays in progress.
TEST_F(PrintQueueWindow, StateShowsAsLpstatSaysIt)
{
    QTemporaryDir capture(QDir::tempPath() + "/capture-XXXXXX");   // no blank: it goes into a URI
    ASSERT_TRUE(capture.isValid());
    QFile::setPermissions(capture.path(), QFileDevice::Permissions(0x7777));
    const auto make = [&](const QString &name, const QStringList &then) {
        queues << name;
        const auto r = TestSupport::cups("lpadmin", {"-p", name, "-v", "capture://" + capture.path(), "-E"});
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        if (!then.isEmpty()) {
            ASSERT_EQ(TestSupport::cups(then[0], then.mid(1) << name).exitCode, 0);
        }
    };
    const QString off = queue + "Off", unplugged = queue + "Gone", holding = queue + "Hold", busy = queue + "Busy";
    make(off, {"cupsdisable", "-r", "Out of labels"});
    make(unplugged, {"cupsdisable", "-r", "Printer offline"});
    make(holding, {"cupsdisable", "--hold"});
    make(busy, {"cupsdisable"});
    const auto lp = TestSupport::cups("lp", {"-d", busy, files.filePath("a.txt")});
    static const QRegularExpression requestId("request id is \\S+-([0-9]+) ");
    const QRegularExpressionMatch id = requestId.match(lp.output);
    ASSERT_TRUE(id.hasMatch()) << lp.output.toStdString();
    const QString pipe = capture.filePath(id.captured(1) + ".job.tmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    QFile::setPermissions(pipe, QFileDevice::Permissions(0x6666));
    ASSERT_EQ(TestSupport::cups("cupsenable", {busy}).exitCode, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lpstatOutput(busy).contains("now printing"); }, 30000))
        << lpstatOutput(busy).toStdString();

    const struct {
        QString queue;
        const char *lpstatSays;
        const char *verdict;
    } cases[] = {
        {queue, "is idle.", "The printer is ready to print"},
        {off, " disabled since ", "The printer is paused (paused)"},
        {unplugged, "Printer offline", "The printer is not connected (paused)"},
        {holding, "is holding new jobs.", "The printer is printing"},
        {busy, " now printing ", "The printer is printing"},
        {"NoSuchQueue", nullptr, "none"},
    };
    for (const auto &c : cases) {
        const QString real = lpstatOutput(c.queue);
        if (c.lpstatSays)
            EXPECT_TRUE(real.contains(c.lpstatSays)) << real.toStdString();
        else
            EXPECT_EQ(real, QString());
        EXPECT_EQ(verdict(QueueStatus::readState(CupsScheduler::printerState(c.queue))), c.verdict)
            << c.queue.toStdString();
    }
    ASSERT_EQ(TestSupport::cups("cancel", {"-a", busy}).exitCode, 0);
}

// The reader's bounds, on replies built from what the private cupsd answers: a reply of
// kMaxReplyChars characters is read whole and one character more drops the line it cuts;
// kMaxJobs job rows are listed and one row more is left out.
TEST_F(PrintQueueWindow, RepliesAreReadWithinTheirBounds)
{
    ASSERT_EQ(TestSupport::cups("cupsdisable", {queue}).exitCode, 0);
    submit("waiting");
    const QStringList lpq = TestSupport::cups("lpq", {"-P", queue}).output.split(u'\n');
    ASSERT_GE(lpq.size(), 3);
    const QString head = lpq[0] + u'\n' + lpq[1] + u'\n';
    const QString job = lpq[2] + u'\n';
    const auto padded = [](const QString &text, qsizetype size) { return text + QString(size - text.size(), u' '); };
    const auto rows = [&](qsizetype n) { return head + job.repeated(n); };
    const qsizetype cap = QueueStatus::kMaxReplyChars;

    const struct {
        const char *what;
        QString reply;
        qsizetype jobs;
    } lpqCases[] = {
        {"kMaxJobs rows", rows(QueueStatus::kMaxJobs), QueueStatus::kMaxJobs},
        {"one row more", rows(QueueStatus::kMaxJobs + 1), QueueStatus::kMaxJobs},
        {"the last row ends at the character bound", padded(rows(1) + lpq[2], cap), 2},
        {"one character more cuts the last row", padded(rows(1) + lpq[2], cap + 1), 1},
    };
    const auto real = QueueStatus::readLpq(rows(1), queue);
    ASSERT_TRUE(real);
    ASSERT_EQ(real->jobs.size(), 1);
    EXPECT_EQ(real->jobs[0][3], "waiting");
    for (const auto &c : lpqCases) {
        const auto report = QueueStatus::readLpq(c.reply, queue);
        ASSERT_TRUE(report) << c.what;
        EXPECT_EQ(report->statusLine, real->statusLine) << c.what;
        EXPECT_EQ(report->headings, real->headings) << c.what;
        EXPECT_EQ(report->jobs.size(), c.jobs) << c.what;
        EXPECT_EQ(report->jobs.value(c.jobs - 1), real->jobs[0]) << c.what;
    }
}

} // namespace
