// The fuzz targets over the corpus kept in the tree: the inputs that found the readers'
// faults and a few ordinary files. Built everywhere; libFuzzer runs the same targets
// where clang is there (scripts/fuzz.sh).
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QStringList corpus(const char *target)
{
    const QDir dir(QStringLiteral(TOLVANE_FUZZ_CORPUS_DIR "/") + QLatin1String(target));
    QStringList files;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

void runCorpus(const char *target, QString (*fuzz)(const QByteArray &))
{
    const QStringList files = corpus(target);
    ASSERT_GE(files.size(), 3) << "the corpus of " << target << " is missing";
    for (const QString &path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(fuzz(file.readAll()), QString()) << path.toStdString();
    }
}

TEST(FuzzCorpus, SettingsReader)
{
    runCorpus("settings-reader", FuzzTargets::settingsReader);
}

TEST(FuzzCorpus, SizeLines)
{
    runCorpus("size-lines", FuzzTargets::sizeLines);
}

TEST(FuzzCorpus, SettingsFile)
{
    runCorpus("settings-file", FuzzTargets::settingsFile);
}

TEST(FuzzCorpus, QueueReplies)
{
    runCorpus("queue-replies", FuzzTargets::queueReplies);
}

TEST(FuzzCorpus, DeviceListings)
{
    runCorpus("device-listings", FuzzTargets::deviceListings);
}

TEST(FuzzCorpus, SharedPrinterAnswer)
{
    runCorpus("shared-printer-answer", FuzzTargets::sharedPrinterAnswer);
}

TEST(FuzzCorpus, InstructionsJson)
{
    runCorpus("instructions-json", FuzzTargets::instructionsJson);
}

TEST(FuzzCorpus, HtmlPage)
{
    runCorpus("html-page", FuzzTargets::htmlPage);
}

TEST(FuzzCorpus, PpdWriter)
{
    runCorpus("ppd-writer", FuzzTargets::ppdWriter);
}

} // namespace
