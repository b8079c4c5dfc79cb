#include "admin/MainMod.h"
#include "app/App.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(RunnerContract, FixturePasswordRunsTheCommand)
{
    TestSupport::holdFixtureCredentials();
    EXPECT_EQ(MainMod::doSecureShellString("printf '%s' hello"), "hello");
    EXPECT_TRUE(MainMod::doSecureShell("true"));
}

TEST(RunnerContract, WrongPasswordGivesTheRefusalText)
{
    TestSupport::holdFixtureCredentials();
    App::instance()->userPass = QStringLiteral("wrong");
    const QString answer = MainMod::doSecureShellString("echo ran");
    EXPECT_TRUE(answer.contains(MainMod::kRefusalText));
    EXPECT_FALSE(answer.contains("ran\n"));
    EXPECT_FALSE(MainMod::doSecureShell("echo ran"));
    App::instance()->userPass.reset();
    App::instance()->userName.reset();
}

TEST(RunnerContract, RefusalIsFoundInAnyLetterCase)
{
    EXPECT_TRUE(MainMod::isRefusal("x\nTHE ADMINISTRATOR USER NAME OR PASSWORD WAS INCORRECT.\n"));
    EXPECT_TRUE(MainMod::isRefusal("the administrator user name or password was incorrect."));
    EXPECT_FALSE(MainMod::isRefusal(""));
}

} // namespace
