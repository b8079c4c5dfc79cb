// The install pages on the real main window, offscreen: Install Printer, the progress
// states, the answers Yes and No, the language probe, Install another and Back.
#include "InstallFixture.h"

#include "app/Window1.h"
#include "install/CompletePage.h"
#include "install/InstallAnswers.h"
#include "install/InstallPage.h"
#include "install/InstallStatus.h"
#include "install/InstallingPage.h"
#include "install/sizeWin.h"
#include "platform/Modifiers.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/Label.h"
#include "widgets/ProgressWheel.h"
#include "widgets/answerwin.h"
#include "wizard/ModelPage.h"
#include "wizard/NamePage.h"

#include "Artifacts.h"
#include "SlowRunner.h"
#include "WindowSystem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {


class InstallFlow : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        Modifiers::setForTesting(Modifiers::State{});
        window = Window1::instance();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        page = window->installingPage();
    }

    void TearDown() override
    {
        TestSupport::resetRunState();
        InstallFixture::TearDown();
    }

    // The model the model page offers and the wizard chose.
    void chooseModel(const QStringList &tryLanguages = {}, const QString &notes = {})
    {
        auto model = std::make_shared<PrinterModel>("Tv 420");
        model->TryLanguages = tryLanguages;
        model->Notes = notes;
        UtilityMod::printerModels = {model};
        UtilityMod::model = model;
        QComboBox *popup = window->modelPage()->printerModelPop;
        popup->clear();
        popup->addItem(model->Model, QVariant::fromValue(model));
        popup->setCurrentIndex(0);
    }

    // A USB or network printer on the capture backend, ready on the install page.
    void readyToInstall(const QString &name, const char *connection = "USB")
    {
        addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
        captureUsbPrinter(name);
        UtilityMod::printerVars.set("Connection", connection);
        window->PagePanel3->setCurrentIndex(WizardFlow::installPage);
    }

    QString labelText() const { return page->checkingInstallLbl1->text(); }
    bool asksWhetherItPrinted() const
    {
        return window->PagePanel3->currentIndex() == WizardFlow::installingPage && labelText() == "Did the test label print?"
               && page->didPrintBtn->isVisible() && page->didNotPrintBtn->isVisible()
               && !page->printInstallSpin->isVisible();
    }

    // Answers the yes/no sheets that come, in order.
    static void answerQuestions(QStringList answers, QStringList *asked)
    {
        whenModal<answerwin>([answers, asked](answerwin *sheet) mutable {
            *asked << sheet->StaticText1->text();
            const QString answer = answers.takeFirst();
            if (!answers.isEmpty())
                answerQuestions(answers, asked);
            (answer == "yes" ? sheet->PushButton1 : sheet->PushButton2)->click();
        });
    }

    Window1 *window = nullptr;
    InstallingPage *page = nullptr;
};

TEST_F(InstallFlow, InstallStatusStates)
{
    // 2 brings the installing page up under the Install tab, also from maintenance.
    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    InstallStatus(*window, 2);
    EXPECT_EQ(window->TabPanel1->currentIndex(), Window1::kInstallTab);
    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::installingPage);
    EXPECT_EQ(labelText(), "Printing A Test Label\n\nPlease Wait");
    EXPECT_TRUE(page->printInstallSpin->isVisible());
    EXPECT_TRUE(page->printInstallSpin->isSpinning());

    // 0 asks the question for a plain model (and without a model) ...
    InstallStatus(*window, 0);
    EXPECT_TRUE(asksWhetherItPrinted());

    // ... and leaves the text for a model with a language probe, the wheel still.
    chooseModel({"epl", "zpl"});
    InstallStatus(*window, 2);
    InstallStatus(*window, 0);
    EXPECT_EQ(labelText(), "Printing A Test Label\n\nPlease Wait");
    EXPECT_FALSE(page->didPrintBtn->isVisible());
    EXPECT_FALSE(page->didNotPrintBtn->isVisible());
    EXPECT_TRUE(page->printInstallSpin->isVisible());
    EXPECT_FALSE(page->printInstallSpin->isSpinning());

    // Any other state changes nothing.
    InstallStatus(*window, 3);
    InstallStatus(*window, -1);
    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::installingPage);
    EXPECT_TRUE(page->printInstallSpin->isVisible());

    // 1 finishes on the completion page, also behind the Maintenance tab ...
    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    InstallStatus(*window, 1);
    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::completePage);
    EXPECT_EQ(window->TabPanel1->currentIndex(), Window1::kMaintenanceTab);
    EXPECT_FALSE(page->printInstallSpin->isVisible());

    // ... or, after a test from maintenance, goes back there.
    window->MainTabs->setSelectedCell(Window1::kInstallTab);
    window->PagePanel3->setCurrentIndex(WizardFlow::installingPage);
    window->fromTest = true;
    InstallStatus(*window, 1);
    EXPECT_EQ(window->MainTabs->selectedCell(), Window1::kMaintenanceTab);
    EXPECT_EQ(window->TabPanel1->currentIndex(), Window1::kMaintenanceTab);
    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::installingPage);
    EXPECT_FALSE(window->fromTest);
}

TEST_F(InstallFlow, InstallPrintsAndAsksThenNoOnUsbGivesSupport)
{
    chooseModel();
    readyToInstall("Tv Pages Usb");
    TestSupport::saveGrab(window, "install-page-14");

    window->installPage()->addPrinterBtn->click();

    EXPECT_TRUE(asksWhetherItPrinted());
    EXPECT_EQ(jobsOf("TvPagesUsb", 1).size(), 1);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
    TestSupport::saveGrab(window, "install-page-15");

    window->tries = 0;
    page->didNotPrintBtn->click();
    EXPECT_EQ(messages->texts(), QStringList{InstallAnswers::supportMessage()});
    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::completePage);
    EXPECT_EQ(window->tries, 1);
}

// The window manager's close of the main window asked while Install's commands run acts
// once the install is done and asks whether the label printed: then the utility ends.
TEST_F(InstallFlow, ClosedDuringInstallEndsTheUtilityOnceItIsDone)
{
    chooseModel();
    readyToInstall("Tv Pages Closed");
    const TestSupport::SlowRunner slow;
    const auto installing = [this] { return labelText() != "Did the test label print?"; };
    const TestSupport::CloseWatch watch([this] { return window; }, installing);
    const TestSupport::ClosedWhile run = TestSupport::closeWhileRunning(
        window, slow, [this] { window->installPage()->addPrinterBtn->click(); });

    EXPECT_TRUE(run.asked) << "no command ran";
    EXPECT_EQ(run.exitCode, 0) << "the utility did not end";
    EXPECT_EQ(watch.closedDuring, std::optional<bool>(true)) << "the close came after the install";
    EXPECT_EQ(watch.hiddenDuring, std::optional<bool>(false)) << "the window went before the install was done";
    EXPECT_EQ(jobsOf("TvPagesClosed", 1).size(), 1);
}

// The size chooser comes between the printing text and the question.
TEST_F(InstallFlow, ProgressTextShowsWhileTheSizeIsChosen)
{
    chooseModel();
    readyToInstall("Tv Pages Sizes");
    addSize("Label 3 x 1 inches 76.2 x 25.4 mm", 3, 1);
    QString textWhileChoosing;
    int pageWhileChoosing = -1;
    whenModal<sizeWin>([&](sizeWin *chooser) {
        textWhileChoosing = labelText();
        TestSupport::saveGrab(window, "install-page-15-printing");
        pageWhileChoosing = window->PagePanel3->currentIndex();
        chooser->doneBtn->click();
    });

    window->installPage()->addPrinterBtn->click();

    EXPECT_EQ(textWhileChoosing, "Printing A Test Label\n\nPlease Wait");
    EXPECT_EQ(pageWhileChoosing, WizardFlow::installingPage);
    EXPECT_TRUE(asksWhetherItPrinted());
}

TEST_F(InstallFlow, NoOnANetworkPrinter)
{
    const struct {
        bool fromTest;
        int pageAfterFirstNo;
    } cases[] = {{false, WizardFlow::completePage}, {true, WizardFlow::connectionPage}};
    for (const auto &c : cases) {
        messages.emplace();
        UtilityMod::printerVars.set("Connection", "TCP-IP LPR/LPD");
        window->tries = 0;
        window->fromTest = c.fromTest;
        InstallStatus(*window, 0);

        page->didNotPrintBtn->click();
        EXPECT_EQ(messages->texts(), QStringList{InstallAnswers::kNetworkMessage});
        EXPECT_EQ(window->PagePanel3->currentIndex(), c.pageAfterFirstNo) << c.fromTest;
        EXPECT_EQ(window->fromTest, c.fromTest);

        // The next No names the support address and finishes.
        InstallStatus(*window, 0);
        page->didNotPrintBtn->click();
        EXPECT_EQ(messages->texts().last(), InstallAnswers::supportMessage());
        EXPECT_EQ(window->tries, 0);
        EXPECT_EQ(window->TabPanel1->currentIndex(), c.fromTest ? Window1::kMaintenanceTab : Window1::kInstallTab);
        EXPECT_FALSE(window->fromTest);
        window->MainTabs->setSelectedCell(Window1::kInstallTab);
    }
}

TEST_F(InstallFlow, YesCompletesAndRepairsTheDebugFolder)
{
    const QString debug = supportFolder() + "/Debug";
    TestSupport::writeFile(debug + "/log.txt", "x", 0644);
    TestSupport::writeFile(debug + "/ready", "x", 0755);
    InstallStatus(*window, 0);

    page->didPrintBtn->click();

    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::completePage);
    EXPECT_EQ(window->completePage()->instCompLbl->text(), "Installation Complete");
    EXPECT_FALSE(page->didPrintBtn->isVisibleTo(page));
    EXPECT_FALSE(page->didNotPrintBtn->isVisibleTo(page));
    EXPECT_TRUE(page->printInstallSpin->isVisibleTo(page));
    EXPECT_FALSE(page->printInstallSpin->isSpinning());
    EXPECT_EQ(QFileInfo(debug + "/log.txt").permissions() & 0x0FFF, QFileInfo(debug + "/ready").permissions() & 0x0FFF);
    TestSupport::saveGrab(window, "install-page-16");
    // The window grows to the page's height with the wizard's page change; the page whole:
    TestSupport::saveGrab(window->completePage(), "install-page-16-whole");
}

TEST_F(InstallFlow, LanguageProbe)
{
    const QString notes = "Use the EPL switch.";
    const struct {
        QStringList languages;
        QString notes;
        QStringList answers;
        QString startLanguage;
        QString language;
        int labels;
        QStringList messages;
    } cases[] = {
        {{"EPL", "zpl"}, notes, {"yes"}, "E", "E", 1, {notes}},
        {{"EPL", "zpl"}, notes, {"no", "yes"}, "E", "Z", 2, {notes}},
        {{"EPL", "zpl"}, notes, {"no", "no"}, "E", "Z", 2, {notes, InstallAnswers::supportMessage()}},
        {{"zpl"}, "", {"no", "yes"}, "Z", "E", 2, {}},
        {{"dpl"}, "", {"no", "yes"}, "Z", "Z", 2, {}},                           // no other: the same again
        {{}, notes, {"no"}, "Z", "Z", 1, {notes, InstallAnswers::supportMessage()}},   // none to try
    };
    for (const auto &c : cases) {
        messages.emplace();
        UtilityMod::sizes.clear();
        chooseModel(c.languages, c.notes);
        readyToInstall("Tv Probe");
        UtilityMod::printerVars.set("Language", c.startLanguage);
        const qsizetype before = jobsOf("TvProbe").size();
        QStringList asked;
        answerQuestions(c.answers, &asked);

        window->installPage()->addPrinterBtn->click();

        EXPECT_EQ(asked, QStringList(c.answers.size(), InstallAnswers::kTextQuestion));
        EXPECT_EQ(UtilityMod::printerVars.text("Language"), c.language);
        EXPECT_EQ(jobsOf("TvProbe", before + c.labels).size(), before + c.labels);
        EXPECT_EQ(messages->texts(), c.messages);
        EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::completePage);
        EXPECT_FALSE(page->didPrintBtn->isVisible());
    }
}

TEST_F(InstallFlow, OptionKeySkipsTheTestLabel)
{
    chooseModel();
    readyToInstall("Tv Option");
    Modifiers::setForTesting(Modifiers::State{.option = true});

    window->installPage()->addPrinterBtn->click();

    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::completePage);
    EXPECT_EQ(TestSupport::cups("lpstat", {"-p", "TvOption"}).exitCode, 0);
    // Every job ever sent to the queue, finished or not: none.
    EXPECT_EQ(TestSupport::cups("lpstat", {"-W", "all", "-o", "TvOption"}).output.trimmed(), "");
}

// Nothing was installed: the user is told and finds the install page again.
TEST_F(InstallFlow, RefusedCredentialsPrintNothing)
{
    chooseModel({"epl"});
    readyToInstall("Tv Pages Refused");
    App::instance()->userPass = QStringLiteral("wrong");
    bool questionAsked = false;
    whenModal<answerwin>([&](answerwin *sheet) {
        questionAsked = true;
        sheet->PushButton1->click();
    });

    window->installPage()->addPrinterBtn->click();

    // (The PPD writer has its own words for the refusal first.)
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_EQ(messages->texts().last(), "An error occurred please check your settings and try again Code: 99 \n\n"
                                        "The administrator user name or password was incorrect.");
    EXPECT_FALSE(questionAsked);
    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::installPage);
    EXPECT_FALSE(page->printInstallSpin->isSpinning());
    EXPECT_TRUE(jobsOf("TvPagesRefused").isEmpty());
    EXPECT_NE(TestSupport::cups("lpstat", {"-p", "TvPagesRefused"}).exitCode, 0);
}

// A plain model (no language probe) whose queue cannot be made: the install page again.
TEST_F(InstallFlow, AFailedInstallOfAPlainModelReturnsToTheInstallPage)
{
    chooseModel();
    readyToInstall("Tv Plain Failed");
    UtilityMod::printerVars.set("Backend", "nope://printer");
    bool questionAsked = false;
    whenModal<answerwin>([&](answerwin *sheet) {
        questionAsked = true;
        sheet->PushButton1->click();
    });

    window->installPage()->addPrinterBtn->click();

    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().last().contains("Bad device-uri scheme")) << messages->texts().last().toStdString();
    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::installPage);
    EXPECT_FALSE(page->printInstallSpin->isSpinning());
    EXPECT_FALSE(questionAsked);
}

TEST_F(InstallFlow, QuitOnTheCompletePageEndsTheApplication)
{
    window->PagePanel3->setCurrentIndex(WizardFlow::completePage);
    // Quit ends the event loop the application runs; a loop left running would hit the guard.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(42); });
    guard.start(20000);
    QTimer::singleShot(0, window, [this] { window->completePage()->backBtn81111->click(); });
    EXPECT_EQ(TestSupport::runApplication(), 0);
    guard.stop();
}

TEST_F(InstallFlow, InstallAnotherAndBack)
{
    addSize("Kept", 2, 1);
    UtilityMod::printerVars.set("halfDone", true);
    window->tries = 1;
    window->PagePanel3->setCurrentIndex(WizardFlow::completePage);

    window->completePage()->instAnotherBtn->click();

    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::startPage);
    EXPECT_FALSE(UtilityMod::printerVars.hasKey("halfDone")) << "a fresh record";
    EXPECT_EQ(UtilityMod::sizes.size(), 1);
    EXPECT_EQ(window->tries, 1);

    window->PagePanel3->setCurrentIndex(WizardFlow::installPage);
    window->installPage()->AddPrinterBackBtn->click();
    EXPECT_EQ(window->PagePanel3->currentIndex(), WizardFlow::whatAppPage);
}

// The name page keeps the last name for the next printer, unless its rule refuses it (a
// name whose queue name CUPS would refuse, kept there while the alias page installed
// under a shorter one): then the field is left empty for the user.
TEST_F(InstallFlow, InstallAnotherProposesNoRefusedName)
{
    const struct {
        QString name;
        QString proposed;
    } cases[] = {
        {"Front Desk", "Front Desk"},
        {QString(127, u'n'), QString(127, u'n')},
        {QString(128, u'n'), ""},
        {QString(135, u'n'), ""},
        {"Shelf DefaultPageSize", ""},
    };
    for (const auto &c : cases) {
        window->prefillPrinterName(c.name);
        window->PagePanel3->setCurrentIndex(WizardFlow::completePage);
        window->completePage()->instAnotherBtn->click();
        EXPECT_EQ(window->namePage()->EditField3->text(), c.proposed) << c.name.toStdString();
    }
}

} // namespace

namespace {

// A page shown outside the main window (a layout preview) installs nothing.
TEST(InstallPagesElsewhere, ButtonsDoNothing)
{
    QWidget host;
    host.resize(736, 400);
    QWidget panel(&host);
    panel.setGeometry(0, 83, 736, 300);
    InstallPage install(&panel);
    CompletePage complete(&panel);
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::printerVars.set("halfDone", true);
    TestSupport::CapturedMessages messages;

    install.addPrinterBtn->click();
    install.AddPrinterBackBtn->click();
    complete.instAnotherBtn->click();

    EXPECT_TRUE(UtilityMod::printerVars.hasKey("halfDone"));
    EXPECT_FALSE(UtilityMod::printerVars.hasKey("PPDLoc"));
    EXPECT_EQ(Window1::existing(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
