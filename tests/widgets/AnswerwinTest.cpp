/*
 * Tests the yes/no sheet through the path its callers use. A question goes into App's retstr,
 * answerwin::instance() builds a sheet, and ShowModalWithin blocks in a modal loop until a button
 * or Return answers it. The answer then comes back in retstr as "yes" or "no". Because the modal
 * call only returns once answered, each test hands its checks to a zero-delay timer so that they
 * run inside that loop and end it. Grabs of the sheet are saved as named artifacts.
 */
#include "widgets/answerwin.h"

#include "Artifacts.h"
#include "QtPrint.h"
#include "app/App.h"
#include "widgets/Label.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Asks through the sheet as the callers do, answering from inside its modal loop.
// Returns what App.retstr holds afterwards.
QString ask(const QString &question, QWidget *window, const std::function<void(answerwin *)> &answer)
{
    App::instance()->retstr = question;
    answerwin *sheet = answerwin::instance();
    // The timer's lambda runs only after ShowModalWithin has entered its event loop. Because the
    // sheet is the context object, Qt drops the call if the sheet is gone before then.
    QTimer::singleShot(0, sheet, [sheet, answer] { answer(sheet); });
    // Blocks until the lambda's click or key ends the loop. If the lambda fails to answer, the
    // test never returns.
    sheet->ShowModalWithin(window);
    return App::instance()->retstr;
}

// Gives the sheet a shown parent at a known place (top edge at y = 100), so the sheet's parent and
// its placement can be checked.
struct MainWindow {
    MainWindow()
    {
        window.setGeometry(100, 100, 760, 316);
        window.show();
    }
    QWidget window;
};

TEST(answerwin, AnEmptyRetstrAsksTheDeleteQuestion)
{
    MainWindow main;
    QString shown;
    const QString answer = ask(QString(), &main.window, [&](answerwin *sheet) {
        shown = sheet->StaticText1->text();
        EXPECT_TRUE(sheet->isModal());
        EXPECT_EQ(sheet->parentWidget(), &main.window);
        // The sheet's top edge must equal the window's own, which is 100 here.
        EXPECT_EQ(sheet->geometry().top(), main.window.geometry().top()) << "it hangs from the window's top";
        TestSupport::saveGrab(sheet, "answerwin-delete");
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
    });
    EXPECT_EQ(shown, "Are you sure you want to delete this printer?");
    EXPECT_EQ(answer, "yes");
}

TEST(answerwin, AQuestionInRetstrIsShownAndRetstrEmptiedUntilAnswered)
{
    MainWindow main;
    QString shown;
    // Starts as "unset" so that an empty result proves the lambda really read retstr while the
    // sheet was up.
    QString whileUp = "unset";
    const QString answer = ask("Did the label printed have text on it?", &main.window, [&](answerwin *sheet) {
        shown = sheet->StaticText1->text();
        whileUp = App::instance()->retstr;
        TestSupport::saveGrab(sheet, "answerwin-question");
        QTest::mouseClick(sheet->PushButton2, Qt::LeftButton);
    });
    EXPECT_EQ(shown, "Did the label printed have text on it?");
    EXPECT_EQ(whileUp, "");
    EXPECT_EQ(answer, "no");
}

TEST(answerwin, ReturnAnswersYesWhereverTheFocusIs)
{
    MainWindow main;
    // Return sent to the sheet answers "yes". The second call first moves focus to PushButton2,
    // the button that answers "no" when clicked, and Return still gives "yes".
    EXPECT_EQ(ask(QString(), &main.window, [](answerwin *sheet) { QTest::keyClick(sheet, Qt::Key_Return); }), "yes");
    EXPECT_EQ(ask(QString(), &main.window,
                  [](answerwin *sheet) {
                      sheet->PushButton2->setFocus();
                      QTest::keyClick(sheet->PushButton2, Qt::Key_Return);
                  }),
              "yes");
}

TEST(answerwin, EscapeAndClosingLeaveTheSheetUp)
{
    MainWindow main;
    bool upAfterEscape = false;
    bool upAfterClose = false;
    const QString answer = ask(QString(), &main.window, [&](answerwin *sheet) {
        QTest::keyClick(sheet, Qt::Key_Escape);
        upAfterEscape = sheet->isVisible();
        sheet->close();
        upAfterClose = sheet->isVisible();
        // Neither Escape nor close() ended the loop, so this click on "no" is what lets ask
        // return.
        QTest::mouseClick(sheet->PushButton2, Qt::LeftButton);
    });
    EXPECT_TRUE(upAfterEscape);
    EXPECT_TRUE(upAfterClose);
    EXPECT_EQ(answer, "no");
}

TEST(answerwin, EachUseBuildsAFreshSheetWithItsOwnQuestion)
{
    MainWindow main;
    // QPointer turns null once the widget it tracks is deleted, so it can outlive the sheet
    // safely.
    QPointer<answerwin> first;
    ask("First question?", &main.window, [&](answerwin *sheet) {
        first = sheet;
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
    });
    EXPECT_TRUE(first.isNull()) << "the sheet is destroyed when it closes";
    QString shown;
    // Empty retstr again: a sheet holding over the first question's text would fail the check
    // below.
    ask(QString(), &main.window, [&](answerwin *sheet) {
        shown = sheet->StaticText1->text();
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
    });
    EXPECT_EQ(shown, "Are you sure you want to delete this printer?");
}

TEST(answerwin, WorksWithoutAWindow)
{
    // No parent window at all. The "\r" in the question is shown as a line break "\n".
    EXPECT_EQ(ask("Carriage\rreturns break lines?", nullptr,
                  [](answerwin *sheet) {
                      EXPECT_EQ(sheet->StaticText1->text(), "Carriage\nreturns break lines?");
                      QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
                  }),
              "yes");
}

} // namespace
