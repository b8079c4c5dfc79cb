// PDFs from outside that would freeze or exhaust the utility: each is shown scaled down or
// refused with a message, the window handles events while it is read, and the utility's own
// memory stays within the page picture's bound.
#include "extraction/EditorGeometry.h"
#include "extraction/PdfPageSource.h"
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"

#include "Artifacts.h"
#include "EditorFixture.h"
#include "ExtractionFixtures.h"
#include "ProcessStatus.h"
#include "TestSupport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ExtractionFixtures;

namespace {

// A processor-time limit small enough that a test waits seconds, not minutes, for a reader
// that runs over; the clock's limit is left wide for a loaded machine.
const PdfReaderLimits kTestLimits{1024LL * 1024 * 1024, 5, 120000};

// The pid of this process's reader child; 0 when none runs.
qint64 readerPid()
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (text.contains("(tolvane-pdf-pag") && fields.value(1).toLongLong() == getpid())
            return pid;
    }
    return 0;
}

// One line of /proc/<pid>/limits, its soft and hard values.
QStringList limitOf(qint64 pid, const QString &name)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : limits.readAll().split('\n'))
        if (line.startsWith(name.toLatin1()))
            return QString::fromLatin1(line.mid(name.size())).simplified().split(u' ').mid(0, 2);
    return {};
}

QByteArray onePage(const QByteArray &mediaBox, const QByteArray &contents = "4 0 R")
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Contents " + contents + " >>";
}

class HostilePdf : public EditorFixture
{
protected:
    void SetUp() override { showEditor([] { return makeReaderPageSource(kTestLimits); }); }

    // Loads the file as the window does; true when an event queued before the load was
    // handled before the load returned.
    bool loadHandlingEvents(const QString &file)
    {
        bool handled = false;
        QTimer::singleShot(0, &control, [&handled] { handled = true; });
        canvas->setImageLocation(file);
        return handled;
    }

};

} // namespace

TEST_F(HostilePdf, EachIsShownScaledOrRefusedWhileTheWindowKeepsWorking)
{
    const QByteArray catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const QByteArray box = streamObject("", "0 0 0 rg 1000 1000 4000 4000 re f");
    struct Case {
        const char *name;
        QList<QByteArray> objects;
        QSize points;   // the page's size when it is shown; empty: refused
        bool mayBeRefused;
    };
    const Case cases[] = {
        {"page-tree cycle",
         {catalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"},
         QSize(), true},
        {"14400 pt page",
         {catalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", onePage("0 0 14400 14400"), box},
         QSize(14400, 14400), false},
        {"1 GB-inflating stream",
         {catalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", onePage("0 0 612 792"),
          streamObject("/Filter /FlateDecode", deflatedZeros(1LL << 30))},
         QSize(612, 792), true},
    };
    const qint64 rasterBytes = EditorGeometry::boundedPixels(QSize(14400, 14400), kMaxPagePixels, kMaxPageSide)
                                   .width() * qint64(4) * 4096;
    for (const Case &c : cases) {
        const QString file = writeRawPdf(dir, QStringLiteral("%1.pdf").arg(c.name), c.objects);
        ASSERT_FALSE(file.isEmpty()) << c.name;
        const qsizetype messagesBefore = messages.texts().size();
        TestSupport::resetPeakMemory();
        const qint64 before = TestSupport::statusBytes(getpid(), "VmHWM");
        EXPECT_TRUE(loadHandlingEvents(file)) << c.name << ": events wait until the document is read";
        const qint64 grown = TestSupport::statusBytes(getpid(), "VmHWM") - before;
        // One page picture at the bound, and room for the sanitizers' bookkeeping.
        EXPECT_LT(grown, 2 * rasterBytes + (64 << 20)) << c.name << ": grew " << grown / (1 << 20) << " MiB";
        const QStringList said = messages.texts().mid(messagesBefore);
        if (canvas->pictureLoc == file) {
            EXPECT_FALSE(c.points.isEmpty()) << c.name << " was shown";
            EXPECT_TRUE(said.isEmpty()) << c.name << ": " << said.join(" | ").toStdString();
            EXPECT_EQ(canvas->pageSize(), c.points) << c.name;
            EXPECT_LE(qint64(canvas->image2.width()) * canvas->image2.height(), kMaxPagePixels) << c.name;
            EXPECT_LE(qint64(canvas->image.width()) * canvas->image.height(), kMaxPagePixels) << c.name;
        } else {
            ASSERT_EQ(said.size(), 1) << c.name << ": refused without a word";
            EXPECT_TRUE(said.first().startsWith(QStringLiteral("The file \"%1.pdf\" cannot be read: ").arg(c.name)))
                << said.first().toStdString();
            if (!c.mayBeRefused)
                ADD_FAILURE() << c.name << " was refused: " << said.first().toStdString();
        }
    }
    TestSupport::saveGrab(&control, QStringLiteral("extraction-hostile-pdfs"));
}

TEST_F(HostilePdf, AHugePageIsRenderedAtTheBoundAndMeasuredInPoints)
{
    const QString file = writeRawPdf(
        dir, QStringLiteral("huge.pdf"),
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         onePage("0 0 14400 7200"), streamObject("", "0 0 0 rg 0 3600 7200 3600 re f")});
    canvas->setImageLocation(file);
    ASSERT_EQ(canvas->pictureLoc, file) << messages.texts().join(" | ").toStdString();
    const QSize raster = EditorGeometry::boundedPixels(QSize(14400, 7200), kMaxPagePixels, kMaxPageSide);
    EXPECT_EQ(canvas->image2.size(), raster);
    EXPECT_EQ(raster, QSize(5792, 2896));
    EXPECT_EQ(canvas->pageSize(), QSize(14400, 7200));
    // The black top-left quarter (PDF space grows upwards) lies where the points say.
    EXPECT_LT(qGray(canvas->image2.pixel(raster.width() / 4, raster.height() / 4)), 80);
    EXPECT_GT(qGray(canvas->image2.pixel(raster.width() * 3 / 4, raster.height() / 4)), 200);
    // Turned and halved, it is measured in points; a label point maps onto the raster.
    canvas->setRotation(90);
    canvas->setScale(50);
    EXPECT_EQ(canvas->shownSize(), QSize(3600, 7200));
    const QRectF area = canvas->imageArea(QRect(0, 0, 3600, 7200));
    EXPECT_NEAR(area.width(), canvas->image.width(), 1);
    EXPECT_NEAR(area.height(), canvas->image.height(), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(HostilePdf, TheReaderRunsUnderItsMemoryAndTimeLimits)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("letter.pdf"), {{QPageSize(QPageSize::Letter)}}));
    ASSERT_FALSE(canvas->image.isNull());
    const qint64 pid = readerPid();
    ASSERT_NE(pid, 0) << "the document stays open in its reader";
    const QString space = QString::number(kTestLimits.addressSpace);
    EXPECT_EQ(limitOf(pid, QStringLiteral("Max address space")), QStringList({space, space}));
    const QStringList cpu = limitOf(pid, QStringLiteral("Max cpu time"));
    ASSERT_EQ(cpu.size(), 2);
    EXPECT_NE(cpu.at(0), QStringLiteral("unlimited"));
    EXPECT_LE(cpu.at(0).toInt(), kTestLimits.processorSeconds + 1);
}

// The editor may let its page source go while the source waits on the reader.
TEST_F(HostilePdf, ASourceDestroyedWhileItWaitsReturnsWithoutTouchingItself)
{
    const QString letter = writePdf(dir, QStringLiteral("letter.pdf"), {{QPageSize(QPageSize::Letter)}});
    std::unique_ptr<PdfPageSource> source = makeReaderPageSource(kTestLimits);
    ASSERT_TRUE(source->open(letter)) << source->failure().toStdString();
    const struct {
        const char *name;
        std::function<bool(PdfPageSource *)> ask;
    } cases[] = {
        {"open", [&](PdfPageSource *s) { return s->open(letter); }},
        {"size", [](PdfPageSource *s) { return s->pagePointSize(1).isEmpty(); }},
        {"render", [](PdfPageSource *s) { return s->render(1, QSize(612, 792)).isNull(); }},
    };
    for (const auto &c : cases) {
        if (!source) {
            source = makeReaderPageSource(kTestLimits);
            ASSERT_TRUE(source->open(letter)) << c.name;
        }
        PdfPageSource *waiting = source.get();
        QTimer::singleShot(0, [&source] { source.reset(); });
        // Under the address sanitizer a write into the gone source fails the test here.
        c.ask(waiting);
        EXPECT_EQ(source, nullptr) << c.name << ": the source was not destroyed while it waited";
    }
}

TEST_F(HostilePdf, ThePagePopupListsAtMostItsBound)
{
    // Every page shows the one content stream, object 3.
    const int count = SelectCanvas::kMaxPopupPages + 500;
    QByteArray kids;
    for (int i = 0; i < count; ++i)
        kids += QByteArray::number(i + 4) + " 0 R ";
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>",
                              streamObject("", "0 0 0 rg 100 100 50 50 re f")};
    for (int i = 0; i < count; ++i)
        objects.append(onePage("0 0 612 792", "3 0 R"));
    canvas->setImageLocation(writeRawPdf(dir, QStringLiteral("many.pdf"), objects));
    ASSERT_FALSE(canvas->image.isNull()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(canvas->documentPageCount(), count);
    EXPECT_EQ(pages.count(), SelectCanvas::kMaxPopupPages);
    EXPECT_EQ(messages.texts(),
              QStringList(QStringLiteral("\"many.pdf\" has %1 pages: only the first %2 can be chosen.")
                              .arg(count)
                              .arg(SelectCanvas::kMaxPopupPages)));
    canvas->setPDFPage(SelectCanvas::kMaxPopupPages + 1);
    EXPECT_EQ(canvas->PDFPage(), 1) << "a page the popup does not list is not shown";
    canvas->setPDFPage(SelectCanvas::kMaxPopupPages);
    EXPECT_EQ(canvas->PDFPage(), SelectCanvas::kMaxPopupPages);
}
