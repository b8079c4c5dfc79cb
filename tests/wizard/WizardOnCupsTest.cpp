// The wizard's pages on the real main window, through the sizes and install pages to a
// queue on the private cupsd (capture backend, fake administrator runner).
#include "../install/InstallFixture.h"

#include "Artifacts.h"
#include "app/Window1.h"
#include "app/WindowLayout.h"
#include "install/InstallAnswers.h"
#include "install/InstallingPage.h"
#include "install/sizeWin.h"
#include "platform/Modifiers.h"
#include "settings/SqliteDatabase.h"
#include "sizes/SizesPage.h"
#include "widgets/Label.h"
#include "widgets/answerwin.h"
#include "wizard/WizardFlow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace WizardFlow;

class WizardOnCups : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        Modifiers::setForTesting(Modifiers::State{});
    }

    void TearDown() override
    {
        UtilityMod::MainWindow = nullptr;
        delete Window1::existing();
        Modifiers::setForTesting(std::nullopt);
        InstallFixture::TearDown();
    }

    // The window, its model list read from the catalogue in use.
    void openWindow()
    {
        window = Window1::instance();
        UtilityMod::MainWindow = window;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
    }

    int page() const { return window->PagePanel3->currentIndex(); }

    // Clicks a button of the page shown and saves the page as it looked before.
    void press(const char *button)
    {
        auto *b = window->control<QPushButton>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button << " is not on page " << page();
        saveShot();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void choose(const char *popup, const QString &row)
    {
        auto *p = window->control<QComboBox>(QString::fromLatin1(popup));
        ASSERT_NE(p, nullptr) << popup;
        ASSERT_GE(p->findText(row), 0) << popup << ": " << row.toStdString();
        p->setCurrentIndex(p->findText(row));
    }

    void type(const char *field, const QString &text)
    {
        window->control<QLineEdit>(QString::fromLatin1(field))->setText(text);
    }

    // The printer as the printer page leaves it for a USB device, on the capture backend; the
    // queue the record's Name makes prints into a capture folder of its own.
    QString captureQueue()
    {
        const QString queue = UtilityMod::queueNameFor(UtilityMod::printerVars.text("Name"));
        setTexts({{"Connection", "USB"}, {"Address", "Capture"}});
        UtilityMod::printerVars.set("Backend", "capture://" + captureFolder(queue));
        queues << queue;
        return queue;
    }

    // The window as it shows, for a person to look at: <test>-<step>-<page>.png.
    void saveShot()
    {
        const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        TestSupport::saveGrab(window, QString("wizard-%1-%2-%3").arg(test).arg(++shot, 2, 10, QChar('0')).arg(page()));
    }

    Window1 *window = nullptr;
    int shot = 0;
};

TEST_F(WizardOnCups, FromTheStartPageToAnInstalledQueue)
{
    openWindow();

    // Option passes the connection and printer pages over.
    Modifiers::setForTesting(Modifiers::State{.option = true});
    press("startNextBtn");
    Modifiers::setForTesting(Modifiers::State{});
    ASSERT_EQ(page(), modelPage);
    choose("printerModelPop", "A-3140");
    press("nextBtn5");
    ASSERT_EQ(page(), ribbonPage);
    press("ribbonYesBtn");
    ASSERT_EQ(page(), labelTypePage);
    choose("labeltypepop", "Continuous Paper (Not Labels)");
    press("backBtn82111");
    ASSERT_EQ(page(), ditherPage);
    choose("ditherpop", "Images with more than one colour (Dither)");
    press("nextBtn20");
    ASSERT_EQ(page(), namePage);
    type("EditField3", "Wizard Road");
    press("nextBtn7");
    ASSERT_EQ(page(), locationPage);
    type("EditField4", "Bench 2");
    press("nextBtn8");
    ASSERT_EQ(page(), sizesPage);
    for (int i = 0; i < 2; ++i) {
        window->sizesPage()->sizesPop->setCurrentIndex(0);
        press("sizeAddBtn");
    }
    ASSERT_EQ(UtilityMod::sizes.size(), 2);
    press("nextBtn9");
    ASSERT_EQ(page(), whatAppPage);
    choose("courierPop1", "Other Application i.e. Pages");
    press("whatAppNextBtn");
    ASSERT_EQ(page(), installPage);

    // The connection pages were passed over: the printer is the capture backend, as USB.
    const QString queue = captureQueue();
    // Two sizes: the test label asks which one to print on.
    QStringList offered;
    whenModal<sizeWin>([&](sizeWin *chooser) {
        for (int i = 0; i < chooser->sizesPop->count(); ++i)
            offered << chooser->sizesPop->itemText(i);
        chooser->sizesPop->setCurrentIndex(1);
        chooser->doneBtn->click();
    });
    press("addPrinterBtn");
    EXPECT_EQ(offered.size(), 2);
    ASSERT_EQ(page(), installingPage);
    EXPECT_EQ(window->installingPage()->checkingInstallLbl1->text(), "Did the test label print?");
    press("didPrintBtn");
    ASSERT_EQ(page(), completePage);
    saveShot();

    EXPECT_TRUE(lpstat({"-v", queue}).contains("capture://")) << lpstat({"-v", queue}).toStdString();
    const QString ppdFile = UtilityMod::printerVars.text("PPDLoc");
    EXPECT_TRUE(ppdFile.startsWith(root("/Library/Printers/Tolvane/PPDS/"))) << ppdFile.toStdString();
    const QString ppd = QString::fromUtf8(TestSupport::readFile(ppdFile));
    for (const char *pair : {"Model=A-3140;", "Ribbon=True;", "defEdge=1;", "dithermode=1;", "Name=Wizard Road;",
                             "Location=Bench 2;", "extrac=False;", "Language=D;"})
        EXPECT_TRUE(ppd.contains(pair)) << pair;
    EXPECT_EQ(jobsOf(queue, 1).size(), 1) << "the test label";
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
}

TEST_F(WizardOnCups, ModelWithNotesButNoLanguagesToTryFinishesWhenTheLabelHadNoText)
{
    // The shipped catalogue plus a model with notes and nothing to try.
    QTemporaryDir dir;
    const QString file = dir.filePath("printersDB");
    ASSERT_TRUE(QFile::copy(UtilityMod::reasourcesLoc() + "/printersDB", file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    {
        SqliteDatabase db(file);
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(db.execute("INSERT INTO printers SELECT * FROM printers WHERE model = 'OS-2140'"));
        ASSERT_TRUE(db.execute("UPDATE printers SET model = 'OS-2140 notes', notes = 'Check the head.', trylang = '' "
                               "WHERE rowid = (SELECT max(rowid) FROM printers)"));
    }
    UtilityMod::setDb(std::make_unique<SqliteDatabase>(file));
    openWindow();

    window->PagePanel3->setCurrentIndex(modelPage);
    choose("printerModelPop", "OS-2140 notes");
    press("nextBtn5");
    ASSERT_EQ(page(), ribbonPage);

    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    UtilityMod::printerVars.set("Name", "Notes Only");
    const QString queue = captureQueue();
    window->PagePanel3->setCurrentIndex(installPage);
    QStringList asked;
    whenModal<answerwin>([&asked](answerwin *sheet) {
        asked << sheet->StaticText1->text();
        sheet->PushButton2->click();
    });
    press("addPrinterBtn");

    EXPECT_EQ(asked, QStringList({"Did the label printed have text on it?"}));
    EXPECT_EQ(messages->texts(), QStringList({"Check the head.", InstallAnswers::supportMessage()}));
    EXPECT_EQ(page(), completePage);
    EXPECT_EQ(UtilityMod::printerVars.text("Language"), "E") << "nothing to switch to";
    EXPECT_EQ(jobsOf(queue, 1).size(), 1);
}

} // namespace
