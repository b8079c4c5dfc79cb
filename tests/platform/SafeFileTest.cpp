/*
 * Checks SafeFile's writes inside a temporary directory. createExclusive must make only a new
 * file, not readable by others and not writable by group or others, and must refuse both an
 * existing file and a symbolic link. replace must build a whole file from a writer callback, over
 * an old file, readable by others, with nothing else left in the directory.
 */
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A file that cannot be opened yields a marker text, so the comparison fails instead of the file
// reading as empty.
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
    // None of the three masked bits may be set.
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
    // Because the link dangles, a write that followed it would create the target, which the check
    // after the call looks for.
    ASSERT_TRUE(QFile::link(target, planted));   // dangling: the target does not exist

    EXPECT_FALSE(SafeFile::createExclusive(planted, "payload"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(planted).isSymLink()) << "the link is left as it was";
}

// The writer gathers small pieces, takes pieces larger than its buffer and room asked
// for beyond it, and the file holds them all in order, readable by others.
TEST(SafeFile, ReplaceWithAWriterKeepsEveryPieceInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    // The file already exists, so replace must overwrite it, and none of "old" may remain.
    ASSERT_TRUE(SafeFile::replace(path, QByteArray("old")));
    QByteArray expected;
    const QByteArray large(200 * 1024, 'L');
    const auto fill = [&](SafeFile::Writer &out) {
        for (int i = 0; i < 20000; ++i) {
            const QByteArray line = "line " + QByteArray::number(i) + '\r';
            out.write(line);
            expected += line;
            // This runs for i = 0, 5000, 10000 and 15000, so four times a 200 KiB piece and 100
            // KiB through room/advance go between the short lines.
            if (i % 5000 == 0) {
                out.write(large);
                expected += large;
                // The 100 KiB behind the returned pointer count as written only after advance, and
                // they must land right after the large piece.
                char *p = out.room(100 * 1024);
                std::memset(p, 'R', 100 * 1024);
                out.advance(100 * 1024);
                expected += QByteArray(100 * 1024, 'R');
            }
        }
    };
    ASSERT_TRUE(SafeFile::replace(path, fill));
    // EXPECT_TRUE keeps a mismatch from printing both large arrays.
    EXPECT_TRUE(contents(path) == expected);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::ReadOther);
    // Hidden files are listed too, so a leftover working file would show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.txt"});
}

} // namespace
