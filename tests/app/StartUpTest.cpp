// The start-up's order: which step follows which outcome, and the steps a start runs.
#include "app/StartUp.h"

#include <gtest/gtest.h>

namespace {

using Step = StartUp::Step;
using Outcome = StartUp::Outcome;

TEST(StartUp, EachStepIsFollowedAsItsOutcomeSays)
{
    const struct {
        Step step;
        Outcome outcome;
        Step next;
    } cases[] = {
        {Step::Attach, Outcome::Done, Step::Frame},
        {Step::Attach, Outcome::Quit, Step::Stopped},   // the user quit before the window opened
        {Step::Frame, Outcome::Done, Step::Credentials},
        {Step::Credentials, Outcome::Held, Step::Settings},
        {Step::Credentials, Outcome::Accepted, Step::Settings},
        {Step::Credentials, Outcome::Refused, Step::Stopped},
        {Step::Credentials, Outcome::Quit, Step::Stopped},
        {Step::Settings, Outcome::Done, Step::Folders},
        {Step::Folders, Outcome::Done, Step::StalePPDs},
        {Step::StalePPDs, Outcome::Done, Step::DriverParts},
        {Step::DriverParts, Outcome::Done, Step::Wizard},
        {Step::Wizard, Outcome::Done, Step::Presets},
        {Step::Presets, Outcome::Done, Step::DebugFolder},
        {Step::DebugFolder, Outcome::Done, Step::Listen},
        {Step::Listen, Outcome::Done, Step::Finished},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StartUp::next(c.step, c.outcome), c.next)
            << "step " << int(c.step) << ", outcome " << int(c.outcome);
}

// The steps each start runs, in order, with the outcome its prompt (or the user before it) gives.
TEST(StartUp, AStartRunsTheStepsItsPromptAllows)
{
    const QList<Step> whole{Step::Attach,    Step::Frame,  Step::Credentials, Step::Settings,
                            Step::Folders,   Step::StalePPDs, Step::DriverParts, Step::Wizard,
                            Step::Presets,   Step::DebugFolder, Step::Listen,    Step::Finished};
    const QList<Step> untilThePrompt{Step::Attach, Step::Frame, Step::Credentials, Step::Stopped};
    const struct {
        const char *name;
        Step deciding;
        Outcome outcome;
        QList<Step> steps;
    } cases[] = {
        {"prompt OK", Step::Credentials, Outcome::Accepted, whole},
        {"credentials held, no prompt", Step::Credentials, Outcome::Held, whole},
        {"prompt closed without credentials", Step::Credentials, Outcome::Refused, untilThePrompt},
        {"prompt's Quit", Step::Credentials, Outcome::Quit, untilThePrompt},
        {"quit before the start", Step::Attach, Outcome::Quit, {Step::Attach, Step::Stopped}},
    };
    for (const auto &c : cases) {
        QList<Step> ran;
        StartUp::Actions actions;
        for (const Step step : whole)
            actions[step] = [&ran, step, &c] {
                ran << step;
                return step == c.deciding ? c.outcome : Outcome::Done;
            };
        const QList<Step> steps = StartUp::run(actions);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(ran, steps.mid(0, steps.size() - 1)) << c.name << ": the last step reached runs nothing";
    }
}

} // namespace
