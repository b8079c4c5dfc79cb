#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(SafeFile, CreateExclusiveWritesANewFileOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("reset.txt");
    ASSERT_TRUE(SafeFile::createExclusive(path, "~JC\r\n"));
    EXPECT_EQ(contents(path), "~JC\r\n");
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup),
              QFileDevice::Permissions());

    EXPECT_FALSE(SafeFile::createExclusive(path, "other")) << "an existing file is never taken over";
    EXPECT_EQ(contents(path), "~JC\r\n");
}

TEST(SafeFile, CreateExclusiveNeverWritesThroughALink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("elsewhere");
    const QString planted = dir.filePath("reset.txt");
    ASSERT_TRUE(QFile::link(target, planted));   // dangling: the target does not exist

    EXPECT_FALSE(SafeFile::createExclusive(planted, "payload"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(planted).isSymLink()) << "the link is left as it was";
}

} // namespace
