// Each Maintenance action whose administrator command does not succeed, on the private
// cupsd: a runner that fails without a word, one that fails with lpadmin's complaint, one
// that never ends, and the working one. Only the working one is reported as done, the
// others say what happened, and the scheduler holds what the runner left.
#include "MaintenanceFixture.h"

#include "maintenance/QueueStatus.h"
#include "maintenance/returneddata.h"
#include "widgets/ProgressWheel.h"
#include "widgets/answerwin.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

enum class Runner { Silent, Complains, Hangs, Works };

// Runs the Maintenance actions with the administrator runner swapped through environment settings,
// and reads the scheduler back with lpstat to see what the runner left.
class FailedCommands : public MaintenanceFixture
{
protected:
    void TearDown() override
    {
        // Deletes any queue window left open, so the next test cannot find it through existing().
        delete returneddata::existing();
        limit.reset();
        MaintenanceFixture::TearDown();
    }

    // Resets runner and limit first, so a new kind never keeps the last script's settings. scripts
    // is not reset for Works, so childrenEnded() can still read the pids of the runner just used
    // after use(Runner::Works) restores the working one.
    void use(Runner kind)
    {
        runner.reset();
        limit.reset();
        if (kind == Runner::Works)
            return;
        scripts = std::make_unique<QTemporaryDir>();
        const QString script = scripts->filePath("runner");
        // Each script first reads and discards its standard input, so what the caller writes to it
        // is taken before the script exits.
        QByteArray text = "#!/bin/sh\ncat >/dev/null\n";
        if (kind == Runner::Complains)
            text += "echo 'lpadmin: Unable to connect to server'\n";
        // The background sleep's pid goes to the pids file and wait blocks on it; the 1000 ms
        // limit is what the Hangs message later quotes as "1 seconds".
        if (kind == Runner::Hangs) {
            // As sudo does, the runner waits on a program of its own that does not end.
            text += "sleep 100000 &\necho $! >> '" + scripts->filePath("pids").toUtf8() + "'\nwait\n";
            limit.emplace("TOLVANE_ADMIN_LIMIT_MS", "1000");
        }
        // All three failing kinds end with status 1, the number the Silent message quotes.
        text += "exit 1\n";
        TestSupport::writeFile(script, text, 0755);
        runner.emplace("TOLVANE_ADMIN_RUNNER", script.toUtf8());
    }

    // The programs the runner started have ended (signalled with the runner, each ends a
    // moment after it).
    bool childrenEnded() const
    {
        // No script has been made yet, so nothing was started and there is nothing to wait for.
        if (!scripts)
            return true;
        // The pids file is read once before waiting; each line is one pid appended by a Hangs or
        // flooding runner.
        const QString pids = QString::fromUtf8(TestSupport::readFile(scripts->filePath("pids")));
        // qWaitFor polls until every listed process has ended, and returns false if its timeout
        // passes first.
        return QTest::qWaitFor([&] {
            for (const QString &pid : pids.split(u'\n', Qt::SkipEmptyParts))
                if (!TestSupport::processEnded(pid.toLongLong()))
                    return false;
            return true;
        });
    }

    void answerYes()
    {
        // Must be set before the action that shows the sheet, since the sheet's modal loop blocks
        // the caller until a button is pressed.
        whenModal<answerwin>([](answerwin *sheet) { sheet->PushButton1->click(); });
    }

    returneddata *openWindow(const QString &description)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void. A null result means no window opened.
        fill();
        EXPECT_TRUE(chooses(description));
        tab->maintQueueBtn_Action();
        return returneddata::existing();
    }

    bool jobsHeld(const QString &queue) const
    {
        // lpstat -o lists one line per held job, so empty output means the queue holds none.
        return !TestSupport::cups("lpstat", {"-o", queue}).output.trimmed().isEmpty();
    }
    bool disabled(const QString &queue) const
    {
        return TestSupport::cups("lpstat", {"-p", queue}).output.contains("disabled");
    }

    std::unique_ptr<QTemporaryDir> scripts;
    std::optional<TestSupport::ScopedEnv> limit;
};

// What the user is told: the messages, and the print queue window's title and status
// when it is open; "ok" or "failed" after them for the window's band.
QString told(const QStringList &messages)
{
    // For example: "Unable to pause printer | … | Queue Failing | The printer is paused | failed".
    // gpaused is also set for a printer that is simply paused, so "failed" appears after a working
    // pause too.
    QString out = messages.join(" | ");
    if (returneddata *w = returneddata::existing())
        out += " | " + w->queuename->text() + " | " + w->queuestatus->text() + (w->gpaused ? " | failed" : " | ok");
    return out;
}

// Eight actions times four runners gives 32 cases, each on its own queue, MntFail0 to MntFail31.
TEST_F(FailedCommands, OnlyACommandThatRanAndExitedZeroIsDone)
{
    // A null changed means the scheduler has nothing to check. An empty doneSays means there is no
    // success text to look for.
    struct Action {
        const char *what;
        std::function<void(const QString &queue)> prepare;   // with the working runner
        std::function<void(const QString &queue)> act;       // with the runner under test
        std::function<bool(const QString &queue)> changed;   // the scheduler holds the result (a
                                                             // reading changes nothing)
        QString failureSays;                                 // the action's own words on failure
        QString doneSays;
    };
    // An ASSERT inside a lambda returns only from the lambda, so a failure here is reported and
    // the case goes on.
    const auto open = [this](const QString &) { ASSERT_TRUE(openWindow("Failing")); };
    const auto stopped = [this](const QString &queue) {
        ASSERT_EQ(TestSupport::cups("cupsdisable", {queue}).exitCode, 0);
    };
    // The queue is stopped first so the submitted job stays held for the cancelling actions to
    // remove.
    const auto withJob = [&, this](const QString &queue) {
        stopped(queue);
        ASSERT_EQ(TestSupport::cups("lp", {"-d", queue, "-t", "job", "/etc/hostname"}).exitCode, 0);
        open(queue);
    };
    // For calibrate, the sent command stays as a held job on the stopped queue, so "changed" means
    // jobs are held. For uninstall, "changed" means the tusb backend written by prepare is gone.
    const Action actions[] = {
        {"delete",
         [](const QString &) {},
         [this](const QString &) {
             fill();
             ASSERT_TRUE(chooses("Failing"));
             answerYes();
             tab->maintDelBtn_Action();
         },
         [](const QString &queue) { return TestSupport::cups("lpstat", {"-p", queue}).exitCode != 0; },
         "Unable to delete printer", "Printer deleted"},
        {"reading the queue",
         [](const QString &) {},
         [this](const QString &) { openWindow("Failing"); },
         nullptr,
         "| failed", "Queue Failing | The printer is ready to print | ok"},
        {"pause", open, [](const QString &) { returneddata::existing()->pauseCanv_MouseUp(); },
         [this](const QString &queue) { return disabled(queue); }, "Unable to pause printer",
         "Queue Failing | The printer is paused | failed"},
        {"resume",
         [&](const QString &queue) {
             stopped(queue);
             open(queue);
         },
         [](const QString &) { returneddata::existing()->pauseCanv_MouseUp(); },
         [this](const QString &queue) { return !disabled(queue); }, "Unable to resume printer",
         "Queue Failing | The printer is ready to print | ok"},
        {"cancel a job", withJob,
         [](const QString &queue) {
             returneddata *w = returneddata::existing();
             // Column 2 is the Job column of lpq's header (Rank, Owner, Job, File(s)), so this
             // cancels the first listed job by its number.
             w->deletejob(queue, w->queuelist->item(0, 2)->text(), 0);
         },
         [this](const QString &queue) { return !jobsHeld(queue); }, "Unable to delete the job",
         "Queue Failing | The printer is paused | failed"},
        {"delete all jobs", withJob, [](const QString &) { returneddata::existing()->PushButton2->click(); },
         [this](const QString &queue) { return !jobsHeld(queue); }, "Unable to delete all jobs", ""},
        {"calibrate", stopped,
         [this](const QString &) {
             fill();
             ASSERT_TRUE(chooses("Failing"));
             tab->maintCalibrateBtn_Action();
         },
         [this](const QString &queue) { return jobsHeld(queue); }, "The command could not be sent to the printer.",
         ""},
        {"install",
         [](const QString &) {},
         [this](const QString &queue) {
             // Starts the install from cleared print settings and sizes, with a single Label size,
             // so the PPD written depends only on this case.
             UtilityMod::SetPrintSetDefaults();
             UtilityMod::sizes.clear();
             UtilityMod::defaultSizeIndex = -1;
             captureUsbPrinter(queue + "I");
             UtilityMod::printerVars.set("Language", "Z");
             addSize("Label", 2, 1);
             ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
             UtilityMod::Installprinter(1, false);
         },
         [](const QString &queue) {
             // The installed queue is looked up under the name derived from queue + "I".
             return TestSupport::cups("lpstat", {"-p", UtilityMod::queueNameFor(queue + "I")}).exitCode == 0;
         },
         "The printer could not be installed", ""},
        {"uninstall",
         [this](const QString &) { TestSupport::writeFile(root("/usr/lib/cups/backend/tusb"), "#!/bin/sh\n", 0755); },
         [this](const QString &) { tab->uninstBtn_Action(); },
         [this](const QString &) { return !QFileInfo::exists(root("/usr/lib/cups/backend/tusb")); },
         "Failed to uninstall correctly", ""},
    };
    const struct {
        Runner runner;
        const char *what;
        QString says;   // below the action's words
    } runners[] = {
        {Runner::Silent, "fails without a word", "The administrator command failed (exit status 1)."},
        {Runner::Complains, "fails with lpadmin's complaint", "lpadmin: Unable to connect to server"},
        {Runner::Hangs, "never ends", "The administrator command did not complete within 1 seconds and was ended."},
        {Runner::Works, "works", ""},
    };
    // A fresh queue per case keeps one case's leftovers out of the next.
    int n = 0;
    for (const Action &action : actions) {
        for (const auto &r : runners) {
            SCOPED_TRACE(std::string(action.what) + ", a runner that " + r.what);
            // Closes the previous case's window, so that existing() during act and told sees only
            // this case's window.
            delete returneddata::existing();
            // prepare runs with the working runner, so its setup really reaches the scheduler.
            use(Runner::Works);
            const QString queue = QString("MntFail%1").arg(n++);
            plainQueue(queue, "Failing", queue + ".PPD");
            action.prepare(queue);
            // A fresh message record starts after prepare, so told reports only what act produced.
            messages.emplace(0);

            use(r.runner);
            action.act(queue);
            const QString said = told(messages->texts());
            // The working runner is restored as soon as the words are taken, before the checks and
            // clean-up run.
            use(Runner::Works);

            if (action.changed)
                EXPECT_EQ(action.changed(queue), r.runner == Runner::Works) << said.toStdString();
            if (r.runner == Runner::Works) {
                EXPECT_TRUE(said.contains(action.doneSays)) << said.toStdString();
                EXPECT_FALSE(said.contains(action.failureSays)) << said.toStdString();
            } else {
                EXPECT_TRUE(said.contains(action.failureSays)) << said.toStdString();
                EXPECT_TRUE(said.contains(r.says)) << said.toStdString();
                // For the four actions with an empty doneSays, the check is skipped, because
                // contains("") is always true and would always fail.
                if (!action.doneSays.isEmpty())
                    EXPECT_FALSE(said.contains(action.doneSays)) << said.toStdString();
                if (returneddata *w = returneddata::existing()) {
                    EXPECT_EQ(w->queuename->text(), "Queue Failing");
                    // A failed command must leave the window showing its queue, with the non-green
                    // band and no spinning wheel.
                    EXPECT_EQ(w->gpaused, 1) << "no green band for a window whose command failed";
                    EXPECT_FALSE(w->doingWheel->isVisible());
                }
                // For Hangs, the sleep the runner started must end after the runner itself is
                // ended.
                EXPECT_TRUE(childrenEnded());
            }
            EXPECT_FALSE(QApplication::activeModalWidget()) << "the window is usable again";
            // Only the jobs and the PPD are removed; each case's queue is left in place.
            TestSupport::cups("cancel", {"-a", queue});
            QFile::remove(ppdPath(queue + ".PPD"));
        }
    }
}

// An lpq that never stops writing: the window reads it up to its bound, ends it there and
// lists the rows read; the limit is set short so that a reading without a bound fails here
// rather than running on.
TEST_F(FailedCommands, AFloodedReadingStopsAtItsBound)
{
    plainQueue("MntFlood", "Failing", "MntFlood.PPD");
    scripts = std::make_unique<QTemporaryDir>();
    const QString script = scripts->filePath("runner");
    // The script records its own pid ($$), and exec keeps that pid for yes, so childrenEnded()
    // checks that the endless writer itself was ended.
    TestSupport::writeFile(script,
                           "#!/bin/sh\ncat >/dev/null\necho $$ >> '" + scripts->filePath("pids").toUtf8()
                               + "'\nprintf 'MntFlood is ready\\nRank    Owner   Job     File(s)                       "
                                 "  Total Size\\n'\nexec yes '1st     root    7       flood                         "
                                 "  1 bytes'\n",
                           0755);
    runner.emplace("TOLVANE_ADMIN_RUNNER", script.toUtf8());
    limit.emplace("TOLVANE_ADMIN_LIMIT_MS", "5000");
    returneddata *w = openWindow("Failing");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->queuename->text(), "Queue Failing");
    EXPECT_EQ(w->queuestatus->text(), "The printer is ready to print");
    // However much yes writes, the list is capped at kMaxJobs rows.
    EXPECT_EQ(w->queuelist->rowCount(), QueueStatus::kMaxJobs);
    // Column 3 is File(s), which holds the "flood" field from each repeated line.
    EXPECT_EQ(w->queuelist->item(0, 3)->text(), "flood");
    EXPECT_TRUE(childrenEnded());
}

} // namespace
