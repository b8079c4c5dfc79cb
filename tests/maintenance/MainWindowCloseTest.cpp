// The real main window, or the wait sheet over it, closed by the window manager while a
// Maintenance action's commands run: the action is carried out to its end, its last message
// included, and then the utility ends.
#include "MaintenanceOnTheMainWindow.h"

#include "WindowSystem.h"

#include "widgets/answerwin.h"
#include "widgets/loadingWin.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

TEST_F(MaintenanceOnTheMainWindow, ClosedDuringAnActionEndsTheUtilityOnceTheActionIsDone)
{
    // The wait sheet the start-up makes.
    main->loader = new loadingWin(main);
    main->loader->hide();
    const struct {
        const char *action;
        QPushButton *MaintenanceTab::*button;
        std::function<void()> arrange;
        std::function<void()> check;   // once the utility ended
        const char *told;              // the message the action ends with
        bool toTheSheet = false;       // the close given to the wait sheet (Alt+F4 on it)
    } cases[] = {
        {"Send, under the wait sheet", &MaintenanceTab::sendBtn, [this] { maintenance->sendTxt->setText("~JC"); },
         [this] { EXPECT_EQ(commandsRun().filter("lpr ").size(), 1) << commandsRun().join(" | ").toStdString(); },
         nullptr},
        {"Reset Printer To Defaults, its wait sheet closed", &MaintenanceTab::maintResetPrinterBtn, [] {},
         [this] { EXPECT_EQ(commandsRun().filter("lpr ").size(), 1) << commandsRun().join(" | ").toStdString(); },
         nullptr, true},
        // Last: it deletes the queue.
        {"Delete This Printer", &MaintenanceTab::maintDelBtn,
         [] { whenModal<answerwin>([](answerwin *sheet) { sheet->PushButton1->click(); }); },
         [this] { EXPECT_NE(TestSupport::cups("lpstat", {"-p", queue}).exitCode, 0) << "the queue is still there"; },
         "Printer deleted"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        main->show();
        enterMaintenance();
        // The real message boxes: the close must wait for the one the action ends with.
        messages.reset();
        slowCommands();
        c.arrange();
        // Answered only while the utility still runs (a box shown after it ended waits for
        // no one), and a turn of the event loop after it shows, as a user reads it first.
        const auto told = std::make_shared<QString>();
        if (c.told)
            whenModal<QMessageBox>([told](QMessageBox *box) {
                *told = box->text();
                QTimer::singleShot(0, box, [box] { box->buttons().value(0)->click(); });
            });
        QWidget *closed = c.toTheSheet ? static_cast<QWidget *>(main->loader) : main;
        const TestSupport::CloseWatch watch([this] { return main; }, [this] { return commandRunning(); });
        const TestSupport::CloseWatch closedWatch([closed] { return closed; }, [this] { return commandRunning(); });
        QPushButton *button = maintenance->*c.button;
        const TestSupport::ClosedWhile run = TestSupport::closeWhileRunning(
            closed, *slow, [button] { QTest::mouseClick(button, Qt::LeftButton); });

        EXPECT_TRUE(run.asked) << "no command ran";
        EXPECT_EQ(run.exitCode, 0) << "the utility did not end";
        EXPECT_EQ(closedWatch.closedDuring, std::optional<bool>(true));
        EXPECT_EQ(watch.hiddenDuring, std::optional<bool>(false)) << "the window went while a command ran";
        if (c.told)
            EXPECT_EQ(*told, c.told);
        EXPECT_FALSE(main->isVisible());
        c.check();
    }
}

} // namespace
