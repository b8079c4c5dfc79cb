#include "guide/LayoutTrial.h"
#include "guide/PageBounds.h"
#include "pagetrial/PictureReader.h"
#include "pagetrial/TrialProtocol.h"
#include "platform/Paths.h"

#include "MadePictures.h"
#include "PngBytes.h"
#include "ProcessStatus.h"
#include "ScopedEnv.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

// Longer than any answer here takes on a loaded machine: past it, the program counts as hung.
constexpr int kHungMs = 60000;

const QString kTooLong = QStringLiteral("it takes too long to lay out");

// The processor time a process has used, all its threads, in milliseconds.
qint64 processorMsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

// The kernel shows a process's processor time in clock ticks, its user and system parts each
// rounded down: a reading is short by less than two ticks, a difference of two readings off
// by less than that again.
const qint64 kReadingSlackMs = 4 * 1000 / sysconf(_SC_CLK_TCK) + 10;

// A window large enough for a letter to cost its painting.
const QSize kLargeWindow(2000, 2000);

// `lines` lines of a capital W two thousand pixels high, of no height each: laid out in next
// to no time, each painted over the whole window.
QString paintedOver(int lines)
{
    return QStringLiteral("<p style=\"font-size:2000px; line-height:0%\">%1</p>").arg(QStringLiteral("W<br>").repeated(lines));
}

PageLayout largeLayout()
{
    PageLayout layout;
    layout.viewport = kLargeWindow;
    return layout;
}

// The trial program of the Resources folder, spoken to through its requests as the viewer's
// trial speaks to it.
class TrialProgram
{
public:
    // Its address space limited to `addressSpace` bytes; 0 for no limit.
    explicit TrialProgram(qint64 addressSpace = 2048LL * 1024 * 1024)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(Paths::resource(QLatin1String(TrialProtocol::kProgram)),
                        {QString::number(addressSpace), QStringLiteral("5")});
    }
    ~TrialProgram()
    {
        m_process.kill();
        (void)m_process.waitForFinished(kHungMs);
    }

    // The next line it answers; empty when it ends or hangs first.
    QByteArray answer()
    {
        (void)QTest::qWaitFor(
            [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, kHungMs);
        return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray();
    }

    void send(const QByteArray &request, std::initializer_list<QByteArray> parts)
    {
        QByteArray line = request;
        for (const QByteArray &part : parts)
            line += ' ' + QByteArray::number(part.size());
        m_process.write(line + '\n');
        for (const QByteArray &part : parts)
            m_process.write(part);
    }

    qint64 processorMs() const { return processorMsOf(m_process.processId()); }

    // The most memory it has held at once, in bytes; -1 when it cannot be read.
    qint64 peakMemory() const { return TestSupport::statusBytes(m_process.processId(), "VmHWM"); }

private:
    QProcess m_process;
};

// The figure a page's "shown" gives is the processor time the program spent on that page:
// not its start, nor the pages before it, and its painting with the rest.
TEST(PageTrialProgram, APageReportsTheProcessorTimeItTookItself)
{
    TrialProgram program;
    ASSERT_EQ(program.answer(), "ready");
    const struct {
        const char *name;
        QString page;
        QSize window;
    } pages[] = {
        {"a tiny page first", "<p>Print a test label.</p>", QSize(744, 545)},
        {"a page slow to paint", paintedOver(30), kLargeWindow},
        {"a tiny page after it", "<p>Print a test label.</p>", QSize(744, 545)},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.name);
        const qint64 before = program.processorMs();
        const QByteArray request = QStringLiteral("page %1 %2 4 4").arg(p.window.width()).arg(p.window.height()).toUtf8();
        program.send(request, {QFont().toString().toUtf8(), {}, "http://localhost/help/page.html", p.page.toUtf8()});
        program.send("lay", {{}});
        ASSERT_EQ(program.answer(), "set");
        ASSERT_EQ(program.answer(), "laid");
        const QList<QByteArray> shown = program.answer().split(' ');
        const qint64 used = program.processorMs() - before;
        ASSERT_EQ(shown.size(), 2);
        ASSERT_EQ(shown.at(0), "shown");
        bool number = false;
        const qint64 reported = shown.at(1).toLongLong(&number);
        ASSERT_TRUE(number);
        EXPECT_NEAR(reported, used, kReadingSlackMs) << "the program took " << used << " ms";
    }
}

// The real program's measurement against the trial's budget: the page's painting counts.
TEST(PageTrialProgram, APageQuickToLayOutButSlowToPaintIsRefused)
{
    const struct {
        const char *name;
        QString page;
        bool passes;
    } cases[] = {
        {"one line", paintedOver(1), true},
        {"a thousand lines", paintedOver(1000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only processor time refuses it: the clock would allow a minute.
        LayoutTrial trial({.processorMs = 1000, .wallMs = kHungMs});
        QSignalSpy laidOut(&trial, &LayoutTrial::laidOut);
        QSignalSpy passed(&trial, &LayoutTrial::passed);
        QSignalSpy refused(&trial, &LayoutTrial::refused);
        trial.begin(largeLayout(), QUrl("http://localhost/help/page.html"), c.page);
        trial.finish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !passed.isEmpty() || !refused.isEmpty(); }, kHungMs));
        EXPECT_EQ(laidOut.count(), 1) << "laid out within the budget";
        EXPECT_EQ(passed.count(), c.passes ? 1 : 0);
        if (!c.passes) {
            ASSERT_EQ(refused.count(), 1);
            EXPECT_EQ(refused.at(0).at(0).toString().toStdString(), kTooLong.toStdString());
        }
    }
}

// A stand-in that reads the page and then works on and on. At one and a half seconds of its
// processor time it answers out of turn, which ends the trial for another reason: the trial
// must have refused the page for its time before that.
const QByteArray kBusyTrial = R"(#!/bin/bash
echo ready
read -r request
echo set
ticks=$(getconf CLK_TCK)
while :; do
  for ((i = 0; i < 10000; ++i)); do :; done
  read -ra stat < /proc/$$/stat
  if (( (stat[13] + stat[14]) * 2 >= ticks * 3 )); then
    echo out of turn
    exec sleep 600
  fi
done
)";

// The page's picture is still on its way and the clock would allow a minute: the trial's
// count of the program's processor time alone must end it.
TEST(PageTrialProgram, ATrialBusyWhileAPictureIsOnItsWayIsRefusedForItsProcessorTime)
{
    QTemporaryDir resources;
    const TestSupport::ScopedEnv resourcesEnv("TOLVANE_RESOURCES", resources.path().toUtf8());
    TestSupport::writeFile(resources.filePath(QLatin1String(TrialProtocol::kProgram)), kBusyTrial, 0700);
    LayoutTrial trial({.processorMs = 1000, .wallMs = kHungMs});
    QSignalSpy pageRead(&trial, &LayoutTrial::pageRead);
    QSignalSpy refused(&trial, &LayoutTrial::refused);
    trial.begin(PageLayout{.viewport = QSize(744, 545)}, QUrl("http://localhost/help/page.html"), "<p>Steps</p><img src=\"slow.png\">");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageRead.isEmpty() || !refused.isEmpty(); }, kHungMs));
    ASSERT_EQ(pageRead.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, kHungMs));
    EXPECT_EQ(refused.at(0).at(0).toString().toStdString(), kTooLong.toStdString());
}

// Each line of the picture at the viewer's length, as a QImage of its size and format made anew
// holds it, however long the lines of the picture decoded are.
TEST(PageTrialProgram, APicturesRowsGoAtTheLengthOfTheViewersLines)
{
    const QImage::Format formats[] = {QImage::Format_Mono,       QImage::Format_MonoLSB, QImage::Format_Indexed8,
                                      QImage::Format_Grayscale8, QImage::Format_RGB32,   QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied};
    const struct {
        const char *name;
        qsizetype past;   // bytes held after each line's pixels; -1 for as many as a QImage's own
    } held[] = {{"lines as a QImage makes them", -1}, {"lines packed to the byte", 0}, {"a part of a wider picture", 61}};
    for (const QImage::Format format : formats) {
        // Seven pixels: a line of neither format ends on 32 bits but the 32-bit ones'.
        QImage made(7, 3, format);
        if (const int colours = PictureReader::colorsSent(format); colours > 0) {
            QList<QRgb> table;
            for (int i = 0; i < colours; ++i)
                table << qRgb(i * 37 % 256, 255 - i, i * 91 % 256);
            made.setColorTable(table);
            for (int y = 0; y < made.height(); ++y)
                for (int x = 0; x < made.width(); ++x)
                    made.setPixel(x, y, (x * 3 + y * 5) % colours);
        } else {
            for (int y = 0; y < made.height(); ++y)
                for (int x = 0; x < made.width(); ++x)
                    made.setPixelColor(x, y, QColor(x * 36, y * 80, (x + y) * 25));
        }
        for (const auto &h : held) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << ", " << h.name);
            const qsizetype pixels = (qsizetype(made.width()) * made.depth() + 7) / 8;
            const qsizetype line = h.past < 0 ? made.bytesPerLine() : pixels + h.past;
            // What lies past a line's pixels is not the picture's.
            std::vector<uchar> memory(size_t(line * made.height()), 0xA5);
            for (int y = 0; y < made.height(); ++y)
                std::memcpy(memory.data() + y * line, made.constScanLine(y), size_t(pixels));
            QImage decoded(memory.data(), made.width(), made.height(), line, format);
            decoded.setColorTable(made.colorTable());
            ASSERT_EQ(decoded.bytesPerLine(), line);

            QByteArray sent;
            PictureReader::writeRows(decoded, [&sent](const void *bytes, qsizetype count) {
                sent.append(static_cast<const char *>(bytes), count);
            });
            QImage received(made.size(), format);
            ASSERT_EQ(sent.size(), received.sizeInBytes());
            std::memcpy(received.bits(), sent.constData(), size_t(sent.size()));
            received.setColorTable(made.colorTable());
            EXPECT_TRUE(received == made);
        }
    }
}

// A palette picture, its colour table as long as its colours (Qt reads a palette PNG of fewer
// than 256 colours so).
QImage paletted(int colours)
{
    QImage picture(24, 16, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb(40 * i, 255 - 60 * i, 90 + i);
    picture.setColorTable(table);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x / 6 + y) % colours);
    return picture;
}

// A picture of 16 bits a channel, half of it half transparent.
QImage deep(QImage::Format format)
{
    QImage picture(24, 16, format);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor::fromRgba64(x * 2700, y * 4000, (x + y) * 1500, x < 12 ? 65535 : 30000));
    return picture;
}

// The real program through the viewer's trial: a page's pictures in the formats Qt reads them
// in, each shown with its own pixels, and those past a bound (its own, or the page's pixels
// with each picture counted once per use) left out.
TEST(PageTrialProgram, APagesPicturesComeWithTheirOwnPixelsWithinTheirBoundsOnly)
{
    struct Picture {
        QByteArray bytes;
        int uses;
        bool shown;
    };
    const QByteArray large = pngBytes(2048, 2048);
    const QByteArray small = pngBytes(40, 20);
    const struct {
        const char *name;
        QList<Picture> pictures;
        QImage::Format readAs;   // of the first picture, by Qt's own reader
    } pages[] = {
        {"a palette of 4 colours", {{encoded(paletted(4), "PNG"), 1, true}}, QImage::Format_Indexed8},
        {"16 bits a channel", {{encoded(deep(QImage::Format_RGBA64), "PNG"), 1, true}}, QImage::Format_RGBA64},
        {"16-bit grey", {{encoded(deep(QImage::Format_Grayscale16), "PNG"), 1, true}}, QImage::Format_Grayscale16},
        {"a JPEG of 32 scans", {{progressiveJpeg(PageBounds::kMaxJpegScans), 1, true}}, QImage::Format_RGB32},
        {"a JPEG of 33 scans", {{progressiveJpeg(PageBounds::kMaxJpegScans + 1), 1, false}}, QImage::Format_RGB32},
        {"a side past the bound", {{pngBytes(PageBounds::kMaxPictureSide + 1, 1), 1, false}}, QImage::Format_Mono},
        {"a picture used 4 times up to the page's pixels", {{large, 4, true}, {small, 1, false}}, QImage::Format_Mono},
        {"one used 5 times past them", {{large, 5, false}, {small, 1, true}}, QImage::Format_Mono},
    };
    LayoutTrial trial({.processorMs = kHungMs, .wallMs = kHungMs});
    QList<std::pair<QUrl, QImage>> decoded;
    QObject::connect(&trial, &LayoutTrial::pictureDecoded, [&decoded](const QUrl &address, const QImage &picture) {
        decoded.append({address, picture});
    });
    QSignalSpy refused(&trial, &LayoutTrial::refused);
    for (const auto &p : pages) {
        SCOPED_TRACE(p.name);
        const QImage first = QImage::fromData(p.pictures.first().bytes);
        ASSERT_EQ(first.format(), p.readAs);
        decoded.clear();
        trial.begin(PageLayout{.viewport = QSize(744, 545)}, QUrl("http://localhost/help/page.html"), "<p>pictures</p>");
        for (int i = 0; i < p.pictures.size(); ++i)
            trial.addPicture(QUrl(QString("http://localhost/help/%1.png").arg(i)), p.pictures.at(i).bytes,
                             p.pictures.at(i).uses, PageBounds::pictureBounds());
        ASSERT_TRUE(QTest::qWaitFor([&] { return decoded.size() == p.pictures.size() || !refused.isEmpty(); }, kHungMs));
        ASSERT_TRUE(refused.isEmpty()) << refused.at(0).at(0).toString().toStdString();
        for (int i = 0; i < p.pictures.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(decoded.at(i).first, QUrl(QString("http://localhost/help/%1.png").arg(i)));
            const QImage &shown = decoded.at(i).second;
            ASSERT_EQ(!shown.isNull(), p.pictures.at(i).shown);
            if (!shown.isNull())
                EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                            == QImage::fromData(p.pictures.at(i).bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
}

// A picture whose header puts it past its bounds costs the program its header only.
TEST(PageTrialProgram, APicturePastItsBoundsIsLeftOutWithoutBeingDecoded)
{
    // No address space limit: decoding it would not fail.
    TrialProgram program(0);
    ASSERT_EQ(program.answer(), "ready");
    program.send("page 744 545 4 4", {QFont().toString().toUtf8(), {}, "http://localhost/help/page.html", "<p>large</p>"});
    ASSERT_EQ(program.answer(), "set");
    // Within what Qt's reader decodes (it takes four bytes a pixel for its allocation limit).
    QImage grey(5600, 5600, QImage::Format_Grayscale8);
    grey.fill(0x80);
    const QByteArray bytes = encoded(grey, "PNG");
    const qint64 decodedBytes = grey.sizeInBytes();
    grey = QImage();
    const qint64 before = program.peakMemory();
    ASSERT_GT(before, 0);
    const PictureReader::Bounds bounds = PageBounds::pictureBounds();
    program.send(QStringLiteral("picture 1 %1 %2 %3 %4")
                     .arg(bounds.side)
                     .arg(bounds.pixels)
                     .arg(bounds.pagePixels)
                     .arg(bounds.jpegScans)
                     .toUtf8(),
                 {"http://localhost/help/large.png", bytes});
    ASSERT_EQ(program.answer(), "undecodable");
    EXPECT_LT(program.peakMemory() - before, decodedBytes / 4);
}

// A stand-in that reads the page, answers its picture with the file `answer` beside it, and
// ends: an answer taken is followed by the news of its end, not by a verdict on it.
const QByteArray kOneAnswer = R"(#!/bin/bash
echo ready
while read -r verb a b c d e f g h; do
  case $verb in
    page) head -c $((e + f + g + h)) >/dev/null; echo set ;;
    picture) head -c $((f + g)) >/dev/null; cat "$(dirname "$0")/answer"; exit 0 ;;
  esac
done
)";

// The answer "decoded", its colour table and rows: `colours` and `rows` bytes of them.
QByteArray decodedAnswer(const QByteArray &size, int format, int colours, qsizetype rows)
{
    return "decoded " + size + ' ' + QByteArray::number(format) + ' ' + QByteArray::number(colours) + '\n'
           + QByteArray(std::max(colours, 0) * qsizetype(sizeof(QRgb)) + rows, '\x7f');
}

// The viewer's side takes a picture only as the program is asked to send it: within its
// bounds, in a format it takes with the colours that format indexes, and whole.
TEST(PageTrialProgram, AnAnswerThatIsNoPictureWithinItsBoundsIsNotTaken)
{
    QTemporaryDir resources;
    const TestSupport::ScopedEnv resourcesEnv("TOLVANE_RESOURCES", resources.path().toUtf8());
    TestSupport::writeFile(resources.filePath(QLatin1String(TrialProtocol::kProgram)), kOneAnswer, 0700);
    const QString program = "the program that lays pages out, " + resources.filePath(QLatin1String(TrialProtocol::kProgram));
    const QString outOfTurn = program + ", answered out of turn";
    const QString ended = program + ", ended unexpectedly";
    const int grey = QImage::Format_Grayscale8;
    const int indexed = QImage::Format_Indexed8;
    const struct {
        const char *name;
        QByteArray answer;
        QString why;
        bool taken;
    } cases[] = {
        // Two lines of two pixels, each held in four bytes: "10 20 . . 30 40 . .".
        {"a picture as asked", QByteArray("decoded 2 2 24 0\n\x10\x20\0\0\x30\x40\0\0", 25), ended, true},
        {"a side past the bound", decodedAnswer("4097 1", grey, 0, 4100), outOfTurn, false},
        {"pixels past the bound", decodedAnswer("4096 1025", grey, 0, 4096 * 1025), outOfTurn, false},
        {"an indexed picture of 4 colours", decodedAnswer("2 2", indexed, 4, 8), outOfTurn, false},
        {"an indexed picture of 257 colours", decodedAnswer("2 2", indexed, 257, 8), outOfTurn, false},
        {"colours for a picture without a table", decodedAnswer("2 2", grey, 1, 8), outOfTurn, false},
        {"a format the viewer does not know", decodedAnswer("2 2", 99, 0, 16), outOfTurn, false},
        {"nor its colours", decodedAnswer("2 2", 99, -1, 16), outOfTurn, false},
        {"a format not sent as decoded", decodedAnswer("2 2", QImage::Format_RGBA64, 0, 32), outOfTurn, false},
        {"too few bytes", decodedAnswer("2 2", grey, 0, 7), ended, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::writeFile(resources.filePath("answer"), c.answer);
        LayoutTrial trial({.processorMs = kHungMs, .wallMs = kHungMs});
        QList<QImage> pictures;
        QObject::connect(&trial, &LayoutTrial::pictureDecoded, [&pictures](const QUrl &, const QImage &picture) {
            if (!picture.isNull())
                pictures.append(picture);
        });
        QSignalSpy refused(&trial, &LayoutTrial::refused);
        trial.begin(PageLayout{.viewport = QSize(744, 545)}, QUrl("http://localhost/help/page.html"), "<p>a picture</p>");
        trial.addPicture(QUrl("http://localhost/help/step.png"), pngBytes(2, 2), 1, PageBounds::pictureBounds());
        trial.finish();
        ASSERT_TRUE(refused.wait(kHungMs));
        EXPECT_EQ(refused.at(0).at(0).toString().toStdString(), c.why.toStdString());
        ASSERT_EQ(pictures.size(), c.taken ? 1 : 0);
        if (c.taken) {
            QImage expected(2, 2, QImage::Format_Grayscale8);
            expected.scanLine(0)[0] = 0x10;
            expected.scanLine(0)[1] = 0x20;
            expected.scanLine(1)[0] = 0x30;
            expected.scanLine(1)[1] = 0x40;
            EXPECT_TRUE(pictures.first() == expected);
        }
    }
}

} // namespace
