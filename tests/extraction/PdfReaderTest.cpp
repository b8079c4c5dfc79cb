// The PDF reader program at the edges of its own bounds, asked directly as the editor asks
// it, and the editor's wait for a reader that stops answering.
#include "extraction/PdfPageSource.h"
#include "extraction/SelectCanvas.h"

#include "EditorFixture.h"
#include "ExtractionFixtures.h"
#include "ScopedEnv.h"
#include "SlowReader.h"
#include "TestSupport.h"
#include "platform/Paths.h"
#include "platform/ShellQuote.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ExtractionFixtures;

namespace {

// The reader program run by hand: one request line, one answer line (and a picture's bytes).
class Reader
{
public:
    Reader(qint64 addressSpace, int processorSeconds)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(Paths::resource(QStringLiteral("tolvane-pdf-pages")),
                        {QString::number(addressSpace), QString::number(processorSeconds)});
        m_process.waitForStarted();
    }

    ~Reader()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The answer line; for an image, its bytes are read and counted into pictureBytes.
    // Empty when the reader ended or did not answer within a minute.
    QByteArray ask(const QByteArray &request, qint64 *pictureBytes = nullptr)
    {
        m_process.write(request + '\n');
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(60000))
                return {};
        const QByteArray line = m_process.readLine().trimmed();
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) != "image")
            return line;
        const qint64 total = words.value(1).toLongLong() * words.value(2).toLongLong() * 4;
        QByteArray picture(total, Qt::Uninitialized);
        qint64 got = 0;
        while (got < total) {
            if (m_process.bytesAvailable() == 0 && !m_process.waitForReadyRead(60000))
                return {};
            got += qMax<qint64>(0, m_process.read(picture.data() + got, total - got));
        }
        if (pictureBytes)
            *pictureBytes = got;
        return line;
    }

    // Processor seconds the reader has used so far.
    double processorSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
        return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }

    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

QByteArray encoded(const QString &path)
{
    return QUrl::toPercentEncoding(path);
}

} // namespace

TEST(PdfReader, RendersUpToItsOwnPixelAndSideBoundsAndRefusesOnePast)
{
    QTemporaryDir dir;
    const QString pdf = writePdf(dir, QStringLiteral("letter.pdf"), {{QPageSize(QPageSize::Letter)}});
    Reader reader(2048LL * 1024 * 1024, 60);
    ASSERT_EQ(reader.ask("open " + encoded(pdf)), "pages 1");
    const struct {
        int w;
        int h;
        bool drawn;
    } cases[] = {
        {4096, 4096, true},      // the pixel bound itself
        {4096, 4097, false},     // one row past it
        {16384, 1024, true},     // the side bound, at the pixel bound
        {16385, 1, false},
        {1, 16385, false},
        {0, 100, false},
    };
    for (const auto &c : cases) {
        const std::string name = std::to_string(c.w) + " x " + std::to_string(c.h);
        qint64 bytes = 0;
        const QByteArray answer =
            reader.ask("render 1 " + QByteArray::number(c.w) + ' ' + QByteArray::number(c.h), &bytes);
        if (c.drawn) {
            EXPECT_EQ(answer, "image " + QByteArray::number(c.w) + ' ' + QByteArray::number(c.h)) << name;
            EXPECT_EQ(bytes, qint64(c.w) * c.h * 4) << name;
        } else {
            EXPECT_EQ(answer, "error the page is too large to show") << name;
        }
    }
    EXPECT_EQ(qint64(4096) * 4096, kMaxPagePixels) << "the table stands at the editor's bound";
}

// Each request gets the limit afresh: requests that each stay well inside it may add up past
// it, and the kept reader goes on answering.
TEST(PdfReader, TheProcessorLimitCountsFromWhatTheReaderAlreadyUsed)
{
    QTemporaryDir dir;
    // A thousand thin curves: a page that costs a fraction of a second to draw.
    QByteArray content = "0 0 0 RG 0.3 w\n";
    for (int i = 0; i < 1000; ++i)
        content += QByteArray::number(i % 600) + " 0 m " + QByteArray::number(600 - i % 600) + " 300 "
                   + QByteArray::number(i % 300) + " 500 " + QByteArray::number((i * 7) % 600) + " 792 c S\n";
    const QString pdf = writeRawPdf(
        dir, QStringLiteral("curves.pdf"),
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>", streamObject("", content)});
    constexpr int limit = 2;
    Reader reader(2048LL * 1024 * 1024, limit);
    ASSERT_EQ(reader.ask("open " + encoded(pdf)), "pages 1");
    double longest = 0;
    int requests = 0;
    for (double used = reader.processorSeconds(); used <= limit + 1 && requests < 400; ++requests) {
        const QByteArray answer = reader.ask("render 1 612 792");
        ASSERT_EQ(answer, "image 612 792") << "request " << requests << " after " << used << " s";
        const double now = reader.processorSeconds();
        longest = std::max(longest, now - used);
        used = now;
    }
    ASSERT_GT(reader.processorSeconds(), limit + 1) << "the requests did not add up past the limit";
    // The limit counts from the seconds already used, rounded up, so each request has its
    // whole limit; these stay well inside it.
    ASSERT_LT(longest, limit - 1) << "a single request came near the limit by itself";
    EXPECT_EQ(reader.ask("size 1"), "size 612 792");
    EXPECT_TRUE(reader.running());
}

namespace {

// The editor, with a reader in place of the real one that takes the open request and then
// says nothing for far longer than the editor's wait.
class SilentReader : public EditorFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.isValid());
        QFile stand(QDir(resources.path()).filePath(QStringLiteral("tolvane-pdf-pages")));
        ASSERT_TRUE(stand.open(QIODevice::WriteOnly));
        // An answer after the silence tells a wait that ran past its limit from one that
        // ended on it; `read -t` waits without a child process or processor time.
        stand.write("#!/bin/bash\nread request\nread -t 20 more\necho error it answered after the silence\n");
        stand.close();
        stand.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        showEditor([this] {
            PdfReaderLimits limits;
            limits.waitMs = waitMs;
            return makeReaderPageSource(limits);
        });
    }

    QTemporaryDir resources;
    TestSupport::ScopedEnv resourcesEnv{"TOLVANE_RESOURCES", resources.path().toUtf8()};
    int waitMs = 300;
};

} // namespace

TEST_F(SilentReader, IsRefusedWithAMessageOnceTheWaitRunsOut)
{
    const QString pdf = writePdf(dir, QStringLiteral("letter.pdf"), {{QPageSize(QPageSize::Letter)}});
    canvas->setImageLocation(pdf);
    EXPECT_EQ(messages.texts(),
              QStringList(QStringLiteral("The file \"letter.pdf\" cannot be read: reading it takes too long.")));
    EXPECT_TRUE(canvas->image.isNull());
    EXPECT_EQ(canvas->documentPageCount(), 0);
}

namespace {

// The editor with the real reader behind a start that takes a moment: a file dropped right
// after another arrives while the first is still being read.
class SlowReader : public EditorFixture
{
protected:
    void SetUp() override { showEditor([] { return makeReaderPageSource(); }); }

    SlowReaderProgram slow;
};

} // namespace

// The page shown and the file a save names stay one file's.
TEST_F(SlowReader, ASecondFileDroppedDuringTheReadLeavesThePageWithItsFile)
{
    const QPageSize letter(QPageSize::Letter);
    const QString first = writePdf(dir, QStringLiteral("first.pdf"), {{letter}, {letter}, {letter}});
    const QString second = writePdf(dir, QStringLiteral("second.pdf"), {{QPageSize(QPageSize::A4)}});
    QSignalSpy dropped(canvas, &SelectCanvas::FileDropped);
    bool duringTheRead = false;
    slow.whenStarted(canvas, [&] {
        duringTheRead = dropped.isEmpty();
        dropFile(canvas, second);
    });
    dropFile(canvas, first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas->reading(); }, 30000));

    EXPECT_TRUE(duringTheRead) << "the second file came after the first was read";
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(canvas->pictureLoc, first);
    EXPECT_EQ(canvas->documentPageCount(), 3) << "the document shown is not the file a save names";
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// A window closed between the drop and its read has nothing to show the file in.
TEST_F(SlowReader, AFileDroppedOnAWindowClosedBeforeItsReadIsNotRead)
{
    const QString pdf = writePdf(dir, QStringLiteral("letter.pdf"), {{QPageSize(QPageSize::Letter)}});
    QSignalSpy dropped(canvas, &SelectCanvas::FileDropped);
    dropFile(canvas, pdf);
    control.close();
    QCoreApplication::sendPostedEvents(canvas, QEvent::MetaCall);
    EXPECT_FALSE(slow.started()) << "the file was read for a closed window";
    EXPECT_FALSE(canvas->reading());
    EXPECT_TRUE(canvas->pictureLoc.isEmpty());
    EXPECT_TRUE(dropped.isEmpty());
}
