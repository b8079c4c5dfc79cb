// The print queue window on the private cupsd: after each action it takes (cancel one
// job, pause, resume) it lists what CUPS holds, jobs added or gone meanwhile included;
// Delete All Jobs leaves none.
#include "MaintenanceFixture.h"

#include "Artifacts.h"

#include "admin/MainMod.h"
#include "maintenance/QueueStatus.h"
#include "maintenance/returneddata.h"
#include "platform/CupsScheduler.h"

#include <QLabel>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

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
