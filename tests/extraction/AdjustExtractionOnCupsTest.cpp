// "Adjust Extraction Settings" on the Maintenance tab with the real extraction window, for a
// queue on the private cupsd: only a Save that extracts rebuilds the queue.
#include "../maintenance/MaintenanceFixture.h"

#include "ExtractionFixtures.h"
#include "extraction/ExtracWindow.h"
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"
#include "guide/instrWin.h"

#include <QTemporaryDir>

namespace {

class AdjustExtraction : public MaintenanceFixture
{
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        // The queue name carries the test's name, so each test gets its own queue.
        queue = installQueue(QString("MntEx") + ::testing::UnitTest::GetInstance()->current_test_info()->name(), "Z");
        fill();
        // Snapshot of the PPD that every test compares against, to show whether the queue was
        // rebuilt.
        before = ppd();
        ASSERT_FALSE(before.isEmpty());
        // Logging starts after the install, so commandsRun holds only what the button caused.
        logCommands();
        // Replaces the opener so each opening's return value is recorded in results.
        MaintenanceTab::extractionOpener() = [this] {
            results.append(ExtracWindow::openForAdjusting());
            return results.last();
        };
        pdf = ExtractionFixtures::writePdf(dir, "courier.pdf", {{QPageSize(QPageSize::Letter), 100, 100}});
    }

    void TearDown() override
    {
        // A Save that extracts can leave the guide window open; it is removed, and deferred
        // deletes are flushed before the base teardown runs.
        if (instrWin *guide = instrWin::existing())
            delete guide;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MaintenanceFixture::TearDown();
    }

    QByteArray ppd() const { return TestSupport::readFile(ppdPath(queue + ".PPD")); }

    // Runs the button with the window answered by `use`.
    void adjust(std::function<void(ExtracWindow *)> use)
    {
        bool opened = false;
        // Registered before the button, because the window runs modally and blocks the call until
        // `use` closes it.
        whenModal<ExtracWindow>([&](ExtracWindow *w) {
            opened = true;
            EXPECT_EQ(w->cancelBtn->text(), "Cancel");
            EXPECT_EQ(w->SelectControl1->editCanvas()->emptyPrompt(), "Drag and Drop PDF To Print Here");
            use(w);
        });
        tab->maintAdjExtracBtn_Action();
        EXPECT_TRUE(opened);
        EXPECT_FALSE(window->runFlags.extracWinOpen);
    }

    QString queue;
    QByteArray before;
    QTemporaryDir dir;
    QString pdf;
    // What each opening of the window returned.
    QList<bool> results;
};

TEST_F(AdjustExtraction, CloseBoxAndCancelLeaveTheQueue)
{
    adjust([](ExtracWindow *w) { w->close(); });
    adjust([](ExtracWindow *w) { w->cancelBtn->click(); });
    EXPECT_EQ(results, QList<bool>({false, false}));
    EXPECT_EQ(ppd(), before);
    EXPECT_TRUE(commandsRun().isEmpty()) << commandsRun().join(" | ").toStdString();
}

TEST_F(AdjustExtraction, ExtractionNotRequiredLeavesTheQueue)
{
    adjust([this](ExtracWindow *w) {
        ExtracWindow::openDocument(pdf);
        w->repeatsNBtn->click();
        // 612 by 792 is the Letter page of the PDF, so no extraction is needed: the window reports
        // true, yet no command runs.
        w->SelectControl1->editCanvas()->labelWid = 612;
        w->SelectControl1->editCanvas()->labelHei = 792;
        w->saveBtn->click();
    });
    EXPECT_EQ(results, QList<bool>({true}));
    EXPECT_EQ(ppd(), before);
    EXPECT_TRUE(commandsRun().isEmpty()) << commandsRun().join(" | ").toStdString();
    EXPECT_TRUE(window->pagesShown.isEmpty());
}

TEST_F(AdjustExtraction, SaveRebuildsTheQueueWithTheExtraction)
{
    adjust([this](ExtracWindow *w) {
        ExtracWindow::openDocument(pdf);
        w->repeatsNBtn->click();
        w->SelectControl1->editCanvas()->xPos = 10;
        w->SelectControl1->editCanvas()->yPos = 20;
        // A Save that extracts shows this notice, which must be closed for the window to finish.
        whenModal<instrWin>([](instrWin *notice) { notice->closeBtn->click(); });
        w->saveBtn->click();
    });
    EXPECT_EQ(results, QList<bool>({true}));
    const QString now = QString::fromUtf8(ppd());
    EXPECT_TRUE(now.contains("*DefaultPageSize: tolExtrac"));
    EXPECT_TRUE(now.contains("extracLeft=353;"));
    EXPECT_TRUE(now.contains("extracPageWidth=612;"));
    EXPECT_TRUE(now.contains("over=0;"));
    // Exactly one lpadmin call rebuilds the queue, and the copy in cupsd's own PPD must carry the
    // extraction size too.
    EXPECT_EQ(commandsRun().filter("lpadmin").size(), 1);
    EXPECT_TRUE(TestSupport::readFile(cupsPPD(queue)).contains("tolExtrac"));
    EXPECT_TRUE(window->pagesShown.isEmpty());
}

} // namespace
