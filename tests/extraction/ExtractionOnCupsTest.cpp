// The wizard's extraction road on the real main window, offscreen, to a queue on the private
// cupsd: page 18 "PDF Viewer" opens the extraction window on a PDF opened with the
// application, the user drags the page, turns it and saves, names the queue on page 13 and
// installs; the queue's PPD carries the saved keys and the PDF reaches the capture backend.
#include "../install/InstallFixture.h"

#include "Artifacts.h"
#include "ExtractionFixtures.h"
#include "ScopedEnv.h"
#include "app/App.h"
#include "app/Window1.h"
#include "extraction/ExtracWindow.h"
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"
#include "guide/instrWin.h"
#include "platform/Modifiers.h"
#include "port/Wizard.h"
#include "widgets/Label.h"
#include "port/WizardFlow.h"

#include <QComboBox>
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace WizardFlow;

class ExtractionOnCups : public InstallFixture
{
protected:
    // The base setup runs first. The modifier state is then reset to a default, so no key counts
    // as held during the clicks.
    void SetUp() override
    {
        InstallFixture::SetUp();
        Modifiers::setForTesting(Modifiers::State{});
        // Registering the real extraction window as the wizard's hook and as the application's
        // document handler makes the wizard open the actual editor instead of nothing.
        Wizard::setExtractionWindow(ExtracWindow::openFromWizard);
        App::setExtractionDocumentHandler(ExtracWindow::openDocument);
    }

    void TearDown() override
    {
        // The hooks are cleared before the base teardown so that no later test reaches this
        // fixture's handlers.
        Wizard::setExtractionWindow(nullptr);
        App::setExtractionDocumentHandler(nullptr);
        // The save step can leave the guide window alive; it is deleted here so no later test
        // finds an existing one.
        if (instrWin *guide = instrWin::existing())
            delete guide;
        // Widgets passed to deleteLater are destroyed now, before the base teardown, instead of on
        // some later event loop pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstallFixture::TearDown();
    }

    int page() const { return window->PagePanel3->currentIndex(); }

    // This is a void helper, so a failed ASSERT here ends only this call. The test goes on, and
    // the following page check reports the failure.
    void press(const char *button)
    {
        auto *b = window->control<QPushButton>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        // Clicking a hidden button would do nothing, so visibility is checked first and the
        // current page index is reported.
        ASSERT_TRUE(b->isVisible()) << button << " is not on page " << page();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // As a member, this is set when the fixture is built, which is before SetUp runs, and it holds
    // for the whole test.
    TestSupport::ScopedEnv webBase{"TOLVANE_WEB_BASE", QByteArray("http://127.0.0.1:9")};
    Window1 *window = nullptr;
    // The PDF stays in this directory until the end of the test, so the wizard and the installed
    // queue can still read it.
    QTemporaryDir dir;
};

TEST_F(ExtractionOnCups, PreviewToAQueueWhosePpdHoldsTheExtraction)
{
    window = Window1::instance();
    window->show();
    // The window must be exposed, because press() only clicks visible buttons.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // The printer as the earlier pages leave it, on the capture backend.
    window->PagePanel3->setCurrentIndex(modelPage);
    // The model is chosen on the model page, and the next button must lead to the ribbon page.
    auto *models = window->control<QComboBox>("printerModelPop");
    ASSERT_GE(models->findText("OS-2140"), 0);
    models->setCurrentIndex(models->findText("OS-2140"));
    press("nextBtn5");
    ASSERT_EQ(page(), ribbonPage);
    addSize("Label 4 x 6 inches", 4, 6);
    const QString name = QStringLiteral("Extract Desk");
    const QString queue = UtilityMod::queueNameFor(name);
    setTexts({{"Connection", "USB"}, {"Address", "Capture"}, {"Name", "Argox OS-2140"}});
    // The capture backend writes each job into a folder named for the queue, where jobsOf can find
    // it later.
    UtilityMod::printerVars.set("Backend", "capture://" + captureFolder(queue));
    queues << queue;

    // Two pages, the label on the second; opened with the application before the window.
    const QString pdf = ExtractionFixtures::writePdf(
        dir, "courier.pdf", {{QPageSize(QPageSize::A4), 50, 50}, {QPageSize(QPageSize::A4), 300, 400}});
    // Opening the PDF through the application before the wizard page records it as the extraction
    // image. The assertion confirms this before the window is opened.
    App::instance()->Event_OpenDocument(pdf);
    ASSERT_EQ(UtilityMod::extractionImage, pdf);

    window->PagePanel3->setCurrentIndex(whatAppPage);
    auto *apps = window->control<QComboBox>("courierPop1");
    apps->setCurrentIndex(apps->findText("PDF Viewer"));

    ExtractionSave::Result expected;
    bool opened = false;
    // The callback runs once the modal extraction window is up. expected and opened are captured
    // by reference so the test can check them after the modal returns.
    whenModal<ExtracWindow>([&](ExtracWindow *extraction) {
        opened = true;
        SelectCanvas *editor = extraction->SelectControl1->editCanvas();
        // An A4 page at 72 dpi is 595.276 x 841.89 points, which rounds to 595 x 842 pixels.
        EXPECT_EQ(editor->image2.size(), QSize(595, 842));
        extraction->repeatsNBtn->click();
        // The popup index counts from 0, while PDFPage counts from 1, so index 1 is page 2, the
        // one with the label's mark at (300, 400).
        extraction->pdfPagePopup->setCurrentIndex(1);
        EXPECT_EQ(editor->PDFPage(), 2);
        // Drag the page under the label, then turn it a quarter.
        const int cx = editor->viewX() + 20;
        const int cy = editor->viewY() + 20;
        // A point 20 pixels inside the view's corner is on the page. Pressing there and releasing
        // at (-30, -40) from it moves the page by that offset.
        editor->Event_MouseMove(cx, cy);
        editor->Event_MouseDown(cx, cy);
        editor->Event_MouseDrag(cx - 30, cy - 40);
        editor->Event_MouseUp(cx - 30, cy - 40);
        extraction->rotSLider->setValue(90);
        EXPECT_EQ(editor->rotation, 90);
        TestSupport::saveGrab(extraction, "extraction-wizard-before-save");
        // The expected keys are computed from the same editor and control state the save will use,
        // before the save can change anything.
        expected = ExtractionSave::compute(extraction->editorState(), extraction->controlState());
        // Saving shows a notice as a second modal. Closing it is queued first so the click on save
        // can return.
        whenModal<instrWin>([](instrWin *notice) { notice->closeBtn->click(); });
        extraction->saveBtn->click();
    });
    // This press opens the modal extraction window and returns only after the callback above has
    // run and the window has closed.
    press("whatAppNextBtn");
    ASSERT_TRUE(opened);
    ASSERT_EQ(expected.outcome, ExtractionSave::Outcome::Saved);
    // The joined messages are printed so a stop on the wrong page shows what the wizard reported.
    ASSERT_EQ(page(), aliasPage) << messages->texts().join(" | ").toStdString();
    EXPECT_FALSE(window->flags().extracWinOpen);

    auto *alias = window->control<QLineEdit>("nameFld2");
    // The alias field is prefilled from the Name value set on the earlier page.
    EXPECT_EQ(alias->text(), "Argox OS-2140");
    alias->setText(name);
    press("nextBtn12");
    ASSERT_EQ(page(), installPage);
    press("addPrinterBtn");
    ASSERT_EQ(page(), installingPage) << messages->texts().join(" | ").toStdString();
    press("didPrintBtn");
    ASSERT_EQ(page(), completePage);

    const QString ppd = QString::fromUtf8(TestSupport::readFile(UtilityMod::printerVars.text("PPDLoc")));
    ASSERT_FALSE(ppd.isEmpty());
    EXPECT_TRUE(ppd.contains("extrac=True;"));
    // Every saved key except extrac and over must appear in the PPD as key=value; extrac is
    // checked above as True.
    for (const auto &[key, value] : expected.keys) {
        if (key == "extrac" || key == "over")
            continue;
        const QString pair = key + '=' + SettingsRecord::toText(value) + ';';
        EXPECT_TRUE(ppd.contains(pair)) << pair.toStdString();
    }
    EXPECT_TRUE(ppd.contains("extracRot=90;"));
    // The page width is 595 because the first page is A4.
    EXPECT_TRUE(ppd.contains("extracPageWidth=595;"));
    EXPECT_TRUE(QFile::exists(TestSupport::cupsDir() + "/conf/ppd/" + queue + ".ppd"));

    // The capture backend must have received exactly one job for this queue.
    const QStringList jobs = jobsOf(queue, 1);
    ASSERT_EQ(jobs.size(), 1) << "the extracted PDF is the test label";
    EXPECT_GT(TestSupport::readFile(jobs.first()).size(), 0);
}

} // namespace
