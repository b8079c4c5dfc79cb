/*
 * Exercises the platform seams. Notifier messages and dialogs are captured with a preset answer.
 * Addresses go to a set handler, or else to xdg-open found on PATH. Modifiers takes an override of
 * the held keys. A real message box is checked against its title's width. The URL handler and the
 * key override are global, so each test puts them back before it ends.
 */
#include "platform/Modifiers.h"
#include "platform/Notifier.h"

#include "Artifacts.h"
#include "ScopedEnv.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(Notifier, CapturedMessagesAndAnswers)
{
    // The dialog below returns the 1 given here.
    TestSupport::CapturedMessages captured(1);
    Notifier::message("Hello");
    EXPECT_EQ(Notifier::dialog("Question?", "More.", {"Yes", "No"}), 1);
    ASSERT_EQ(captured.shown().size(), 2u);
    EXPECT_EQ(captured.texts(), QStringList({"Hello", "Question?"}));
    EXPECT_EQ(captured.shown()[1].explanation, "More.");
    EXPECT_EQ(captured.shown()[1].buttons, QStringList({"Yes", "No"}));
}

TEST(Notifier, OpenUrlGoesToTheHandler)
{
    QString opened;
    Notifier::setUrlHandler([&](const QString &u) { opened = u; });
    Notifier::openUrl("mailto:support@example.com");
    // Clearing the handler lets later tests reach the xdg-open path.
    Notifier::setUrlHandler(nullptr);
    EXPECT_EQ(opened, "mailto:support@example.com");
}

// With no handler the address goes to xdg-open; when it fails (no browser, no file
// manager) or is not there at all, a message names what could not be opened.
TEST(Notifier, AnAddressNothingOpensIsNamed)
{
    QTemporaryDir bin;
    const QString asked = bin.filePath("asked");
    TestSupport::writeFile(bin.filePath("xdg-open"),
                           QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n"
                                   "case \"$1\" in *fail*) echo 'xdg-open: no method available' >&2; exit 3;; esac\n")
                               .arg(asked)
                               .toUtf8(),
                           0755);
    // With an empty folder as PATH, xdg-open cannot be found at all.
    QTemporaryDir empty;
    const struct {
        const char *what;
        QString path;
        QStringList urls;
        QStringList said;
    } cases[] = {
        {"xdg-open fails on one", bin.path(), {"http://127.0.0.1:9/help/", "http://127.0.0.1:9/fail/"},
         {"http://127.0.0.1:9/fail/ could not be opened."}},
        {"no xdg-open", empty.path(), {"file:///tmp/My%20Labels"}, {"/tmp/My Labels could not be opened."}},
    };
    for (const auto &c : cases) {
        TestSupport::CapturedMessages captured;
        // PATH is changed only while this case runs.
        const TestSupport::ScopedEnv path("PATH", c.path.toUtf8());
        for (const QString &url : c.urls)
            Notifier::openUrl(url);
        // The message can arrive after openUrl returns, so the event loop runs until one is
        // captured.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !captured.texts().isEmpty(); })) << c.what;
        EXPECT_EQ(captured.texts(), c.said) << c.what;
    }
    // Only the first case's two addresses reach the script; the second case has no xdg-open to
    // run.
    const auto lines = [&] { return QString::fromUtf8(TestSupport::readFile(asked)).split(u'\n', Qt::SkipEmptyParts); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines().size() == 2; })) << lines().join(" | ").toStdString();
    QStringList both = lines();
    // The two launches may finish in either order, so the lines are sorted before comparing.
    both.sort();
    EXPECT_EQ(both, QStringList({"http://127.0.0.1:9/fail/", "http://127.0.0.1:9/help/"}));
}

TEST(Modifiers, TestsSetTheHeldKeys)
{
    // The three flags map to option, control and command, as the checks below show.
    Modifiers::setForTesting(Modifiers::State{true, false, true});
    EXPECT_TRUE(Modifiers::optionKey());
    EXPECT_FALSE(Modifiers::controlKey());
    EXPECT_TRUE(Modifiers::commandKey());
    // nullopt drops the override and returns to the real key state.
    Modifiers::setForTesting(std::nullopt);
    // Offscreen, no key is held.
    EXPECT_FALSE(Modifiers::optionKey());
    EXPECT_FALSE(Modifiers::commandKey());
}

} // namespace

namespace {

TEST(Notifier, AMessageBoxIsWideEnoughForItsTitle)
{
    // The empty and short texts give the narrowest boxes, where the title would decide the width.
    for (const char *text : {"", "OK", "Export Successful", "Error retrieving settings"}) {
        bool seen = false;
        // message blocks until the box closes, so this zero-delay timer runs inside the box's own
        // event loop, checks it, and closes it.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Tolvane Utility");
            EXPECT_GE(box->width(), Notifier::titleWidth(box->windowTitle())) << text;
            // titleWidth must leave room for the title-bar buttons beyond the text itself.
            EXPECT_GE(Notifier::titleWidth("Tolvane Utility"),
                      QFontMetrics(box->font()).horizontalAdvance("Tolvane Utility") + Notifier::kTitleBarButtons);
            // The grab is named by text length: 0, 2, 17 and 25.
            TestSupport::saveGrab(box, QString("message-box-%1").arg(QString(text).size()));
            seen = true;
            // A click is needed so that message can return; the first button is used when there is
            // no Ok.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
        });
        Notifier::message(text);
        EXPECT_TRUE(seen) << text;
    }
}

} // namespace
