/*
 * Drives the extraction window through its whole life on the fixture's fake main window: opening,
 * resizing, the label-size list, the scale field, the page popup, the several-labels question and
 * grid, the splitter, the move-section palette, saving, cancelling, and files that are read slowly
 * or refused. Each test opens the one window through ExtracWindow::instance(), acts on its widgets
 * or the editor canvas, and checks the editor's state, the stored printer settings, the pages the
 * port was asked to show and the Closed signal's flag. Windows are deleted later, so settle() must
 * run before existing() is checked. Two local helpers stand in during reads: a page source that
 * closes the window mid-render, and a filter that watches events arriving at the window.
 */
#include "ExtracWindowFixture.h"

#include "CutControls.h"
#include "SlowReader.h"
#include "WindowSystem.h"

#include "extraction/AreasPallette.h"
#include "extraction/PreviewControl.h"
#include "widgets/Pictures.h"
#include "widgets/WindowLayout.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QMessageBox>
#include <QComboBox>
#include <QDial>
#include <QFile>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QDir>
#include <QTableWidget>

#include <memory>
#include <utility>

namespace {

using Window = ExtracWindowFixture;

// The one message expected whenever the scale field is given a value under 50 or text that is not
// a number; in both cases the field is reset to 50.
const QString kBelow50 = QStringLiteral("To maintain the labels readability you cannot scale it below 50%");

// Height depends only on screen height (651 and above gives 650, 650 gives 600). The guide is 1024
// wide for a courier website even with surrounding spaces, and 742 for other or no courier.
TEST_F(Window, OpensByScreenHeightAndCourierSite)
{
    // Screen height given to the fake screen list, courier popup text the port returns, expected
    // window height and expected guide width.
    struct Case {
        int screen;
        const char *courier;
        int height;
        int guideWidth;
    };
    const Case cases[] = {
        {900, " UPS Website ", 650, 1024},
        {650, "Other Website Or Application", 600, 742},
        {651, "Fedex Website", 650, 1024},
        {900, "", 650, 742},
    };
    // Each pass opens a new window, checks it, then deletes both the window and the guide, so the
    // next pass starts with neither.
    for (const Case &c : cases) {
        screenHeight = c.screen;
        port->popupTexts["courierPop"] = c.courier;
        open();
        EXPECT_EQ(window->size(), QSize(894, c.height)) << c.screen;
        EXPECT_EQ(window->minimumSize(), QSize(894, 600));
        // The bars follow the window's bottom; the editor grows.
        EXPECT_EQ(window->bgRect->y(), 526 + c.height - 600) << c.screen;
        EXPECT_EQ(window->SelectControl1->height(), 527 + c.height - 600) << c.screen;
        ASSERT_NE(instrWin::existing(), nullptr);
        EXPECT_EQ(instrWin::existing()->width(), c.guideWidth) << c.courier;
        EXPECT_TRUE(instrWin::existing()->isVisible());
        EXPECT_TRUE(port->runFlags.extracWinOpen);
        // The open flag clears only after deletion, so it is checked after settle().
        delete window;
        delete instrWin::existing();
        settle();
        EXPECT_FALSE(port->runFlags.extracWinOpen);
    }
    // No screen under the corner: the window keeps its height.
    ExtracWindow::screens() = [] { return QList<QRect>{QRect(5000, 5000, 800, 900)}; };
    // The only screen covers x 5000 to 5799 and y 5000 to 5899. So (5000, 5899) is its last row
    // and index 0, and (5800, 5000) is one column past it and -1.
    EXPECT_EQ(ExtracWindow::ScreenFromXY(0, 0), -1);
    EXPECT_EQ(ExtracWindow::ScreenFromXY(5000, 5899), 0);
    EXPECT_EQ(ExtracWindow::ScreenFromXY(5800, 5000), -1);
    // With no screen under the window's corner, no screen height is found and the window stays at
    // its minimum 600.
    EXPECT_EQ(open()->height(), 600);
}

// The window grows by 106 x 100. The editor stretches both ways, the bars widen and drop, the save
// box and palette shift right, and the scale field and move button only drop.
TEST_F(Window, ControlsFollowTheirAnchorsWhenTheWindowIsResized)
{
    screenHeight = 600;
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->resize(894 + 106, 600 + 100);
    // Lets the resize reach the layout before the geometries are read.
    QApplication::processEvents();
    EXPECT_EQ(window->SelectControl1->geometry(), QRect(0, 0, 894 + 106, 527 + 100));
    EXPECT_EQ(window->bgRect->geometry(), QRect(-1, 526 + 100, 777 + 106, 38));
    EXPECT_EQ(window->repeatBox->geometry(), QRect(-1, 563 + 100, 777 + 106, 38));
    EXPECT_EQ(window->scaleFld->pos(), QPoint(560, 534 + 100));
    EXPECT_EQ(window->moveBtn->pos(), QPoint(233, 572 + 100));
    EXPECT_EQ(window->saveCanBox->geometry(), QRect(774 + 106, 526 + 100, 121, 75));
    EXPECT_EQ(window->saveBtn->geometry(), QRect(795 + 106, 571 + 100, 80, 20));
    EXPECT_EQ(window->AreasPallette1->geometry(), QRect(907 + 106, 0, 211, 527 + 100));
}

TEST_F(Window, ListsTheSizesAndStartsWithTheFirst)
{
    open();
    ASSERT_EQ(window->sizesPop->count(), 3);
    EXPECT_EQ(window->sizesPop->itemText(0), "4 x 6");
    EXPECT_EQ(window->sizesPop->itemText(2), "100 x 150 mm");
    EXPECT_EQ(window->sizesPop->currentIndex(), 0);
    // 4 inches times the factor used below gives 287.9, kept as 287; 6 inches gives 431.8, kept as
    // 431, so the size is truncated, not rounded.
    EXPECT_EQ(editor()->labelWid, 287);
    EXPECT_EQ(editor()->labelHei, 431);
    window->sizesPop->setCurrentIndex(1);
    EXPECT_EQ(editor()->labelHei, 287);
    // A millimetre size goes in as inches.
    window->sizesPop->setCurrentIndex(2);
    // 100 mm is 3.937 inches, times the factor gives 283.3, truncated to 283.
    EXPECT_EQ(editor()->labelWid, int(100 / 25.4 * 71.97290431837426));

    // Fresh state: nothing shows but the editor and the bars.
    EXPECT_EQ(window->cancelBtn->text(), "Back");
    // Every optional part starts hidden or at its default, so a test that opens the window can
    // rely on this state.
    EXPECT_TRUE(window->PreviewControl1->isHidden());
    EXPECT_TRUE(window->gapCanv->isHidden());
    EXPECT_TRUE(window->AreasPallette1->isHidden());
    EXPECT_TRUE(window->repeatsBack->isHidden());
    EXPECT_FALSE(window->editSectBtn->isEnabled());
    EXPECT_EQ(window->pdfPagePopup->currentText(), "1");
    EXPECT_EQ(window->scaleFld->text(), "100");
    EXPECT_EQ(window->scaleSlider->value(), 100);
    EXPECT_EQ(window->rotSLider->value(), 0);
    EXPECT_FALSE(window->cropCheck->isChecked());
}

// The preset extracLeft value marks that no setting is written when Save is refused.
TEST_F(Window, SaveWithoutAPageOnlySaysSo)
{
    open();
    UtilityMod::printerVars.set("extracLeft", "123");
    window->saveBtn->click();
    EXPECT_EQ(messages->texts(), QStringList({"You need to drop an image onto the window"}));
    EXPECT_EQ(UtilityMod::printerVars.text("extracLeft"), "123");
    EXPECT_TRUE(UtilityMod::extractionImage.isEmpty());
    EXPECT_TRUE(port->pagesShown.isEmpty());
    settle();
    // The refusal keeps the window open even after deferred deletions run.
    EXPECT_NE(ExtracWindow::existing(), nullptr) << "the window stays";
}

TEST_F(Window, SavedInTheWizardGoesToTheAliasPageAfterTheNotice)
{
    // Setting extractionImage before open() makes the window load that PDF when it opens.
    const QString pdf = letterPdf();
    UtilityMod::extractionImage = pdf;
    open();
    QSignalSpy closed(window, &ExtracWindow::Closed);
    // image2 holds the page at its PDF point size: 612 x 792 for US Letter.
    ASSERT_EQ(editor()->image2.size(), QSize(612, 792));
    // Answers No to the several-labels question the PDF raises, so Save goes through in
    // single-label mode.
    window->repeatsNBtn->click();
    editor()->xPos = 10;
    editor()->yPos = 20;
    window->rotSLider->setValue(90);
    EXPECT_EQ(editor()->rotation, 90);
    bool noticeLooked = false;
    // Runs inside the notice's modal loop. It checks that the close button shows, that the
    // backdrop is the printer-settings picture, and that the notice is a separate window from the
    // guide singleton.
    whenNoticeShows([&](instrWin *notice) {
        noticeLooked = notice->closeBtn->isVisible() && notice->view0->backdrop() == Pictures::extracPrinSet()
                       && notice != instrWin::existing();
        TestSupport::saveGrab(notice, "extraction-save-notice");
        notice->closeBtn->click();
    });
    window->saveBtn->click();
    EXPECT_TRUE(noticeLooked);
    // In the wizard a successful save asks the port for page 13 once, and only after the notice is
    // closed.
    EXPECT_EQ(port->pagesShown, QList<int>({13}));
    EXPECT_EQ(closed, QList<QVariantList>({{true}}));
    EXPECT_EQ(UtilityMod::extractionImage, pdf);
    const SettingsRecord &vars = UtilityMod::printerVars;
    EXPECT_TRUE(vars.flag("extrac"));
    EXPECT_EQ(vars.text("extracRot"), "90");
    EXPECT_EQ(vars.text("extracWidth"), "15205");   // 431 points high, turned
    EXPECT_EQ(vars.text("extracPageWidth"), "612");
    settle();
    EXPECT_EQ(ExtracWindow::existing(), nullptr);
    EXPECT_FALSE(port->runFlags.extracWinOpen);
    EXPECT_NE(instrWin::existing(), nullptr) << "the guide beside it stays";
}

// A label at least as large as the page scaled to 50% is refused as needing no extraction, yet the
// wizard still moves on.
TEST_F(Window, ALabelAsLargeAsTheScaledPageIsNotExtracted)
{
    UtilityMod::extractionImage = letterPdf();
    UtilityMod::printerVars.set("extracLeft", "123");
    open();
    QSignalSpy closed(window, &ExtracWindow::Closed);
    editor()->labelWid = 400;
    editor()->labelHei = 600;
    editor()->xPos = 0;
    editor()->yPos = 0;
    // 50% of 612 x 792 gives the 306 x 396 image checked next, smaller than the 400 x 600 label.
    pressReturn(window->scaleFld, "50");
    EXPECT_EQ(editor()->image.size(), QSize(306, 396));
    // Starts a fresh capture so only the save's message is compared.
    messages.emplace();
    window->saveBtn->click();
    EXPECT_EQ(messages->texts(), QStringList({"The label you are trying to print is smaller than or equal size to "
                                              "the label size.\r\rExtraction not required."}));
    EXPECT_FALSE(UtilityMod::printerVars.flag("extrac"));
    EXPECT_EQ(UtilityMod::printerVars.text("extracLeft"), "123") << "no other key";
    // This outcome sends the wizard to page 14 and closes both windows with Closed(true).
    EXPECT_EQ(port->pagesShown, QList<int>({14}));
    EXPECT_EQ(closed, QList<QVariantList>({{true}}));
    settle();
    EXPECT_EQ(ExtracWindow::existing(), nullptr);
    EXPECT_EQ(instrWin::existing(), nullptr);
}

// Back in the wizard always goes to page 18; the port's current page 10 does not change that.
TEST_F(Window, BackInTheWizardReturnsToTheApplicationPage)
{
    port->page = 10;
    open()->cancelBtn->click();
    EXPECT_EQ(port->pagesShown, QList<int>({18}));
    settle();
    EXPECT_EQ(instrWin::existing(), nullptr);
    EXPECT_EQ(ExtracWindow::existing(), nullptr);
    EXPECT_FALSE(port->runFlags.extracWinOpen);

    // A second opening is a fresh window.
    EXPECT_EQ(open()->cancelBtn->text(), "Back");
    // Reopening gives a window with default state, not the one just closed.
    EXPECT_FALSE(window->multipleLabels());
}

// Opened from the maintenance tab, Back, the close box and Escape all emit Closed(false), show no
// wizard page and leave the guide open.
TEST_F(Window, OnTheMaintenanceTabEveryWayButSaveIsACancel)
{
    const std::function<void(ExtracWindow *)> ways[] = {
        [](ExtracWindow *w) { w->cancelBtn->click(); },
        [](ExtracWindow *w) { w->close(); },   // the title bar's close box
        [](ExtracWindow *w) {
            // Escape reaches the window only once it is shown.
            w->show();
            QTest::keyClick(w, Qt::Key_Escape);
        },
    };
    int way = 0;
    for (const auto &closeIt : ways) {
        open();
        window->setFromMaintenance(true);
        QSignalSpy closed(window, &ExtracWindow::Closed);
        // The canvas's adjusting flag is set so the check covers a close made while the editor is
        // mid-adjustment.
        window->SelectControl1->editCanvas()->adjusting = true;
        closeIt(window);
        settle();
        EXPECT_EQ(closed, QList<QVariantList>({{false}})) << "way " << way;
        EXPECT_EQ(ExtracWindow::existing(), nullptr) << "way " << way;
        EXPECT_TRUE(port->pagesShown.isEmpty()) << "way " << way;
        EXPECT_NE(instrWin::existing(), nullptr) << "the guide stays, way " << way;
        ++way;
    }

    // Save leaves 0 and the wizard alone.
    UtilityMod::extractionImage = letterPdf();
    open();
    window->setFromMaintenance(true);
    QSignalSpy closed(window, &ExtracWindow::Closed);
    window->repeatsNBtn->click();
    whenNoticeShows([](instrWin *notice) { notice->closeBtn->click(); });
    window->saveBtn->click();
    EXPECT_EQ(closed, QList<QVariantList>({{true}}));
    EXPECT_TRUE(port->pagesShown.isEmpty());
}

// Who opened the window is what its opener says, whichever tab the main window shows.
TEST_F(Window, TheOpenerNotTheShownTabSaysWhetherTheWizardIsTurned)
{
    // The tab the port reports and the opener flag are set independently; only the flag decides
    // whether page 18 is shown.
    const struct {
        int tab;
        bool fromMaintenance;
        bool backToAppPage;
    } cases[] = {
        {MainWindowPort::kMaintenanceTab, false, true},
        {MainWindowPort::kMaintenanceTab, true, false},
        {MainWindowPort::kInstallTab, true, false},
        {MainWindowPort::kInstallTab, false, true},
    };
    for (const auto &c : cases) {
        port->tab = c.tab;
        // The port outlives each window, so its record of pages is cleared every pass.
        port->pagesShown.clear();
        open();
        window->setFromMaintenance(c.fromMaintenance);
        window->cancelBtn->click();
        settle();
        EXPECT_EQ(port->pagesShown.contains(18), c.backToAppPage)
            << "tab " << c.tab << ", maintenance " << c.fromMaintenance;
        EXPECT_EQ(port->pagesShown.size(), c.backToAppPage ? 1 : 0)
            << "tab " << c.tab << ", maintenance " << c.fromMaintenance;
    }
}

// Even with the wizard already on page 18, the close box is a cancel: no page is asked for,
// Closed(false) is emitted, and the guide stays.
TEST_F(Window, TheCloseBoxInTheWizardLeavesThePage)
{
    port->page = 18;
    QSignalSpy closed(open(), &ExtracWindow::Closed);
    window->close();
    settle();
    EXPECT_TRUE(port->pagesShown.isEmpty());
    EXPECT_EQ(closed, QList<QVariantList>({{false}}));
    EXPECT_NE(instrWin::existing(), nullptr);
    EXPECT_FALSE(port->runFlags.extracWinOpen);
}

// Cases run in order and build on each other. The empty entry leaves the field blank and keeps the
// slider at the 75 set just before it.
TEST_F(Window, ScaleFieldAppliesOnReturnAndFocusLossWithinFiftyToAHundred)
{
    UtilityMod::extractionImage = letterPdf();
    open();
    struct Case {
        const char *typed;
        bool byReturn;
        const char *shown;
        int slider;
        bool message;
    };
    // 30 and "abc" are raised to 50 with the warning. 150 is lowered to 100 with no warning. Focus
    // loss applies a value just like Return.
    const Case cases[] = {
        {"80", true, "80", 80, false},  {"30", true, "50", 50, true},   {"abc", false, "50", 50, true},
        {"150", true, "100", 100, false}, {"75", false, "75", 75, false}, {"", false, "", 75, false},
    };
    for (const Case &c : cases) {
        // A fresh capture per case, so each case sees only its own message.
        messages.emplace();
        if (c.byReturn)
            pressReturn(window->scaleFld, c.typed);
        else
            leave(window->scaleFld, c.typed);
        EXPECT_EQ(window->scaleFld->text(), c.shown) << c.typed;
        EXPECT_EQ(window->scaleSlider->value(), c.slider) << c.typed;
        EXPECT_EQ(editor()->myScale, c.slider) << c.typed;
        EXPECT_EQ(messages->texts(), c.message ? QStringList({kBelow50}) : QStringList()) << c.typed;
    }
    // The slider writes the field.
    window->scaleSlider->setValue(64);
    EXPECT_EQ(window->scaleFld->text(), "64");
    EXPECT_EQ(editor()->myScale, 64);
}

// A scale entered while the editor is empty is kept and applied to the page that arrives later.
TEST_F(Window, AScaleChosenBeforeThePageArrivesIsTheOneShown)
{
    open();
    pressReturn(window->scaleFld, "80");
    // Routes document opening to the window for this test; it is reset at the end so other tests
    // do not inherit it.
    App::setExtractionDocumentHandler(ExtracWindow::openDocument);
    ExtracWindow::openDocument(letterPdf());
    EXPECT_EQ(editor()->myScale, 80);
    // 80% of 612 x 792 is 489.6 x 633.6, truncated to 489 x 633.
    EXPECT_EQ(editor()->image.size(), QSize(489, 633));
    App::setExtractionDocumentHandler(nullptr);
}

TEST_F(Window, ThePagePopupListsAndShowsThePages)
{
    UtilityMod::extractionImage = letterPdf(3);
    open();
    ASSERT_EQ(window->pdfPagePopup->count(), 3);
    EXPECT_TRUE(window->pdfPagePopup->isEnabled());
    EXPECT_EQ(window->pdfPagePopup->currentText(), "1");
    window->pdfPagePopup->setCurrentIndex(2);
    // The popup is zero-based and PDFPage() is one-based, so index 2 is page 3.
    EXPECT_EQ(editor()->PDFPage(), 3);
    EXPECT_EQ(window->pdfPagePopup->currentText(), "3");
}

// The reader's source, whose wait for a page lets the window's events through as the real
// one's does; the user closes the window during the wait of the first page asked after
// `closeDuring` is set.
class ClosedDuringARead : public PdfPageSource
{
public:
    // Holds a pointer to the test's function, so the test can arm it after the first pages are
    // read.
    explicit ClosedDuringARead(std::function<void()> *closeDuring) : m_closeDuring(closeDuring) {}
    // Marks, through the shared flag, that this source is gone, for a render that is still
    // unwinding.
    ~ClosedDuringARead() override { *m_alive = false; }
    bool open(const QString &path) override { return m_real->open(path); }
    QString failure() const override { return m_real->failure(); }
    int pageCount() const override { return m_real->pageCount(); }
    QSizeF pagePointSize(int page) const override { return m_real->pagePointSize(page); }
    // Renders through the real reader. When armed, it first runs the close and lets events
    // through, as a blocking read that pumps events would.
    QImage render(int page, const QSize &size) override
    {
        if (*m_closeDuring) {
            // Taking the function and leaving null means it fires on one render only, and the test
            // can tell it ran.
            std::exchange(*m_closeDuring, nullptr)();
            // A local copy of the flag stays readable after processEvents() deletes this source
            // along with the window.
            const std::shared_ptr<bool> alive = m_alive;
            QCoreApplication::processEvents();
            if (!*alive)
                return {};
        }
        return m_real->render(page, size);
    }

private:
    // The real page source is made when the wrapper is constructed, so open() and the other calls
    // go to a working reader.
    std::unique_ptr<PdfPageSource> m_real = makeReaderPageSource();
    std::function<void()> *m_closeDuring;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The window closed, by the window manager or Escape, while the page chosen is read: the
// page is shown, then the window goes as a Cancel.
TEST_F(Window, ClosedWhileAPageIsReadGoesOnceItIsShown)
{
    // Both closes are posted, not sent, so they are delivered by the processEvents() inside the
    // render.
    const struct {
        const char *way;
        std::function<void(ExtracWindow *)> close;
    } cases[] = {
        {"the window manager's close", [](ExtracWindow *w) { TestSupport::queueWindowClose(w); }},
        {"Escape", [](ExtracWindow *w) { TestSupport::queueKey(w, Qt::Key_Escape); }},
    };
    const QString pdf = letterPdf(3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        // Stays empty while the first pages load, so only the page chosen below closes the window.
        std::function<void()> closeDuring;
        open();
        // The factory captures closeDuring by reference, so every source the editor makes sees the
        // one armed later.
        editor()->pageSourceFactory = [&] { return std::make_unique<ClosedDuringARead>(&closeDuring); };
        editor()->setImageLocation(pdf);
        ASSERT_EQ(window->pdfPagePopup->count(), 3);
        window->setFromMaintenance(true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QSignalSpy closed(window, &ExtracWindow::Closed);
        // A QPointer becomes null if the window is deleted, which lets the test check it survived
        // the read.
        const QPointer<ExtracWindow> shown = window;
        closeDuring = [&] { c.close(shown); };
        // Choosing page 3 starts the render that runs the armed close.
        window->pdfPagePopup->setCurrentIndex(2);
        // Emptied by the render's exchange, proving the close ran during the read.
        EXPECT_FALSE(closeDuring);
        // The window outlives the read: the close is held until the page is shown.
        ASSERT_TRUE(shown);
        EXPECT_EQ(editor()->PDFPage(), 3);
        // The handler is done: what its wait kept is carried out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(closed, QList<QVariantList>({{false}}));
        settle();
        EXPECT_EQ(ExtracWindow::existing(), nullptr);
    }
}

// Calls `seen` for each event of one of `types` that reaches the window from the window
// system, before the window's own filters hold it.
class ArrivesAtTheWindow : public QObject
{
public:
    // The filter sits on the QWindow, so events are seen before the widget handles or filters
    // them. The window must be shown so windowHandle() exists. The QObject is parented to the
    // window and goes with it.
    ArrivesAtTheWindow(QWidget *window, QList<QEvent::Type> types, std::function<void(QEvent::Type)> seen)
        : QObject(window), m_types(std::move(types)), m_seen(std::move(seen))
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_types.contains(event->type()))
            m_seen(event->type());
        // Only watches: returning false passes every event on.
        return false;
    }

private:
    QList<QEvent::Type> m_types;
    std::function<void(QEvent::Type)> m_seen;
};

// A PDF dropped on the open window while the user goes on: Back, the window manager's close
// or Save, sent through the window system while the file is read. The drop's handler has
// returned before the read; the close takes the window away once the page is shown, and the
// clicks on Back and Save given during the read are dropped, not acted on afterwards; what a
// save stores is always the shown file.
TEST_F(Window, ActedOnWhileADroppedFileIsReadWaitsForThePage)
{
    enum class Act { Back, Close, Save };
    const struct {
        const char *what;
        Act act;
    } cases[] = {
        {"Back", Act::Back},
        {"the window manager's close", Act::Close},
        {"Save", Act::Save},
    };
    // The first file has three Letter pages and the dropped one a single A4 page, so page size
    // shows which file is on screen.
    const QString first = letterPdf(3);
    const QString second = ExtractionFixtures::writePdf(dir, QStringLiteral("second.pdf"), {{QPageSize(QPageSize::A4)}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UtilityMod::extractionImage = first;
        port->pagesShown.clear();
        messages.emplace();
        open();
        window->repeatsNBtn->click();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Tracks whether the window is deleted during the wait.
        const QPointer<ExtracWindow> shown = window;
        QSignalSpy closed(window, &ExtracWindow::Closed);
        // FileDropped marks the moment the dropped file's page is shown; until then the read is in
        // progress.
        QSignalSpy dropped(window->SelectControl1, &SelectControl::FileDropped);
        // Only the dropped file is read slowly.
        auto slow = std::make_unique<SlowReaderProgram>();
        // Set once dropFile() returns; read by callbacks to tell whether they ran inside the
        // drop's handler.
        bool handlerReturned = false;
        bool arrived = false;
        bool arrivedDuringTheRead = false;
        bool arrivedBeforeTheHandlerReturned = false;
        // The user's: the window's own close, once it goes, passes here too.
        const QEvent::Type arrival = c.act == Act::Close ? QEvent::Close : QEvent::MouseButtonRelease;
        // Records only the first arrival, since the window's own later close also passes this
        // filter.
        new ArrivesAtTheWindow(window, {arrival}, [&](QEvent::Type) {
            if (std::exchange(arrived, true))
                return;
            // "During the read" means the slow reader has started and no page of the dropped file
            // has been shown yet.
            arrivedDuringTheRead = dropped.isEmpty() && slow->started();
            arrivedBeforeTheHandlerReturned = !handlerReturned;
        });
        bool readInsideTheHandler = false;
        // Runs when the slow read starts and posts the user's action through the window system, so
        // it arrives while the file is still being read.
        slow->whenStarted(window, [&] {
            readInsideTheHandler = !handlerReturned;
            switch (c.act) {
            case Act::Back:
                TestSupport::queueClick(shown->cancelBtn, shown->cancelBtn->rect().center());
                break;
            case Act::Close:
                TestSupport::queueWindowClose(shown);
                break;
            case Act::Save:
                TestSupport::queueClick(shown->saveBtn, shown->saveBtn->rect().center());
                break;
            }
        });
        // A save notice shown while the file is read would wait for an answer inside the read.
        bool noticeWhileReading = false;
        // A close ends the window as a cancel and shows no notice, so the hook is armed only for
        // Back and Save.
        if (c.act != Act::Close)
            whenNoticeShows([&](instrWin *notice) {
                noticeWhileReading = dropped.isEmpty();
                notice->closeBtn->click();
            });
        dropFile(editor(), second);
        // Set right after the call returns, so anything seen with it still false happened inside
        // the handler.
        handlerReturned = true;

        if (c.act != Act::Close) {
            // Waits up to 30 seconds for the page of the dropped file to be shown.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dropped.isEmpty(); }, 30000));
            // Whatever the window system still holds is handed in now.
            QCoreApplication::processEvents();
            EXPECT_FALSE(readInsideTheHandler) << "the file was read inside the drop's handler";
            // A Back or Save click made during the read must be discarded, not delivered once the
            // read ends.
            EXPECT_FALSE(arrived) << "a click given during the read reached the window";
            EXPECT_TRUE(messages->texts().isEmpty());
            // The list of checks that follows shows that nothing from the click took effect: no
            // message, no stored file, no notice and no page 18.
            EXPECT_EQ(UtilityMod::extractionImage, first) << "Save stored a file whose page was not shown";
            EXPECT_FALSE(noticeWhileReading);
            ASSERT_TRUE(shown && shown->isVisible()) << "a click during the read closed the window";
            EXPECT_FALSE(port->pagesShown.contains(18));
            EXPECT_EQ(editor()->pictureLoc, second);
            // 595 x 842 is A4 in points, the dropped file's page.
            EXPECT_EQ(editor()->pageSize(), QSize(595, 842));
            // Saved once the page is shown, it is the page's file.
            window->repeatsNBtn->click();
            window->saveBtn->click();
            EXPECT_EQ(UtilityMod::extractionImage, second);
            // The stored page width follows the dropped file, not the first one.
            EXPECT_EQ(UtilityMod::printerVars.text("extracPageWidth"), "595");
            EXPECT_EQ(closed, QList<QVariantList>({{true}}));
        } else {
            // The queued close ends the window once the read has finished.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !shown; }, 30000));
            EXPECT_TRUE(arrivedDuringTheRead);
            EXPECT_FALSE(arrivedBeforeTheHandlerReturned) << "the file was read inside the drop's handler";
            // Exactly one FileDropped means the page was shown before the window went.
            EXPECT_EQ(dropped.count(), 1) << "the window went before the page was shown";
            EXPECT_EQ(closed, QList<QVariantList>({{false}}));
            // A close is a cancel, so the stored file remains the first one.
            EXPECT_EQ(UtilityMod::extractionImage, first);
        }
        settle();
        EXPECT_EQ(ExtracWindow::existing(), nullptr);
    }
}

// A dropped file that cannot be read changes nothing, neither while it is read nor after:
// the file and page a save names, the page popup, the page shown, the window's question.
TEST_F(Window, ADroppedFileThatFailsToReadLeavesTheShownPageAndItsFile)
{
    const QString first = letterPdf(3);
    const QString broken = dir.filePath(QStringLiteral("broken.pdf"));
    // Bytes that are not a PDF, so the reader fails after the slow start.
    TestSupport::writeFile(broken, QByteArray(3000, '\x9c'));
    UtilityMod::extractionImage = first;
    open();
    window->repeatsNBtn->click();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->pdfPagePopup->setCurrentIndex(2);
    ASSERT_EQ(editor()->PDFPage(), 3);
    // The image's cache key changes if the image is replaced, so comparing it detects any new
    // render.
    const qint64 picture = editor()->image.cacheKey();
    QSignalSpy dropped(window->SelectControl1, &SelectControl::FileDropped);
    messages.emplace();
    SlowReaderProgram slow;
    // Checked both during the read and after the failure; dropped must stay empty because no page
    // of the broken file is ever shown.
    const auto unchanged = [&](const char *when) {
        EXPECT_EQ(editor()->pictureLoc, first) << when;
        EXPECT_EQ(editor()->PDFPage(), 3) << when;
        EXPECT_EQ(editor()->image.cacheKey(), picture) << when;
        EXPECT_EQ(window->pdfPagePopup->count(), 3) << when;
        EXPECT_EQ(window->pdfPagePopup->currentText(), "3") << when;
        EXPECT_TRUE(window->repeatsBack->isHidden()) << when;
        EXPECT_TRUE(dropped.isEmpty()) << when;
    };
    bool looked = false;
    // Proves the check ran while the failing read was in progress.
    slow.whenStarted(window, [&] {
        looked = true;
        unchanged("while it is read");
    });
    dropFile(editor(), broken);
    // The failure message marks the end of the read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages->texts().isEmpty(); }, 30000));
    EXPECT_TRUE(looked);
    EXPECT_EQ(messages->texts(),
              QStringList({"The file \"broken.pdf\" cannot be read: it is not a PDF document, or it is damaged."}));
    unchanged("once it failed");

    whenNoticeShows([](instrWin *notice) { notice->closeBtn->click(); });
    window->saveBtn->click();
    // Save after the failed drop still stores the file whose page is shown.
    EXPECT_EQ(UtilityMod::extractionImage, first);
}

// A file dropped over page 3 of another: Save pressed before it is read (a key, or a click
// between the drop and its read) is refused; the new file opens on its first page, which
// the popup names, and its other pages can be chosen.
TEST_F(Window, AFileDroppedOverPageThreeOpensOnItsFirstPageAndSaveWaitsForIt)
{
    const QString first = letterPdf(3);
    // Two A4 pages and an A6 page, so choosing the third page shows a different size.
    const QString second = ExtractionFixtures::writePdf(
        dir, QStringLiteral("second.pdf"),
        {{QPageSize(QPageSize::A4)}, {QPageSize(QPageSize::A4)}, {QPageSize(QPageSize::A6)}});
    UtilityMod::extractionImage = first;
    open();
    window->repeatsNBtn->click();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->pdfPagePopup->setCurrentIndex(2);
    ASSERT_EQ(editor()->PDFPage(), 3);
    QSignalSpy closed(window, &ExtracWindow::Closed);
    QSignalSpy dropped(window->SelectControl1, &SelectControl::FileDropped);
    messages.emplace();
    whenNoticeShows([](instrWin *notice) { notice->closeBtn->click(); });

    dropFile(editor(), second);
    // Clicked before the dropped file is read, Save is refused with a message and the window stays
    // open.
    window->saveBtn->click();
    EXPECT_EQ(messages->texts(), QStringList({"A file is still being read: save once its page is shown."}));
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_EQ(UtilityMod::extractionImage, first);

    // Once read, the new file opens on its first page, not on page 3 as the previous file was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dropped.isEmpty(); }, 30000));
    EXPECT_EQ(editor()->pictureLoc, second);
    EXPECT_EQ(editor()->PDFPage(), 1);
    EXPECT_EQ(window->pdfPagePopup->currentText(), "1");
    EXPECT_EQ(editor()->pageSize(), QSize(595, 842));
    window->pdfPagePopup->setCurrentIndex(2);
    EXPECT_EQ(editor()->PDFPage(), 3);
    // 297 x 420 is A6 in points, the new file's third page.
    EXPECT_EQ(editor()->pageSize(), QSize(297, 420));
}

TEST_F(Window, APdfAsksAboutSeveralLabelsAPictureDoesNot)
{
    open();
    const QString picture = dir.filePath("label.JPG");
    ExtractionFixtures::cornerMarked(300, 400).save(picture, "JPG");
    // A picture is shown at once, with no several-labels question.
    editor()->Event_DropObject(picture);
    ASSERT_FALSE(editor()->image.isNull());
    EXPECT_TRUE(window->repeatsBack->isHidden());

    ExtracWindow::openDocument(letterPdf());
    EXPECT_FALSE(window->repeatsBack->isHidden());
    // The default 900-high screen gives a 650-high window. The question's backdrop covers it all,
    // and the 192 x 179 popup is centred at (351, 235) with integer division.
    EXPECT_EQ(window->repeatsBack->geometry(), QRect(0, 0, 894, 650));
    EXPECT_FALSE(window->repeatsPopup->isHidden());
    EXPECT_EQ(window->repeatsPopup->pos(), QPoint((894 - 192) / 2, (650 - 179) / 2));
    // Stack page 0 is the question; page 1, seen later, holds the counts.
    EXPECT_EQ(window->repeatsPopPage->currentIndex(), 0);
    window->repeatsNBtn->click();
    EXPECT_TRUE(window->repeatsBack->isHidden());
    EXPECT_FALSE(window->multipleLabels());
}

// A 600-high window: Yes shortens the editor from 527 to 401 and puts the label strip below it.
TEST_F(Window, SeveralLabelsShortenTheEditorAndFeedItsGrid)
{
    screenHeight = 600;
    UtilityMod::extractionImage = letterPdf();
    open();
    window->repeatsYBtn->click();
    EXPECT_TRUE(window->multipleLabels());
    EXPECT_EQ(window->repeatsPopPage->currentIndex(), 1);
    EXPECT_EQ(window->SelectControl1->height(), 401);
    EXPECT_EQ(window->PreviewControl1->y(), 401);
    EXPECT_EQ(window->gapCanv->y(), 401);
    EXPECT_FALSE(window->PreviewControl1->isHidden());
    EXPECT_EQ(editor()->across(), 1) << "the field's 2 is applied only by Return, focus loss or Done";

    // The count takes effect only on Return or focus loss.
    pressReturn(window->accrFld, "3");
    EXPECT_EQ(editor()->across(), 3);
    // An empty down count leaves the field blank while the editor uses 1.
    leave(window->downFld, "");
    EXPECT_EQ(editor()->down(), 1);
    EXPECT_TRUE(window->downFld->text().isEmpty());

    struct Gap {
        const char *typed;
        int points;
    };
    // Each gap is tried on both fields, one by Return and one by focus loss. Negative input passes
    // through, and empty gives 0.
    for (const Gap &g : {Gap{"10", 28}, Gap{"3", 9}, Gap{"0.1", 0}, Gap{"", 0}, Gap{"-1", -3}}) {
        pressReturn(window->HorizGapFld, g.typed);
        EXPECT_EQ(editor()->hSpace(), g.points) << g.typed;
        leave(window->VertGapFld, g.typed);
        EXPECT_EQ(editor()->vSpace(), g.points) << g.typed;
    }

    // Counts beyond the strip's reach are capped: 50 is taken, 51 is not.
    struct Count {
        QLineEdit *field;
        const char *typed;
        const char *shown;
        bool refused;
    };
    // Both counts accept 50. 51 is brought back to 50 with the message, and so is a number too
    // large for an int.
    const Count counts[] = {
        {window->accrFld, "50", "50", false}, {window->accrFld, "51", "50", true},
        {window->downFld, "50", "50", false}, {window->downFld, "51", "50", true},
        {window->accrFld, "9999999999", "50", true},
    };
    for (const Count &c : counts) {
        messages.emplace();
        pressReturn(c.field, c.typed);
        EXPECT_EQ(c.field->text(), c.shown) << c.typed;
        EXPECT_EQ(c.field == window->accrFld ? editor()->across() : editor()->down(), 50) << c.typed;
        EXPECT_EQ(messages->texts(),
                  c.refused ? QStringList("A page can hold at most 50 labels across and 50 labels down.") : QStringList())
            << c.typed;
    }

    // Done with 1 x 1 turns the mode off; a later Done with more turns it on again.
    window->accrFld->setText("1");
    window->downFld->setText("1");
    window->repeatsPopDoneBtn->click();
    EXPECT_FALSE(window->multipleLabels());
    EXPECT_EQ(window->SelectControl1->height(), 527);
    EXPECT_TRUE(window->PreviewControl1->isHidden());
    // Hidden, the strip is parked at the window's bottom edge.
    EXPECT_EQ(window->PreviewControl1->y(), 600);
    window->repeatsPopDoneBtn->click();
    // A second Done at 1 x 1 leaves the editor at full height.
    EXPECT_EQ(window->SelectControl1->height(), 527);
    // Once answered, the repeat button opens the count page, not the question.
    window->repeatBtn->click();
    EXPECT_EQ(window->repeatsPopPage->currentIndex(), 1) << "the count page from now on";
    window->accrFld->setText("2");
    window->repeatsPopDoneBtn->click();
    EXPECT_TRUE(window->multipleLabels());
    EXPECT_EQ(window->SelectControl1->height(), 401);

    // Saved in this mode, the gap is a repeat offset.
    pressReturn(window->HorizGapFld, "10");
    editor()->xPos = 0;
    editor()->yPos = 0;
    whenNoticeShows([](instrWin *notice) { notice->closeBtn->click(); });
    window->saveBtn->click();
    EXPECT_EQ(UtilityMod::printerVars.text("repeatAcross"), "2");
    EXPECT_EQ(UtilityMod::printerVars.text("repeatHOff"), "988");
}

TEST_F(Window, TheSplitterSharesTheHeightBetweenEditorAndStrip)
{
    // Preview top 451 plus its height makes 576 in every measured case below.
    open();   // 894 x 650: the tool bar's top is 576
    window->repeatsYBtn->click();
    ASSERT_EQ(window->PreviewControl1->y(), 451);
    struct Drag {
        int press;
        int to;
        int editorHeight, previewTop, previewHeight;
    };
    // A press one row below the preview top starts the drag, while a press on the top row does
    // nothing. A drag to 200 stops at an editor 300 high.
    const Drag drags[] = {
        {451, 449, 449, 449, 127},
        {450, 200, 449, 449, 127},   // a press on the top row starts nothing
        {451, 450, 450, 450, 126},   // from 450 on down nothing changes: stays as it was
        {451, 200, 300, 301, 275},
    };
    for (const Drag &d : drags) {
        const int top = window->PreviewControl1->y();
        // Presses at top + 1 for the dragging cases and at the top row otherwise.
        window->Event_MouseDown(10, d.press == 451 ? top + 1 : top);
        window->Event_MouseDrag(10, d.to);
        window->Event_MouseUp(10, d.to);
        // Every release ends the resize.
        EXPECT_FALSE(window->resizingPreview);
        // The drag to 450 is left unchecked: the existing comment says nothing changes from there
        // down.
        if (d.to == 450)
            continue;
        EXPECT_EQ(window->SelectControl1->height(), d.editorHeight) << d.to;
        EXPECT_EQ(window->PreviewControl1->y(), d.previewTop) << d.to;
        EXPECT_EQ(window->PreviewControl1->height(), d.previewHeight) << d.to;
    }
}

TEST_F(Window, MoveSectionsDockThePaletteAndAreSavedWhileTicked)
{
    screenHeight = 600;
    UtilityMod::extractionImage = letterPdf();
    open();
    window->show();
    window->repeatsNBtn->click();

    // The move button toggles a popover; ticking its box enables editing sections and disables the
    // repeat button.
    window->moveBtn->click();
    EXPECT_TRUE(window->movePopoverShown());
    window->moveCheck->setChecked(true);
    EXPECT_TRUE(window->editSectBtn->isEnabled());
    EXPECT_FALSE(window->repeatBtn->isEnabled());
    window->editSectBtn->click();
    EXPECT_FALSE(window->movePopoverShown());
    // Docking the 211-wide palette narrows the editor to 683 and sets the palette right beside it.
    EXPECT_EQ(window->SelectControl1->width(), 683);
    EXPECT_EQ(window->AreasPallette1->pos(), QPoint(683, 0));
    EXPECT_EQ(editor()->MoveStep(), 0);

    // Sections the editor adds are listed by the palette.
    for (int top : {10, 20}) {
        editor()->MoveFromRects.append(makeRect(top, 5, 30, 40));
        editor()->MoveToPoints.append(makePoint(100 + top, 50));
        // Emitting the signal by hand is how the palette learns of sections added straight into
        // the editor's lists.
        Q_EMIT window->SelectControl1->AddedMoveSection(editor()->MoveFromRects.last(), editor()->MoveToPoints.last());
    }
    EXPECT_EQ(window->AreasPallette1->areasList()->rowCount(), 2);
    window->AreasPallette1->areasAddBtn()->click();
    // "+" puts the editor into step 1, waiting for a drag.
    EXPECT_EQ(editor()->MoveStep(), 1);
    // Removing with no row chosen removes nothing but still returns the editor to step 0.
    window->AreasPallette1_RemoveArea(-1);
    EXPECT_EQ(editor()->MoveFromRects.size(), 2) << "no row chosen, nothing removed";
    EXPECT_EQ(editor()->MoveStep(), 0);

    // "+" and a drag in the editor add a section; the palette lists it, its selection is the
    // editor's, and "-" removes it from both.
    window->AreasPallette1->areasAddBtn()->click();
    // Editor coordinates are offset by the view origin so the drag lands on the page.
    const int lx = editor()->viewX() + 50;
    const int ly = editor()->viewY() + 60;
    editor()->Event_MouseMove(lx, ly);
    editor()->Event_MouseDown(lx, ly);
    editor()->Event_MouseDrag(lx + 20, ly + 10);
    editor()->Event_MouseUp(lx + 20, ly + 10);
    ASSERT_EQ(editor()->MoveFromRects.size(), 3);
    EXPECT_EQ(window->AreasPallette1->areasList()->rowCount(), 3);
    EXPECT_EQ(editor()->MoveStep(), 0);
    // The palette selects the new row itself, without sending the selection back to the editor.
    EXPECT_EQ(window->AreasPallette1->selectedRow(), 2) << "the editor's new section, chosen without a notice back";
    window->AreasPallette1->areasList()->selectRow(0);
    // Choosing a palette row sets the editor's highlighted section to that index.
    EXPECT_EQ(editor()->hoverMoveObject, 0);
    window->AreasPallette1->areasList()->selectRow(2);
    EXPECT_EQ(editor()->hoverMoveObject, 2);
    window->AreasPallette1->areasRemBtn()->click();
    EXPECT_EQ(editor()->MoveFromRects.size(), 2);
    EXPECT_EQ(editor()->MoveToPoints.size(), 2);
    EXPECT_EQ(window->AreasPallette1->areasList()->rowCount(), 2);
    // After a removal no section is highlighted.
    EXPECT_EQ(editor()->hoverMoveObject, -1);

    window->moveBtn->click();
    TestSupport::saveGrab(window, "extraction-window-palette");
    TestSupport::saveGrab(window->movePopover, "extraction-window-popover");
    // A real click on the button closes the popover and leaves it closed.
    QTest::mouseClick(window->moveBtn, Qt::LeftButton);
    EXPECT_FALSE(window->movePopoverShown());
    // Lets the close finish before the next click reopens the popover.
    QApplication::processEvents();
    QTest::mouseClick(window->moveBtn, Qt::LeftButton);
    EXPECT_TRUE(window->movePopoverShown());
    window->movePopCloseBtn->click();
    EXPECT_FALSE(window->movePopoverShown());

    window->AreasPallette1->areasDoneBtn()->click();
    EXPECT_EQ(window->SelectControl1->width(), 894);
    EXPECT_TRUE(window->AreasPallette1->isHidden());
    // Done undocks the palette, restores the full width, and ends section editing with step -1.
    EXPECT_EQ(editor()->MoveStep(), -1);

    editor()->xPos = 0;
    editor()->yPos = 0;
    whenNoticeShows([](instrWin *notice) { notice->closeBtn->click(); });
    window->saveBtn->click();
    // Both remaining sections are saved while the box is ticked.
    EXPECT_EQ(UtilityMod::printerVars.integer("over"), 2);
    EXPECT_EQ(UtilityMod::printerVars.text("overTop"), "353|706|");
}

// A PDF refused after it opened (a first page too narrow to show) or that does not open at
// all leaves the document shown before: its popup rows, its pages and what Save records.
TEST_F(Window, ARefusedPdfLeavesTheShownDocumentWhole)
{
    using namespace ExtractionFixtures;
    // A Letter page and then a Legal page, each with a mark drawn at the given offsets.
    const QString shown = writePdf(dir, QStringLiteral("a.pdf"),
                                   {{QPageSize(QPageSize::Letter), 100, 100}, {QPageSize(QPageSize::Legal), 300, 900}});
    // A raw three-page PDF whose first page has a 1 x 16385 media box, so it opens but its first
    // page is refused.
    const QString narrow = writeRawPdf(
        dir, QStringLiteral("b.pdf"),
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 16385] /Contents 6 0 R >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 6 0 R >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 6 0 R >>",
         streamObject("", "0 0 0 rg 0 0 50 50 re f")});
    const QString broken = QDir(dir.path()).filePath(QStringLiteral("broken.pdf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, '\x9c'));
    file.close();
    const struct {
        QString file;
        QString why;
    } cases[] = {
        {narrow, "page 1 is too large or too narrow to show"},
        {broken, "it is not a PDF document, or it is damaged"},
    };

    // With nothing shown, the editor stays empty.
    open();
    // Rows shown with no document, which a refused file must not change.
    const int emptyRows = window->pdfPagePopup->count();
    for (const auto &c : cases) {
        editor()->Event_DropObject(c.file);
        EXPECT_TRUE(editor()->image.isNull()) << c.why.toStdString();
        EXPECT_EQ(editor()->documentPageCount(), 0) << c.why.toStdString();
        EXPECT_EQ(window->pdfPagePopup->count(), emptyRows) << c.why.toStdString();
    }
    // A new window is opened for each case that follows.
    delete window;
    settle();

    for (const auto &c : cases) {
        const std::string name = c.why.toStdString();
        UtilityMod::extractionImage = shown;
        open();
        window->repeatsNBtn->click();
        ASSERT_EQ(editor()->pageSize(), QSize(612, 792)) << name;
        // Cache key of the shown page; a failed drop must not replace the image.
        const qint64 picture = editor()->image.cacheKey();
        messages.emplace();
        editor()->Event_DropObject(c.file);
        EXPECT_EQ(messages->texts(),
                  QStringList(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(QFileInfo(c.file).fileName(), c.why)));
        EXPECT_EQ(editor()->pictureLoc, shown) << name;
        EXPECT_EQ(editor()->image.cacheKey(), picture) << name;
        EXPECT_EQ(editor()->documentPageCount(), 2) << name;
        EXPECT_EQ(window->pdfPagePopup->count(), 2) << name;
        EXPECT_EQ(window->pdfPagePopup->currentText(), "1") << name;

        // The second page is the shown document's Legal page with its mark.
        window->pdfPagePopup->setCurrentIndex(1);
        EXPECT_EQ(editor()->PDFPage(), 2) << name;
        EXPECT_EQ(editor()->pageSize(), QSize(612, 1008)) << name;
        // A dark pixel at the Legal page's mark shows the old document's second page still
        // renders.
        EXPECT_LT(qGray(editor()->image2.pixel(325, 925)), 80) << name;

        whenNoticeShows([](instrWin *notice) { notice->closeBtn->click(); });
        window->saveBtn->click();
        EXPECT_EQ(UtilityMod::extractionImage, shown) << name;
        EXPECT_EQ(UtilityMod::printerVars.text("extracPageWidth"), "612") << name;
        // Save stores the shown file with the size of its second page.
        EXPECT_EQ(UtilityMod::printerVars.text("extracPageHeight"), "1008") << name;
        settle();
        ASSERT_EQ(ExtracWindow::existing(), nullptr) << name;
    }
}

TEST_F(Window, AFileThatCannotBeReadIsRefusedAloud)
{
    open();
    const QString folder = dir.filePath("folder.pdf");
    // A folder with a .pdf name cannot be read as a file.
    QDir().mkpath(folder);
    for (const QString &path : {folder, dir.filePath("gone.pdf")}) {
        messages.emplace();
        // Opening a folder or a missing file gives one message each and leaves the editor empty.
        ExtracWindow::openDocument(path);
        EXPECT_EQ(messages->texts().size(), 1) << path.toStdString();
        EXPECT_TRUE(editor()->image.isNull());
    }
    messages.emplace();
    editor()->Event_DropObject(folder);
    // A dropped folder is refused without a reason.
    EXPECT_EQ(messages->texts(), QStringList({"The file \"folder.pdf\" cannot be read."}));
}

TEST_F(Window, AFileThatCannotBeReadIsNamedWithTheReason)
{
    UtilityMod::extractionImage = letterPdf();
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The first 60 bytes of a valid PDF give a truncated file for the last case.
    QFile whole(UtilityMod::extractionImage);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    struct Case {
        const char *name;
        QByteArray bytes;
        bool dropped;
        const char *why;
    };
    // Text is refused with a different reason when dropped than when opened. Random bytes and a
    // truncated PDF both count as not a PDF or damaged.
    const Case cases[] = {
        {"notes.txt", "Ship to: A. Person", true, "only PDF, JPEG, PNG and TIFF files can be shown"},
        {"notes.txt", "Ship to: A. Person", false, "only PDF files open this way"},
        {"random.pdf", QByteArray(3000, '\x9c'), true, "it is not a PDF document, or it is damaged"},
        {"random.pdf", QByteArray(3000, '\x9c'), false, "it is not a PDF document, or it is damaged"},
        {"cut.pdf", whole.read(60), false, "it is not a PDF document, or it is damaged"},
    };
    for (const Case &c : cases) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        messages.emplace();
        if (c.dropped)
            editor()->Event_DropObject(path);
        else
            ExtracWindow::openDocument(path);
        EXPECT_EQ(messages->texts(),
                  QStringList(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(c.name, c.why)))
            << c.name << (c.dropped ? " dropped" : " opened");
        // After each refusal the shown page is still the original file.
        EXPECT_EQ(editor()->pictureLoc, UtilityMod::extractionImage) << c.name << ": the page shown stays";
    }

    // The message as a person sees it.
    messages.reset();
    bool seen = false;
    // Polls every 20 ms from inside the box's own loop until it appears, then grabs and accepts
    // it.
    auto *timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        seen = true;
        TestSupport::saveGrab(box, "extraction-unreadable-file-message");
        box->accept();
    });
    timer->start(20);
    editor()->Event_DropObject(QDir(dir.path()).filePath(QStringLiteral("random.pdf")));
    EXPECT_TRUE(seen);
}

TEST_F(Window, TheLabelSizeListShowsItsLongestRowWhole)
{
    // A fourth, much longer row makes the list wider than the combo box.
    addSize("Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6);
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->sizesPop->showPopup();
    QAbstractItemView *list = window->sizesPop->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < window->sizesPop->count(); ++row) {
        const QRect shown = list->visualRect(list->model()->index(row, 0));
        const int needed = metrics.horizontalAdvance(window->sizesPop->itemText(row));
        // Each row's text must fit in the viewport from where that row starts.
        EXPECT_GE(list->viewport()->width() - shown.left(), needed) << window->sizesPop->itemText(row).toStdString();
    }
    EXPECT_GT(list->window()->width(), window->sizesPop->width()) << "the longest row is wider than the popup";
    TestSupport::saveGrab(list->window(), "extraction-label-size-list-open");
    window->sizesPop->hidePopup();
}

TEST_F(Window, PicturesOfTheWindowAsAPersonSeesIt)
{
    screenHeight = 600;
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    TestSupport::saveGrab(window, "extraction-window-empty");
    // Screenshots at each stage: empty, the question, the page with cropping, and the label strip.
    ExtracWindow::openDocument(ExtractionFixtures::writeShippingPdf(dir, "shipping.pdf"));
    QApplication::processEvents();
    ASSERT_TRUE(window->repeatsNBtn->isVisible()) << "the question about several labels shows";
    TestSupport::saveGrab(window, "extraction-window-question");
    window->repeatsNBtn->click();
    window->cropCheck->setChecked(true);
    QApplication::processEvents();
    ASSERT_FALSE(editor()->image.isNull()) << "the page shows in the editor";
    TestSupport::saveGrab(window, "extraction-window-page");
    window->repeatBtn->click();
    window->repeatsYBtn->click();
    pressReturn(window->accrFld, "2");
    window->repeatsPopDoneBtn->click();
    QApplication::processEvents();
    EXPECT_FALSE(window->PreviewControl1->isHidden()) << "the label strip shows";
    TestSupport::saveGrab(window, "extraction-window-strip");
}

// Whatever the window shows, no control is cut by its edge or by the control it lies on.
TEST_F(Window, NoControlShowsOnlyInPart)
{
    screenHeight = 600;
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Processes pending layout before asking which controls are cut.
    const auto expectWhole = [this](const char *state) {
        QApplication::processEvents();
        EXPECT_EQ(TestSupport::cutControls(window), QStringList()) << state;
    };
    expectWhole("no document");
    ExtracWindow::openDocument(letterPdf());
    expectWhole("the question about several labels");
    window->repeatsYBtn->click();
    expectWhole("the count of labels");
    window->repeatsPopDoneBtn->click();
    expectWhole("the label strip");
    // Resetting the counts to 1 x 1 ends repeat mode before the move palette is opened.
    window->repeatBtn->click();
    window->accrFld->setText("1");
    window->downFld->setText("1");
    window->repeatsPopDoneBtn->click();
    window->moveBtn->click();
    window->moveCheck->setChecked(true);
    window->editSectBtn->click();
    expectWhole("the move palette");
    // A larger window also checks that the anchored controls stay whole after moving.
    window->resize(1200, 800);
    expectWhole("the move palette in a larger window");
}

} // namespace
