/*
 * Tests what each wizard page stores in the shared UtilityMod::printerVars record and which checks
 * its Next button runs. Pages are shown and pressed through the WizardWindow fixture. Modal
 * sheets, such as the resolution chooser and a plain QDialog, are driven from inside their loops
 * by zero-delay timers. A refused Next leaves the stored value and the page as they were; where
 * characters are removed, the cleaned text stays in the field for the next press. The extraction
 * window is swapped for callbacks that record how it opened and where it returns.
 */
#include "WizardWindow.h"

#include "Artifacts.h"

#include "widgets/WindowLayout.h"
#include "install/ExtractionImage.h"
#include "sizes/SizesPage.h"
#include "import/printerSelWindow.h"
#include "widgets/LumoCocoaAnimation.h"
#include "widgets/Rectangle.h"
#include "wizard/AliasPage.h"
#include "wizard/NamePage.h"
#include "wizard/StartPage.h"
#include "wizard/ModelPage.h"
#include "port/Wizard.h"
#include "wizard/reswin.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using namespace WizardFlow;

class PagesTest : public WizardWindow
{
};

TEST_F(PagesTest, StartPageResetsTheRecordInPlaceAndEmptiesTheSizes)
{
    // Values left from an earlier run. The start page's Next must reset them, except overTop,
    // whose survival shows that the record is written in place and not replaced.
    UtilityMod::printerVars.set("overTop", "100,200");
    UtilityMod::printerVars.set("extrac", true);
    UtilityMod::printerVars.set("Name", "Old");
    UtilityMod::extractionImage = "/tmp/label.pdf";
    addSize("Old size", 4, 6);
    UtilityMod::defaultSizeIndex = 0;
    // The table and popup are put out of step with the empty size list so the test can see the
    // start page rebuild both.
    SizesPage *sizes = window->sizesPage();
    sizes->sizesLst->setRowCount(1);
    sizes->sizesPop->clear();

    click("startNextBtn");

    EXPECT_EQ(page(), connectionPage);
    const SettingsRecord &r = UtilityMod::printerVars;
    EXPECT_EQ(r.text("overTop"), "100,200") << "written in place";
    EXPECT_FALSE(r.flag("extrac"));
    EXPECT_EQ(r.text("Name"), "");
    // The reset writes defaults as well as blanks: extracPageWidth is expected as "595".
    EXPECT_EQ(r.text("extracPageWidth"), "595");
    EXPECT_EQ(r.text("Backend"), "");
    EXPECT_TRUE(UtilityMod::extractionImage.isEmpty());
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);
    EXPECT_EQ(sizes->sizesLst->rowCount(), 0);
    // The rebuilt popup holds the preset sizes and then a last "Add Other Label Size" row, 11 rows
    // in all, with the first preset selected.
    ASSERT_EQ(sizes->sizesPop->count(), 11);
    EXPECT_EQ(sizes->sizesPop->itemText(0), "Label 2 x 1 inches 50.8 x 25.4 mm");
    EXPECT_EQ(sizes->sizesPop->itemText(10), "Add Other Label Size");
    EXPECT_EQ(sizes->sizesPop->currentIndex(), 0);
}

TEST_F(PagesTest, ModelPopupListsTheShippedCatalogue)
{
    auto *pop = window->modelPage()->printerModelPop;
    // The popup lists the catalogue in order, so row i carries printerModels.at(i); the first row
    // starts selected.
    ASSERT_EQ(pop->count(), UtilityMod::printerModels.size());
    EXPECT_EQ(pop->currentIndex(), 0);
    EXPECT_EQ(pop->itemText(0), "A-3140");
    EXPECT_EQ(pop->itemText(pop->count() - 1), "Other PPLB Argox Printer") << "generics follow their reference rows";
    for (int row = 0; row < pop->count(); ++row)
        EXPECT_EQ(window->modelPage()->rowModel(row), UtilityMod::printerModels.at(row)) << "the row carries its entry";
}

TEST_F(PagesTest, ModelNextShowsTheSelectNotesFirstAndStoresTheModel)
{
    showPage(modelPage);
    // Next first shows the model's note, then stores the catalogue entry as UtilityMod::model,
    // writes its head width and moves to labelTypePage.
    choose("printerModelPop", "D2-250");
    click("nextBtn5");
    EXPECT_EQ(messages->texts(), QStringList({"The D2-250 prints labels up to 2 inches (54 mm) wide."}));
    ASSERT_NE(UtilityMod::model, nullptr);
    EXPECT_EQ(UtilityMod::model->Model, "D2-250");
    EXPECT_EQ(UtilityMod::printerVars.text("headwidth"), "2");
    EXPECT_EQ(page(), labelTypePage);
}

TEST_F(PagesTest, GenericModelAsksForTheResolutionOnTheWindow)
{
    showPage(modelPage);
    choose("printerModelPop", "Other PPLA Argox Printer");
    QStringList rows;
    // click blocks while the resolution sheet runs modally, so this zero-delay timer fires inside
    // that loop. It records the rows, checks that the sheet is a visible child of the window,
    // picks row 3 and presses OK.
    QTimer::singleShot(0, window, [&] {
        reswin *sheet = reswin::instance();
        EXPECT_EQ(sheet->parentWidget(), window);
        EXPECT_TRUE(sheet->isVisible());
        for (int i = 0; i < sheet->PopupMenu1->count(); ++i)
            rows << sheet->PopupMenu1->itemText(i);
        sheet->PopupMenu1->setCurrentIndex(3);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
    });
    click("nextBtn5");
    // Row 3, "600", is stored as both DPI and DPIOpts, and the generic model then leads to
    // ribbonPage.
    EXPECT_EQ(rows, QStringList({"200", "203", "300", "600"}));
    EXPECT_EQ(UtilityMod::printerVars.text("DPI"), "600");
    EXPECT_EQ(UtilityMod::printerVars.text("DPIOpts"), "600");
    EXPECT_EQ(page(), ribbonPage);
}

TEST_F(PagesTest, YesAndNoStoreTheirFlag)
{
    const struct {
        int page;
        const char *button;
        const char *key;
        bool stored;
    } answers[] = {
        {qzprintPage, "printFromSalesForceYesBtn", "SalesForce", true},
        {qzprintPage, "printFromSalesForceNoBtn", "SalesForce", false},
        {ribbonPage, "ribbonYesBtn", "Ribbon", true},
        {ribbonPage, "ribbonNoBtn", "Ribbon", false},
    };
    for (const auto &a : answers) {
        // Each flag is first set opposite to the expected answer, so the check proves the button
        // wrote it.
        UtilityMod::printerVars.set(a.key, !a.stored);
        showPage(a.page);
        click(a.button);
        EXPECT_EQ(UtilityMod::printerVars.flag(a.key), a.stored) << a.button;
    }
}

TEST_F(PagesTest, PopupPagesStoreTheRowsPlace)
{
    showPage(labelTypePage);
    // The label-type page's "backBtn82111" leads forward to the dither page and stores the chosen
    // row's place as defEdge, here "3".
    choose("labeltypepop", "Black Marked on underside of backing or Slotted Labels");
    click("backBtn82111");
    EXPECT_EQ(UtilityMod::printerVars.text("defEdge"), "3");
    // Pressing the dither page's Next without touching its popup stores its current row, 0.
    click("nextBtn20");   // the row of an earlier pass is stored again
    EXPECT_EQ(UtilityMod::printerVars.text("dithermode"), "0");
    showPage(ditherPage);
    // Choosing row 1 stores "1", and neither page shows a message.
    control<QComboBox>("ditherpop")->setCurrentIndex(1);
    click("nextBtn20");
    EXPECT_EQ(UtilityMod::printerVars.text("dithermode"), "1");
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(PagesTest, NamePageStoresOnlyANameThatPassesTheRule)
{
    UtilityMod::printerVars.set("Name", "Earlier");
    showPage(namePage);
    auto *field = control<QLineEdit>("EditField3");
    // Forbidden characters show the dialog and put the cleaned name in the field, while the stored
    // name and the page stay as they were.
    field->setText("Printer_1");
    click("nextBtn7");
    EXPECT_EQ(messages->texts(), QStringList({"Invalid characters"}));
    EXPECT_EQ(field->text(), "Printer1");
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "Earlier");
    EXPECT_EQ(page(), namePage);

    messages.emplace();
    // A blank name also stores nothing.
    field->setText("");
    click("nextBtn7");
    EXPECT_EQ(messages->texts(), QStringList({"You must enter a name for the printer"}));
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "Earlier");

    // An accepted name is stored exactly as typed, surrounding blanks included, and the page moves
    // on.
    field->setText("  My Printer  ");
    click("nextBtn7");
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "  My Printer  ") << "stored untrimmed";
    EXPECT_EQ(page(), locationPage);
}

// The PPD's readers find the sizes at the first "DefaultPageSize" and a stored settings
// line at every "*QuasiSet": no typed name or location may hold either.
TEST_F(PagesTest, TypedFieldsRefuseTheReadersKeywords)
{
    // Keyword refusals differ from character refusals: the text stays as typed, and the one
    // message names the field. Case is ignored for DefaultPageSize, and "*QuasiSet" is refused
    // even with text after it.
    const struct {
        int page;
        const char *field, *next, *key, *text, *explanation;
    } cases[] = {
        {namePage, "EditField3", "nextBtn7", "Name", "Shelf DefaultPageSize",
         "You may not use *QuasiSet or DefaultPageSize in the printer name"},
        {aliasPage, "nameFld2", "nextBtn12", "Name", "Shelf defaultpagesize",
         "You may not use *QuasiSet or DefaultPageSize in the printer name"},
        {locationPage, "EditField4", "nextBtn8", "Location", "Shelf DefaultPageSize: w1h1",
         "You may not use *QuasiSet or DefaultPageSize in the printer location"},
        {locationPage, "EditField4", "nextBtn8", "Location", "Shelf *QuasiSet9: x",
         "You may not use *QuasiSet or DefaultPageSize in the printer location"},
    };
    for (const auto &c : cases) {
        UtilityMod::printerVars.set(c.key, "Earlier");
        showPage(c.page);
        auto *field = control<QLineEdit>(c.field);
        field->setText(c.text);
        messages.emplace();
        click(c.next);
        ASSERT_EQ(messages->shown().size(), 1u) << c.text;
        EXPECT_EQ(messages->shown().at(0).explanation, c.explanation) << c.text;
        EXPECT_EQ(field->text(), c.text) << "left for the user to change";
        EXPECT_EQ(UtilityMod::printerVars.text(c.key), "Earlier") << c.text;
        EXPECT_EQ(page(), c.page) << c.text;
    }
}

// A name the PPD's stored settings cannot carry is refused where it is typed, with the
// message the PPD writer gives at Install.
TEST_F(PagesTest, TypedNamesTooLongToBeStoredAreRefusedWithTheWritersMessage)
{
    // Hyphens keep its queue name short.
    const QString tooLong = u'a' + QString(298, u'-') + u'a';
    // "Name=" (5), the 300-character name and ";" (1) make 306 bytes, above the 239 a stored line
    // holds. The queue name is only "aa", so the storage limit alone refuses it.
    const QString message = "The setting \"Name\" is too long to be stored: it takes 306 bytes, and at most 239 "
                            "fit. Please shorten it and try again.";
    const struct {
        int page;
        const char *field, *next;
        int after;
    } cases[] = {
        {namePage, "EditField3", "nextBtn7", locationPage},
        {aliasPage, "nameFld2", "nextBtn12", installPage},
    };
    for (const auto &c : cases) {
        UtilityMod::printerVars.set("Name", "Earlier");
        showPage(c.page);
        auto *field = control<QLineEdit>(c.field);
        field->clear();
        field->setFocus();
        // Typed with key events into the cleared, focused field instead of setText.
        QTest::keyClicks(field, tooLong);
        messages.emplace();
        click(c.next);
        EXPECT_EQ(messages->texts(), QStringList{message}) << c.field;
        EXPECT_EQ(field->text(), tooLong) << "left for the user to shorten";
        EXPECT_EQ(UtilityMod::printerVars.text("Name"), "Earlier") << c.field;
        EXPECT_EQ(page(), c.page) << c.field;
        TestSupport::saveGrab(window, QStringLiteral("wizard-name-too-long-%1").arg(c.field));

        // The longest name that fits goes on.
        field->setText(tooLong.left(232) + u'a');
        // The first 232 characters plus "a" make 233, and 5 + 233 + 1 = 239 bytes, the longest
        // that fits, so the same page now goes on without a message.
        messages.emplace();
        click(c.next);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(page(), c.after) << c.field;
    }
}

// lpadmin refuses a queue name of more than 127 bytes, and only at Install: each page that
// takes a name refuses one whose queue name (the name without blanks and hyphens) would.
TEST_F(PagesTest, NamesWhoseQueueNameCupsRefusesStayOnTheirPage)
{
    // The import window's name page runs the same check. It is taken from instance() here and
    // deleted at the end of the test.
    printerSelWindow *import = printerSelWindow::instance();
    const struct {
        const char *where;
        QLineEdit *field;
        QPushButton *next;
        int wizardPage;   // -1: the import window's
        // Reports whether the press went on: the wizard page changed, or the import window started
        // its slide.
        std::function<bool()> wentOn;
    } pages[] = {
        {"name page", window->namePage()->EditField3, window->namePage()->nextBtn7, namePage,
         [this] { return page() == locationPage; }},
        {"alias page", window->aliasPage()->nameFld2, window->aliasPage()->nextBtn12, aliasPage,
         [this] { return page() == installPage; }},
        {"import name page", import->TextField3, import->nextBtn2, -1,
         [import] { return import->Animator->isRunning(); }},
    };
    // Queue bytes count the name without blanks and hyphens. "Shelf - ", 120 n and " 2-B" make 132
    // characters, but "Shelf", 120 n and "2B" give 127. With "Shelf @ " the "@" stays and the
    // count is 128.
    const struct {
        QString name;
        int refusedQueueBytes;   // 0: accepted
    } names[] = {
        {QString(127, u'n'), 0},
        {QString(128, u'n'), 128},
        {QString(135, u'n'), 135},
        {"Shelf - " + QString(120, u'n') + " 2-B", 0},     // 132 characters, 127 in the queue name
        {"Shelf @ " + QString(120, u'n') + " 2-B", 128},   // "@" stays in the queue name
    };
    const QString tooLong = "The printer name is too long: without its blanks and hyphens it may have at most 127 "
                            "characters, and it has %1. Please choose a shorter name.";
    for (const auto &p : pages) {
        for (const auto &n : names) {
            const std::string label = std::string(p.where) + ", " + std::to_string(n.name.size()) + " characters";
            UtilityMod::printerVars.set("Name", "Earlier");
            // The import window is not a wizard page, so -1 skips showPage and its field is used
            // where it is.
            if (p.wizardPage >= 0)
                showPage(p.wizardPage);
            p.field->setText(n.name);
            messages.emplace();
            p.next->click();
            if (n.refusedQueueBytes == 0) {
                EXPECT_TRUE(messages->texts().isEmpty()) << label << messages->texts().join(" | ").toStdString();
                EXPECT_EQ(UtilityMod::printerVars.text("Name"), n.name) << label;
                EXPECT_TRUE(p.wentOn()) << label;
            } else {
                // The message carries the queue byte count, for example 135 for 135 letters. The
                // field keeps the text, and the stored name and the page are unchanged.
                EXPECT_EQ(messages->texts(), QStringList{tooLong.arg(n.refusedQueueBytes)}) << label;
                EXPECT_EQ(p.field->text(), n.name) << label << ": left for the user to shorten";
                EXPECT_EQ(UtilityMod::printerVars.text("Name"), "Earlier") << label;
                EXPECT_FALSE(p.wentOn()) << label;
            }
            // The import window slides to its install page: back to its name page.
            if (import->Animator->isRunning()) {
                // Waits for the slide to finish before Cancel, then for the slide back, so the
                // next case starts on the import name page with nothing animating.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !import->Animator->isRunning(); })) << label;
                import->cancelBtn2->click();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !import->Animator->isRunning(); })) << label;
            }
        }
    }
    delete import;
}

TEST_F(PagesTest, LocationPageStoresAnyTidyLocation)
{
    showPage(locationPage);
    auto *field = control<QLineEdit>("EditField4");
    // Quotes and the semicolon bring the dialog and the tab is dropped. The first Next stays on
    // the page, and the second stores "Dock B shelf2".
    field->setText("Dock \"B\"; shelf\t2");
    click("nextBtn8");
    EXPECT_EQ(page(), locationPage);
    EXPECT_EQ(messages->texts(), QStringList({"Invalid characters"}));
    EXPECT_EQ(field->text(), "Dock B shelf2");
    click("nextBtn8");
    EXPECT_EQ(UtilityMod::printerVars.text("Location"), "Dock B shelf2");
    EXPECT_EQ(page(), sizesPage);

    showPage(locationPage);
    // An empty location is stored as empty and does not hold the page back.
    field->setText("");
    click("nextBtn8");
    EXPECT_EQ(UtilityMod::printerVars.text("Location"), "");
    EXPECT_EQ(page(), sizesPage);
}

TEST_F(PagesTest, ExtractionOpensWithExtractionOnAndTheNameInTheAliasField)
{
    UtilityMod::printerVars.set("Name", "Front Desk");
    auto *alias = window->aliasPage()->nameFld2;
    // A stale text, so the test can see that opening the extraction window replaces it with the
    // stored name.
    alias->setText("stale edit");
    struct Seen {
        int page;
        bool extrac;
        QString alias;
    };
    std::vector<Seen> seen;
    // The window as it behaves on Cancel: back to page 18, whichever page opened it.
    Wizard::setExtractionWindow([&] {
        // Records, at each opening, the page it came from, the extrac flag and the alias field's
        // text.
        seen.push_back({page(), UtilityMod::printerVars.flag("extrac"), alias->text()});
        Wizard::showPage(whatAppPage);
    });

    showPage(whatAppPage);
    // First the what-app page opens the extraction window directly. Then a browser choice leads to
    // courierPage, whose Next opens it a second time.
    choose("courierPop1", "Amazon Workspaces");
    click("whatAppNextBtn");
    choose("courierPop1", "Web Browser (ie Firefox, Chrome etc)");
    click("whatAppNextBtn");
    ASSERT_EQ(page(), courierPage);
    choose("courierPop", "Fedex Website");
    click("nextBtn821");

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].page, whatAppPage);
    EXPECT_EQ(seen[1].page, courierPage);
    for (const Seen &s : seen) {
        EXPECT_TRUE(s.extrac);
        EXPECT_EQ(s.alias, "Front Desk");
    }
    EXPECT_EQ(page(), whatAppPage) << "Cancel from page 10 returns to page 18";
    EXPECT_TRUE(UtilityMod::printerVars.flag("forceExtrac")) << "kept through Cancel and page 10";

    // Then no extraction after all.
    choose("courierPop1", "Other Application i.e. a word processor");
    // An application with no extraction clears extrac and goes to installPage without opening the
    // window.
    click("whatAppNextBtn");
    EXPECT_EQ(page(), installPage);
    EXPECT_FALSE(UtilityMod::printerVars.flag("extrac"));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PagesTest, ClosedExtractionWindowLeavesTheWizardWhereItWas)
{
    // With no extraction window set, the courier page's Next sets extrac but stays on courierPage.
    Wizard::setExtractionWindow(nullptr);
    showPage(courierPage);
    click("nextBtn821");
    EXPECT_EQ(page(), courierPage);
    EXPECT_TRUE(UtilityMod::printerVars.flag("extrac"));
}

TEST_F(PagesTest, AliasPageRenamesThroughTheNameRule)
{
    UtilityMod::printerVars.set("Name", "My Printer");
    Wizard::setExtractionWindow([] { Wizard::showPage(aliasPage); });
    showPage(courierPage);
    // Courier Next reaches aliasPage through the stub, where the field is filled in from the
    // stored Name.
    click("nextBtn821");
    ASSERT_EQ(page(), aliasPage);
    auto *field = control<QLineEdit>("nameFld2");
    EXPECT_EQ(field->text(), "My Printer");
    field->setText("Fed_Ex");
    // The first Next only cleans "Fed_Ex" to "FedEx" in the field. The stored Name changes on the
    // second Next, which also moves on.
    click("nextBtn12");
    EXPECT_EQ(field->text(), "FedEx");
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "My Printer");
    click("nextBtn12");
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "FedEx");
    EXPECT_EQ(page(), installPage);
}

TEST_F(PagesTest, KeysUnderAModalSheetDoNotPressThePageBehindIt)
{
    // Escape presses the start page's Next; not while a sheet of the window is up, even
    // where the window keeps the focus.
    UtilityMod::printerVars.set("Name", "Kept");
    // Pressing the focused start Next would clear Name, so an unchanged "Kept" shows that the key
    // never reached it.
    window->startPage()->startNextBtn->setFocus();
    {
        QDialog sheet(window);
        // Escape is sent from inside the sheet's exec loop, and the sheet is then closed
        // explicitly, so exec returns whether or not Escape closed it.
        QTimer::singleShot(0, &sheet, [&] {
            QTest::keyClick(&sheet, Qt::Key_Escape);
            sheet.done(0);
        });
        sheet.exec();
    }
    EXPECT_EQ(page(), startPage);
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "Kept");

    // With the window active again and no sheet up, Escape on the focused Next presses it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->startPage()->startNextBtn->setFocus();
    QTest::keyClick(window->startPage()->startNextBtn, Qt::Key_Escape);
    EXPECT_EQ(page(), connectionPage) << "without the sheet it does";
}

} // namespace
