#include "platform/Modifiers.h"
#include "platform/Notifier.h"

#include "Artifacts.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(Notifier, CapturedMessagesAndAnswers)
{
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
    Notifier::setUrlHandler(nullptr);
    EXPECT_EQ(opened, "mailto:support@example.com");
}

TEST(Modifiers, TestsSetTheHeldKeys)
{
    Modifiers::setForTesting(Modifiers::State{true, false, true});
    EXPECT_TRUE(Modifiers::optionKey());
    EXPECT_FALSE(Modifiers::controlKey());
    EXPECT_TRUE(Modifiers::commandKey());
    Modifiers::setForTesting(std::nullopt);
    // Offscreen, no key is held.
    EXPECT_FALSE(Modifiers::optionKey());
    EXPECT_FALSE(Modifiers::commandKey());
}

} // namespace

namespace {

TEST(Notifier, AMessageBoxIsWideEnoughForItsTitle)
{
    for (const char *text : {"", "OK", "Export Successful", "Error retrieving settings"}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Tolvane Utility");
            EXPECT_GE(box->width(), Notifier::titleWidth(box->windowTitle())) << text;
            EXPECT_GE(Notifier::titleWidth("Tolvane Utility"),
                      QFontMetrics(box->font()).horizontalAdvance("Tolvane Utility") + Notifier::kTitleBarButtons);
            TestSupport::saveGrab(box, QString("message-box-%1").arg(QString(text).size()));
            seen = true;
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
        });
        Notifier::message(text);
        EXPECT_TRUE(seen) << text;
    }
}

} // namespace
