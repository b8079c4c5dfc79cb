#include "platform/Modifiers.h"
#include "platform/Notifier.h"

#include "TestSupport.h"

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
