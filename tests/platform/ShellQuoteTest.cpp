#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Values an attacker could put into a name, a location or an address.
const QStringList kHostile = {
    "plain",
    "",
    "two words",
    "it's",
    "'",
    "''''",
    "\"double\"",
    "$(touch MARKER)",
    "`touch MARKER`",
    "; touch MARKER",
    "a && touch MARKER",
    "| touch MARKER",
    "line\ntouch MARKER",
    "cr\rtouch MARKER",
    "tab\there",
    "$HOME ${PATH} $1",
    "back\\slash\\",
    "'; touch MARKER; echo '",
    "glob * ? [a]",
    "~root",
    "-n",
    QString::fromUtf8("Étiquette 日本 ✔"),
};

TEST(ShellQuote, EveryValueArrivesAsOneIntactArgumentAndNothingRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &value : kHostile) {
        // printf prints its one argument between markers: any split, expansion or
        // command would show up in the output or leave the marker file behind.
        const QString line = "printf '[%s]' " + Shell::quote(value);
        ProcessRunner::Options options;
        options.workingDirectory = dir.path();
        const auto r = ProcessRunner::run("/bin/sh", {"-c", line}, options);
        EXPECT_EQ(r.exitCode, 0) << value.toStdString();
        EXPECT_EQ(r.output, "[" + value + "]") << value.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("MARKER"))) << value.toStdString();
    }
}

TEST(ShellQuote, QuoteAllKeepsArgumentBoundaries)
{
    const QString line = "printf '<%s>' " + Shell::quoteAll({"a b", "", "c'd"});
    const auto r = ProcessRunner::run("/bin/sh", {"-c", line});
    EXPECT_EQ(r.output, "<a b><><c'd>");
}

TEST(ShellQuote, Form)
{
    EXPECT_EQ(Shell::quote("abc"), "'abc'");
    EXPECT_EQ(Shell::quote("it's"), "'it'\\''s'");
    EXPECT_EQ(Shell::quote(""), "''");
}

} // namespace
