// The print queue window's command lines: their shape, and hostile queue names and job
// numbers that stay single arguments when /bin/sh runs the line.
#include "maintenance/PrintQueueCommands.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using PrintQueueCommands::Action;
using PrintQueueCommands::commandLine;

TEST(PrintQueueCommands, Lines)
{
    const std::pair<QString, const char *> cases[] = {
        {commandLine(Action::ListJobs, "Desk20"), "lpq -P 'Desk20'"},
        {commandLine(Action::CancelJob, "Desk20", "12"), " lprm -P 'Desk20' '12'"},
        {commandLine(Action::CancelAll, "Desk20"), " lprm -P 'Desk20' -"},
        {commandLine(Action::Resume, "Desk20"), "cupsenable 'Desk20'"},
        {commandLine(Action::Pause, "Desk20"), "cupsdisable 'Desk20'"},
        {commandLine(Action::Pause, "Bob's"), "cupsdisable 'Bob'\\''s'"},
        {commandLine(Action::ListJobs, "Resume", "7"), "lpq -P 'Resume'"},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(line, QString(expected)) << expected;
}

// Stand-ins for the CUPS tools record what they were given, argument by argument; the
// marker file never appears, though the payload makes it when pasted unquoted.
TEST(PrintQueueCommands, HostileValuesStayArguments)
{
    const TestSupport::ShellPayload payload;
    ASSERT_TRUE(payload.ready()) << "the payload must run when pasted unquoted";
    for (const char *tool : {"lpq", "lprm", "cupsenable", "cupsdisable"})
        payload.standIn(tool);
    const QString queue = "Q " + payload.text;
    const QString job = "J " + payload.text;
    const std::pair<Action, QStringList> cases[] = {
        {Action::ListJobs, {"-P", queue}},   {Action::CancelJob, {"-P", queue, job}},
        {Action::CancelAll, {"-P", queue, "-"}}, {Action::Resume, {queue}},
        {Action::Pause, {queue}},
    };
    for (const auto &[action, argv] : cases) {
        const QString line = commandLine(action, queue, job);
        EXPECT_EQ(payload.run(line), argv) << line.toStdString();
        EXPECT_FALSE(QFile::exists(payload.marker)) << "ran a command: " << line.toStdString();
    }
}

} // namespace
