// The install status's decisions: what each state does to the installing page and the
// main window.
#include "install/InstallStatus.h"

#include "port/MainWindowPort.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

using Wheel = InstallStatusStep::Wheel;

// Each row gives installStatusStep a state, the asks flag and fromTest, then checks every field of
// the decision it returns; states outside 0, 1 and 2 (here 3 and -1) must leave the wheel
// untouched and set no page, tab, text or question.
TEST(InstallStatusStep, States)
{
    const QString printing = "Printing A Test Label\n\nPlease Wait";
    const QString question = "Did the test label print?";
    const std::optional<int> none;
    // The fields after the first three are the expected decision: an empty page or tab means that
    // one is left as it is, an empty question leaves the Yes and No buttons alone, and false hides
    // them.
    const struct {
        qint32 state;
        bool asks;
        bool fromTest;
        Wheel wheel;
        bool installTabPanel;
        std::optional<int> page;
        std::optional<int> tab;
        QString text;
        std::optional<bool> question;
        bool endsTest;
    } cases[] = {
        {2, true, false, Wheel::Spinning, true, WizardFlow::installingPage, none, printing, std::nullopt, false},
        {2, false, true, Wheel::Spinning, true, WizardFlow::installingPage, none, printing, std::nullopt, false},
        {0, true, false, Wheel::Hidden, false, WizardFlow::installingPage, none, question, true, false},
        {0, true, true, Wheel::Hidden, false, WizardFlow::installingPage, none, question, true, false},
        {0, false, false, Wheel::Still, false, WizardFlow::installingPage, none, "", false, false},
        {1, true, false, Wheel::Hidden, false, WizardFlow::completePage, none, "", std::nullopt, false},
        {1, true, true, Wheel::Hidden, false, none, MainWindowPort::kMaintenanceTab, "", std::nullopt, true},
        {3, true, true, Wheel::Untouched, false, none, none, "", std::nullopt, false},
        {-1, false, false, Wheel::Untouched, false, none, none, "", std::nullopt, false},
    };
    for (const auto &c : cases) {
        const InstallStatusStep s = installStatusStep(c.state, c.asks, c.fromTest);
        // The three inputs go into every failure message, because several rows share a state and
        // differ only in asks or fromTest.
        const auto where = testing::Message() << "state " << c.state << " asks " << c.asks << " fromTest " << c.fromTest;
        EXPECT_EQ(s.wheel, c.wheel) << where;
        EXPECT_EQ(s.installTabPanel, c.installTabPanel) << where;
        EXPECT_EQ(s.page, c.page) << where;
        EXPECT_EQ(s.tab, c.tab) << where;
        EXPECT_EQ(s.text, c.text) << where;
        EXPECT_EQ(s.question, c.question) << where;
        EXPECT_EQ(s.endsTest, c.endsTest) << where;
    }
}

} // namespace
