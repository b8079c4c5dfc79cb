/*
 * Tests the help viewer: how PageBounds cuts pages down before Qt lays them out, which pictures
 * are fetched, decoded and shown within the page's picture and pixel bounds, how load failures are
 * reported, and the separate trial program that lays a page out before the window gets it. The
 * Viewer fixture shows a viewer whose CancelLoad lets every load go ahead, and show() loads a page
 * and paints it. Liveness measures how long the event loop goes without running a timer.
 * StandInTrial points TOLVANE_RESOURCES at a temporary directory, so its tests can write shell
 * scripts that answer in place of the trial program.
 */
#include "guide/HTMLViewer.h"
#include "guide/PageBounds.h"

#include "Artifacts.h"
#include "DocumentShape.h"
#include "PngBytes.h"
#include "LoopbackHttpServer.h"
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "ThreadTime.h"
#include "platform/ShellQuote.h"
#include "widgets/WindowLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QImageWriter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

using TestSupport::LoopbackHttpServer;

namespace {

// How many tables lie within each other at the deepest point of the document.
int tableDepth(const QTextFrame *frame)
{
    // Recursion example: a table inside a cell of another table gives root 0, outer 1, inner 2, so
    // the depth is 2.
    int deepest = 0;
    for (const QTextFrame *child : frame->childFrames())
        deepest = std::max(deepest, tableDepth(child));
    return deepest + (qobject_cast<const QTextTable *>(frame) ? 1 : 0);
}

// A viewer that loads every page, as the guide's shows the help pages.
struct Viewer : ::testing::Test {
    LoopbackHttpServer server;
    HTMLViewer viewer;

    void SetUp() override
    {
        // Returning false for every address lets each load go ahead.
        viewer.CancelLoad = [](const QUrl &) { return false; };
        // The size matches the guide's help viewer, so pages are laid out at the width they get
        // there.
        viewer.resize(744, 545);
        viewer.show();
    }
    // Loads a page and lays it out by painting it.
    void show(const QString &path)
    {
        QSignalSpy loaded(&viewer, &HTMLViewer::pageLoaded);
        viewer.LoadURL(server.base() + path);
        ASSERT_TRUE(loaded.wait(10000)) << path.toStdString();
        (void)viewer.grab();
    }
    // The picture the document shows at the address; null when it shows none.
    QImage pictureAt(const QUrl &address)
    {
        const QImage image = viewer.document()->resource(QTextDocument::ImageResource, address).value<QImage>();
        // A picture left out is stood in for by the shared notShown() image; comparing cache keys
        // finds it, so left-out pictures read as null.
        return image.cacheKey() == HTMLViewer::notShown().cacheKey() ? QImage() : image;
    }
    QImage picture(const QString &path) { return pictureAt(QUrl(server.base() + path)); }
};

TEST_F(Viewer, HostilePagesShowCutToTheBoundsWithANote)
{
    const struct {
        const char *name;
        QByteArray page;
        std::function<void(HTMLViewer &)> check;
    } cases[] = {
        {"tables nested 25 deep", QByteArray("<table><tr><td>").repeated(25) + "deep" + QByteArray("</td></tr></table>").repeated(25),
         [](HTMLViewer &v) {
             EXPECT_EQ(tableDepth(v.document()->rootFrame()), PageBounds::kMaxTableDepth);
             EXPECT_TRUE(v.toPlainText().contains("deep"));
         }},
        {"tables nested 3000 deep", QByteArray("<table><tr><td>").repeated(3000) + "deep",
         [](HTMLViewer &v) { EXPECT_EQ(tableDepth(v.document()->rootFrame()), PageBounds::kMaxTableDepth); }},
        {"a word of 256 KiB", "<p>" + QByteArray(256 * 1024, 'q') + "</p>",
         [](HTMLViewer &v) {
             EXPECT_EQ(v.toPlainText().count(u'q'), PageBounds::kMaxText);
             EXPECT_GE(v.toPlainText().count(QChar(0x200B)), PageBounds::kMaxText / PageBounds::kMaxWord - 1);
         }},
        {"a reply of 1 MiB", QByteArray("<p>change</p>").repeated(1024 * 1024 / 13),
         [](HTMLViewer &v) {
             EXPECT_LE(v.document()->blockCount(), PageBounds::kMaxElements / 2 + 1);
             EXPECT_LE(v.document()->characterCount(), PageBounds::kMaxText + 200);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own address, e.g. "/tables-nested-25-deep.html", so no earlier page
        // is served again.
        const QString path = "/" + QString(c.name).replace(' ', '-') + ".html";
        server.route(path, LoopbackHttpServer::page(c.page));
        show(path);
        EXPECT_TRUE(viewer.toPlainText().endsWith(PageBounds::kCutNote));
        c.check(viewer);
    }
    TestSupport::saveGrab(&viewer, "htmlviewer-cut-page");
}

// A hostile page kept in the fuzz corpus.
QByteArray attackPage(const char *name)
{
    QFile file(QStringLiteral(TOLVANE_FUZZ_CORPUS_DIR "/html-page/attack-%1.html").arg(QLatin1String(name)));
    // An empty array when the file cannot be read, which the caller's ASSERT turns into a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pages whose styles, style sheets, sizes, items, cells and words cost Qt's layout minutes:
// Qt is given none of what sets a size, font or margin, and what it builds of the rest stays
// within the counts it lays out in a moment.
TEST_F(Viewer, HostilePagesReachQtAsTheSubsetItLaysOutQuickly)
{
    const char *pages[] = {"wide-tables", "tall-pictures", "margins", "rule-margins", "bottom-margins", "font-size",
                           "font-sizes-2000", "font-sizes-4000", "font-sizes-9990", "font-sizes-no-font",
                           "font-families", "style-sheet-all", "style-sheet-title", "style-sheet-descendants",
                           "list-items", "tables-deep", "table-columns", "ampersand-words", "cell-backgrounds"};
    // Finds anything that could set a size, font, margin or background: style elements, linked
    // sheets and the sizing attributes.
    static const QRegularExpression sized(QStringLiteral("<style|<link|\\b(style|width|height|background|bgcolor|size|face)\\s*="),
                                          QRegularExpression::CaseInsensitiveOption);
    viewer.resize(600, 400);
    for (const char *name : pages) {
        SCOPED_TRACE(name);
        const QByteArray page = attackPage(name);
        ASSERT_FALSE(page.isEmpty());
        // Checks bound()'s own output first, then what Qt built of the whole page after loading
        // it.
        const QString given = PageBounds::bound(QString::fromUtf8(page)).html;
        EXPECT_FALSE(given.contains(sized)) << given.left(200).toStdString();

        const QString path = QStringLiteral("/help/%1.html").arg(QLatin1String(name));
        server.route(path, LoopbackHttpServer::page(page));
        show(path);
        const DocumentShape built = shapeOf(*viewer.document());
        // Each element may make a block, opening or closing, and each cell one more, with two to
        // spare.
        EXPECT_LE(built.blocks, PageBounds::kMaxElements / 2 + PageBounds::kMaxCells + 2);
        EXPECT_LE(built.cells, PageBounds::kMaxCells);
        EXPECT_LE(built.widestTable, PageBounds::kMaxColumns);
        EXPECT_LE(built.longestList, PageBounds::kMaxListItems);
        EXPECT_EQ(built.fontSet, QString());
        // Bold, italic and underline, each with a heading's size or none, and the pictures.
        EXPECT_LE(built.characterFormats, 2 * 2 * 2 * 7 + PageBounds::kMaxPictures);
        // All of it can be scrolled to.
        const qreal height = viewer.document()->size().height();
        EXPECT_TRUE(height > 0 && std::isfinite(height)) << height;
        // The +1 allows for rounding the document's fractional height to an int.
        EXPECT_GE(viewer.verticalScrollBar()->maximum() + viewer.viewport()->height() + 1, int(height));
    }
}

TEST_F(Viewer, PicturesPastTheirBoundsAreNotDecodedAndThePageIsLaidOutOnceForThemAll)
{
    // Two small pictures, one by an absolute path on the same host, and eight 5600 x 5600 ones of
    // 31,360,000 pixels each.
    QByteArray page = "<p>pictures</p><img src=\"small.png\"><img src=\"/help/other.png\">";
    const QByteArray big = pngBytes(5600, 5600);
    for (int i = 0; i < 8; ++i) {
        page += "<img src=\"big" + QByteArray::number(i) + ".png\">";
        server.route(QString("/help/big%1.png").arg(i), LoopbackHttpServer::page(big, "image/png"));
    }
    server.route("/help/small.png", LoopbackHttpServer::page(pngBytes(40, 20), "image/png"));
    server.route("/help/other.png", LoopbackHttpServer::page(pngBytes(30, 30), "image/png"));
    server.route("/help/pictures.html", LoopbackHttpServer::page(page));
    // Counts textChanged signals from before the load, so every time the page is set is counted.
    QSignalSpy set(&viewer, &QTextEdit::textChanged);
    show("/help/pictures.html");
    // No second setting comes within 200 ms: the page is set once, with its pictures, not again as
    // each arrives.
    EXPECT_FALSE(set.wait(200)) << "one layout for all the pictures";
    EXPECT_EQ(set.count(), 1);

    for (int i = 0; i < 8; ++i) {
        // Each big picture is fetched once but left out, and the page ends with the cut note
        // saying so.
        EXPECT_EQ(server.requests(QString("/help/big%1.png").arg(i)), 1);
        EXPECT_TRUE(picture(QString("/help/big%1.png").arg(i)).isNull()) << i;
    }
    EXPECT_EQ(picture("/help/small.png").size(), QSize(40, 20));
    EXPECT_EQ(picture("/help/other.png").size(), QSize(30, 30));
    EXPECT_TRUE(viewer.toPlainText().endsWith(PageBounds::kCutNote));
    TestSupport::saveGrab(&viewer, "htmlviewer-pictures");
}

// A drawing of many paths: small to send, long to draw.
QByteArray svgBytes(int paths)
{
    // Each path is a long curve across a 2048 x 2048 drawing, so many paths cost much drawing for
    // few bytes.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2048\" height=\"2048\">";
    for (int i = 0; i < paths; ++i)
        svg += "<path d=\"M" + QByteArray::number(i % 2048) + " 0 C 2048 " + QByteArray::number(i % 977)
               + " 0 2048 2048 " + QByteArray::number((i * 7) % 2048) + "\" stroke=\"#000\" fill=\"none\"/>";
    return svg + "</svg>";
}

TEST_F(Viewer, OnlyRasterPicturesFromThePagesHostAreDecoded)
{
    const QByteArray drawing = svgBytes(2000);
    // The same drawing carried in the page itself, as a base64 data address.
    const QByteArray inPage = "data:image/svg+xml;base64," + svgBytes(20).toBase64();
    server.route("/help/drawing.svg", LoopbackHttpServer::page(drawing, "image/svg+xml"));
    // The same vector bytes sent with a PNG type, so the test shows the bytes decide, not the
    // type.
    server.route("/help/drawing.png", LoopbackHttpServer::page(drawing, "image/png"));
    server.route("/help/small.png", LoopbackHttpServer::page(pngBytes(40, 20), "image/png"));
    server.route("/help/vector.html", LoopbackHttpServer::page("<p>pictures</p><img src=\"drawing.svg\">"
                                                                "<img src=\"drawing.png\"><img src=\"" + inPage
                                                                + "\"><img src=\"small.png\">"));
    show("/help/vector.html");

    // The vector file is fetched, but neither it, its PNG-typed twin nor the in-page copy is
    // shown; only the raster PNG is.
    EXPECT_EQ(server.requests("/help/drawing.svg"), 1);
    EXPECT_TRUE(picture("/help/drawing.svg").isNull());
    EXPECT_TRUE(picture("/help/drawing.png").isNull()) << "an SVG sent as a PNG";
    EXPECT_TRUE(pictureAt(QUrl(QString::fromLatin1(inPage))).isNull());
    EXPECT_EQ(picture("/help/small.png").size(), QSize(40, 20));
    EXPECT_TRUE(viewer.toPlainText().endsWith(PageBounds::kCutNote));
}

TEST_F(Viewer, APageAsksForAtMostItsPictureCountAndPixels)
{
    // Forty distinct addresses, each serving a 2048 x 2048 picture.
    QByteArray page;
    for (int i = 0; i < 40; ++i)
        page += "<img src=\"p" + QByteArray::number(i) + ".png\">";
    const QByteArray large = pngBytes(2048, 2048);
    for (int i = 0; i < 40; ++i)
        server.route(QString("/p%1.png").arg(i), LoopbackHttpServer::page(large, "image/png"));
    server.route("/many.html", LoopbackHttpServer::page(page));
    // Every picture is waited for: what is asked is counted here, not how soon it comes.
    viewer.pictureWaitMs = 60000;
    show("/many.html");

    // asked counts requests to the server, shown counts pictures the document holds.
    int asked = 0;
    int shown = 0;
    for (int i = 0; i < 40; ++i) {
        asked += server.requests(QString("/p%1.png").arg(i));
        shown += picture(QString("/p%1.png").arg(i)).isNull() ? 0 : 1;
    }
    // Requests stop at kMaxPictures, and only as many full 2048 x 2048 pictures are shown as
    // kMaxPagePixels holds, by integer division.
    EXPECT_EQ(asked, PageBounds::kMaxPictures);
    EXPECT_EQ(shown, PageBounds::kMaxPagePixels / (2048 * 2048));
}

TEST_F(Viewer, APageThatCannotBeLoadedSaysWhichAndWhyAtTheWindowsTextSize)
{
    // A port with nothing listening, so the load fails at connecting.
    const QString address = LoopbackHttpServer::closedPortBase() + "/tolvane-driver/help/upsi.html";
    QSignalSpy failed(&viewer, &HTMLViewer::loadFailed);
    viewer.LoadURL(address);
    ASSERT_TRUE(failed.wait(10000));
    // The second argument of loadFailed is the reason, which has to appear in the text shown.
    const QString why = failed.at(0).at(1).toString();
    EXPECT_FALSE(why.isEmpty());
    const QString shown = viewer.toPlainText();
    EXPECT_TRUE(shown.contains("The page could not be loaded.")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(address)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(why)) << shown.toStdString();
    // Every line at the size of the window's controls.
    int fragments = 0;
    for (QTextBlock block = viewer.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it, ++fragments)
            EXPECT_EQ(it.fragment().charFormat().font().pixelSize(), WindowLayout::kStandardSize)
                << it.fragment().text().toStdString();
    }
    // At least two fragments, so the check covers more than one line.
    EXPECT_GE(fragments, 2);
    TestSupport::saveGrab(&viewer, "htmlviewer-offline");

    server.route("/missing.html", LoopbackHttpServer::status(404));
    // A fresh viewer that is never shown, so the 404 message is checked without layout.
    HTMLViewer fresh;
    fresh.CancelLoad = [](const QUrl &) { return false; };
    QSignalSpy failedToo(&fresh, &HTMLViewer::loadFailed);
    fresh.LoadURL(server.base() + "/missing.html");
    ASSERT_TRUE(failedToo.wait(10000));
    EXPECT_TRUE(fresh.toPlainText().contains("HTTP status 404"));
    EXPECT_TRUE(fresh.toPlainText().contains(server.base() + "/missing.html"));
}

// The processes this one started that still run: the viewer's trial program, here.
QList<qint64> childProcesses()
{
    QList<qint64> pids;
    // Reads each numeric directory of /proc, which is Linux-only.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name in stat sits in parentheses and may itself hold ')', so fields are
        // split after the last ')' and its following space: field 0 is the state, field 1 the
        // parent's process id.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Keeps only children of this process that have not ended.
        if (fields.size() > 1 && fields.at(1).toLongLong() == getpid() && !TestSupport::processEnded(pid))
            pids.append(pid);
    }
    return pids;
}

// The longest the event loop worked without running a timer while this lived, in processor
// time: what the window waits for, whatever else the machine runs.
struct Liveness {
    QTimer timer;
    // Processor time of this thread, not wall time, so a busy machine does not lengthen the gaps.
    qint64 last = threadProcessorMs();
    qint64 longest = 0;
    int ticks = 0;

    Liveness()
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            const qint64 now = threadProcessorMs();
            // The largest processor time spent between two timer ticks, i.e. the longest the loop
            // was held.
            longest = std::max(longest, now - last);
            last = now;
            ++ticks;
        });
        // A 10 ms timer, so in an idle loop each gap stays close to that.
        timer.start(10);
    }
    // Lets the loop run until the timer has ticked `more` times again.
    void tick(int more)
    {
        const int until = ticks + more;
        // Up to ten minutes, so a hold that lasts minutes is measured rather than cut short.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= until; }, 600000));
    }
};

// Longer than a page within the trial's budget takes to be set here, with the sanitizers; the
// pages below held the event loop from seconds to minutes.
constexpr qint64 kHeldLong = 4000;

// A progressive JPEG of one grey whose first AC scan is repeated: each repeat is a few bytes
// and costs the decoder a pass over every block.
QByteArray manyScanJpeg(int width, int height, int repeats)
{
    // Grey of one level at 128, so the scans are small and the repeats cheap to send.
    QImage grey(width, height, QImage::Format_Grayscale8);
    grey.fill(128);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // Progressive writing splits the picture into several scans, some holding only AC
        // coefficients.
        writer.setProgressiveScanWrite(true);
        if (!writer.write(grey))
            return {};
    }
    // Bytes past the end read as 0, so the header reads below never go out of range.
    const auto byteAt = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes.at(i)) : 0; };
    // Starts after the two-byte start marker and walks the segments, stopping at the first byte
    // that does not begin one.
    qsizetype at = 2;
    while (at + 4 < bytes.size() && byteAt(at) == 0xff) {
        const int marker = byteAt(at + 1);
        // The two-byte big-endian length counts itself but not the marker, so the segment ends at
        // at + 2 + length.
        const qsizetype length = byteAt(at + 2) << 8 | byteAt(at + 3);
        qsizetype end = at + 2 + length;
        if (marker == 0xda) {
            // The scan's data runs to the next marker that is neither a stuffed byte nor a restart.
            while (end + 1 < bytes.size() && !(byteAt(end) == 0xff && byteAt(end + 1) != 0 && (byteAt(end + 1) & 0xf8) != 0xd0))
                ++end;
            const int components = byteAt(at + 4);
            // The byte after the component selectors starts the scan's coefficient range; above
            // zero, the scan holds AC coefficients.
            const int firstCoefficient = byteAt(at + 5 + 2 * components);
            if (firstCoefficient > 0)
                return bytes.left(end) + bytes.mid(at, end - at).repeated(repeats) + bytes.mid(end);
        }
        at = end;
    }
    // Empty when the writer fails or no AC scan is found, which the test rejects.
    return {};
}

TEST_F(Viewer, PagesThatHeldTheWindowAreShownWithinTheBudgetOrRefusedWithoutHoldingIt)
{
    // Nesting at the greatest depth the bounds allow, so the cut does not remove it.
    QByteArray tables = QByteArray("<table><tr><td>").repeated(PageBounds::kMaxTableDepth);
    QByteArray closes = QByteArray("</td></tr></table>").repeated(PageBounds::kMaxTableDepth);
    QByteArray grid = "<table>";
    for (int row = 0; row < 200; ++row)
        grid += "<tr>" + ("<td>" + QByteArray("word ").repeated(20) + "</td>").repeated(5) + "</tr>";
    grid += "</table>";
    const QByteArray scans = manyScanJpeg(4096, 1024, 30000);
    ASSERT_FALSE(scans.isEmpty());
    const struct {
        // Five cases that each once held the loop for seconds or more: each is either shown, or
        // refused because it takes too long to lay out, and in neither case may the loop be held
        // for kHeldLong.
        const char *name;
        QByteArray page;
        QByteArray picture;   // served as /shapes/picture
    } cases[] = {
        {"paragraph separators in a list", "<ol><li>" + QString("x\u2029").repeated(49500).toUtf8(), {}},
        {"mixed-direction text in nested tables",
         tables + QString("abcd \u05d0\u05d1\u05d2\u05d3 ").repeated(9900).toUtf8() + closes, {}},
        {"one large picture 32 times in nested tables",
         tables + QByteArray("<img src=\"picture\">").repeated(32) + closes, pngBytes(2048, 2048)},
        {"a table of 200 x 5 cells and 100,000 characters", grid, {}},
        {"a picture of 30,000 scans", "<p>scans</p><img src=\"picture\">", scans},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/shapes/page.html", LoopbackHttpServer::page(c.page));
        // The picture route is set even for cases without a picture; an empty body is served then.
        server.route("/shapes/picture", LoopbackHttpServer::page(c.picture, "image/png"));
        QSignalSpy loaded(&viewer, &HTMLViewer::pageLoaded);
        QSignalSpy failed(&viewer, &HTMLViewer::loadFailed);
        // Made before the load, so the whole load and what follows it is measured.
        Liveness live;
        viewer.LoadURL(server.base() + "/shapes/page.html");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, 600000));
        (void)viewer.grab();
        // Whatever the page still does with the loop running is measured too.
        live.tick(20);
        // Holds in either outcome: a refused page may not hold the loop either.
        EXPECT_LT(live.longest, kHeldLong);
        if (!failed.isEmpty()) {
            EXPECT_EQ(failed.at(0).at(1).toString(), "it takes too long to lay out");
            EXPECT_TRUE(viewer.toPlainText().startsWith("This page could not be shown: it takes too long to lay out."))
                << viewer.toPlainText().left(200).toStdString();
        } else {
            EXPECT_EQ(loaded.count(), 1);
        }
    }
}

// A small JPEG of a colour ramp with `comments` empty comment segments put first: each is
// four bytes, and a header reader keeps every one.
QByteArray jpegWithComments(int comments)
{
    // A ramp of colours, so the JPEG is a real picture and not one flat colour.
    QImage ramp(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ramp.save(&buffer, "JPEG");
    // Each inserted segment is a comment marker with length 2, which counts only the length field:
    // 40000 of them add 160,000 bytes between the start marker and the rest.
    return bytes.left(2) + QByteArray("\xff\xfe\x00\x02", 4).repeated(comments) + bytes.mid(2);
}

quint32 crc32(const QByteArray &bytes)
{
    // The CRC PNG chunks carry: bits taken lowest first, with the register started at all ones and
    // inverted at the end.
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    const auto be32 = [&chunk](quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk += char((v >> shift) & 0xff);
    };
    // The big-endian length counts the data only, not the type or the CRC.
    be32(quint32(data.size()));
    chunk += type + data;
    // The CRC covers the type and the data.
    be32(crc32(type + data));
    return chunk;
}

// A small PNG with `chunks` compressed text chunks before its pixels, each inflating to
// `inflated` bytes: a reader inflates each to read the header.
QByteArray pngWithTextChunks(int chunks, int inflated)
{
    const QByteArray png = pngBytes(40, 20);
    // qCompress puts the length before the zlib stream.
    const QByteArray text = "Comment" + QByteArray(2, '\0') + qCompress(QByteArray(inflated, 'a'), 9).mid(4);
    // 8 signature bytes, then the header chunk's 4 length and 4 type bytes, 13 data bytes and 4
    // CRC bytes: 33 bytes, after which the text chunks go in.
    const qsizetype afterHeader = 8 + 8 + 13 + 4;
    return png.left(afterHeader) + pngChunk("zTXt", text).repeated(chunks) + png.mid(afterHeader);
}

// Their verdict comes within the trial's deadline (StandInTrial.AVerdictComesOnTimeWhateverThePagesPicturesStillDo).
TEST_F(Viewer, PagesOfHostilePicturesAreShownOrRefusedWithoutHoldingTheWindow)
{
    const QByteArray comments = jpegWithComments(40000);
    // 100 chunks that each inflate to 8,000,000 bytes: 800 MB if all were inflated.
    const QByteArray texts = pngWithTextChunks(100, 8 * 1000 * 1000);
    const QByteArray shared = jpegWithComments(20000);
    QByteArray everywhere = "<p>one picture</p>";
    // Thirty-two addresses serving the same 20000-comment JPEG, so each of its uses is fetched
    // separately.
    for (int i = 0; i < 32; ++i) {
        everywhere += "<img src=\"p" + QByteArray::number(i) + "\">";
        server.route(QString("/shapes/p%1").arg(i), LoopbackHttpServer::page(shared, "image/jpeg"));
    }
    const struct {
        const char *name;
        QByteArray page;
        LoopbackHttpServer::Reply picture;   // served as /shapes/picture
    } cases[] = {
        {"a JPEG of 40,000 comments", "<p>comments</p><img src=\"picture\">", LoopbackHttpServer::page(comments, "image/jpeg")},
        {"a PNG of 100 text chunks of 8 MB", "<p>texts</p><img src=\"picture\">", LoopbackHttpServer::page(texts, "image/png")},
        {"a JPEG of 20,000 comments at 32 addresses", everywhere, {}},
        {"a picture sent a byte every 500 ms", "<p>dripping</p><img src=\"picture\">",
         LoopbackHttpServer::drip(pngBytes(40, 20), 500)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/shapes/page.html", LoopbackHttpServer::page(c.page));
        server.route("/shapes/picture", c.picture);
        QSignalSpy loaded(&viewer, &HTMLViewer::pageLoaded);
        QSignalSpy failed(&viewer, &HTMLViewer::loadFailed);
        Liveness live;
        viewer.LoadURL(server.base() + "/shapes/page.html");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, 600000));
        (void)viewer.grab();
        live.tick(20);
        // A tighter bound than kHeldLong: pictures may hold the loop for no more than half a
        // second.
        EXPECT_LT(live.longest, 500);
        if (!failed.isEmpty())
            EXPECT_TRUE(viewer.toPlainText().startsWith("This page could not be shown")) << viewer.toPlainText().toStdString();
        else
            EXPECT_TRUE(viewer.toPlainText().endsWith(PageBounds::kCutNote)) << "the picture left out is said";
    }
}

// Pictures of each format and depth, as a pixmap of the picture the test decodes itself.
TEST_F(Viewer, APictureShownShowsItsOwnPixels)
{
    // Half the ramp is opaque and half is semi-transparent, so alpha handling is checked too.
    QImage ramp(96, 64, QImage::Format_ARGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgba(x * 2, y * 3, (x + y) % 256, x < 48 ? 255 : 128));
    const auto encoded = [&ramp](const char *format, QImage::Format as) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ramp.convertToFormat(as).save(&buffer, format);
        return bytes;
    };
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"png", encoded("PNG", QImage::Format_ARGB32)},
        {"jpeg", encoded("JPEG", QImage::Format_RGB32)},
        {"gif", QByteArray("GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 43)},
        {"mono", pngBytes(40, 20)},
        {"palette", encoded("PNG", QImage::Format_Indexed8)},
    };
    QByteArray page = "<p>pictures</p>";
    for (const auto &c : cases) {
        page += QByteArray("<img src=\"") + c.name + "\">";
        // All are served with a PNG type, so the viewer has to go by the bytes rather than the
        // stated type.
        server.route(QString("/help/%1").arg(c.name), LoopbackHttpServer::page(c.bytes, "image/png"));
    }
    server.route("/help/formats.html", LoopbackHttpServer::page(page));
    show("/help/formats.html");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Decoded here and passed through a pixmap, so the expected pixels have the same
        // conversions as a picture on screen.
        const QImage expected = QPixmap::fromImage(QImage::fromData(c.bytes)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(expected.isNull());
        const QImage shown = picture(QString("/help/%1").arg(c.name)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), expected.size());
        // Four points per picture: two corners at the top, the centre and the bottom-right corner.
        for (const QPoint at : {QPoint(0, 0), QPoint(expected.width() - 1, 0), QPoint(expected.width() / 2, expected.height() / 2),
                                QPoint(expected.width() - 1, expected.height() - 1)})
            EXPECT_EQ(shown.pixel(at), expected.pixel(at)) << at.x() << "," << at.y();
    }
}

TEST_F(Viewer, AnOrdinaryPageIsSetOnceWithItsPicturesAndItsTrialProgramIsKept)
{
    // An ordinary page: a heading, 40 paragraphs, a two-row table and three 120 x 80 pictures.
    QByteArray page = "<h1>Set-up</h1>" + QByteArray("<p>Open the courier's page and print the label.</p>").repeated(40)
                      + "<table border=\"1\"><tr><td>Size</td><td>4 x 6 in</td></tr><tr><td>Dots</td><td>203</td></tr></table>";
    for (const char *name : {"a", "b", "c"}) {
        page += QByteArray("<p><img src=\"") + name + ".png\"></p>";
        server.route(QString("/help/%1.png").arg(name), LoopbackHttpServer::page(pngBytes(120, 80), "image/png"));
    }
    server.route("/help/ordinary.html", LoopbackHttpServer::page(page));
    server.route("/help/next.html", LoopbackHttpServer::page("<p>next</p>"));
    QSignalSpy set(&viewer, &QTextEdit::textChanged);
    show("/help/ordinary.html");
    for (const char *name : {"a", "b", "c"})
        EXPECT_EQ(picture(QString("/help/%1.png").arg(name)).size(), QSize(120, 80)) << name;
    EXPECT_TRUE(viewer.toPlainText().contains("4 x 6 in"));
    EXPECT_FALSE(set.wait(200));
    // One textChanged for the whole page, so it is not set again when its pictures arrive.
    EXPECT_EQ(set.count(), 1) << "the page is set once, with its pictures";

    // Exactly one child process after the first load.
    const QList<qint64> trial = childProcesses();
    EXPECT_EQ(trial.size(), 1) << "the trial program runs";
    show("/help/next.html");
    EXPECT_TRUE(viewer.toPlainText().contains("next"));
    // The same pid list after the next page shows that the program is kept and reused, not started
    // again.
    EXPECT_EQ(childProcesses(), trial) << "the same program tries the next page";
}

// A pasting program asks the clipboard for the formats offered, then for one of them: each is
// written then, on the window's thread. The copy holds the text and HTML naming the pictures;
// not an OpenDocument text, which Qt writes with every picture in it, seconds for these.
TEST_F(Viewer, ACopyOffersTheTextAndHtmlNamingThePicturesAndNoPicture)
{
    QByteArray page = "<h1>Labels</h1><p>Print a test label.</p>";
    for (int i = 0; i < 4; ++i) {
        // Four 2048 x 2048 pictures, large enough that copying them would take seconds.
        page += "<p><img src=\"large" + QByteArray::number(i) + ".png\"></p>";
        server.route(QString("/help/large%1.png").arg(i), LoopbackHttpServer::page(pngBytes(2048, 2048), "image/png"));
    }
    server.route("/help/large.html", LoopbackHttpServer::page(page));
    show("/help/large.html");
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(picture(QString("/help/large%1.png").arg(i)).size(), QSize(2048, 2048)) << i;

    QClipboard *clipboard = QGuiApplication::clipboard();
    // Cleared first, so the data read back come from this copy.
    clipboard->clear();
    viewer.selectAll();
    viewer.copy();
    const QMimeData *copied = clipboard->mimeData();
    ASSERT_NE(copied, nullptr);
    QStringList offered = copied->formats();
    offered.sort();
    // Exactly two formats are offered, sorted so their order does not matter.
    EXPECT_EQ(offered.join(' ').toStdString(), "text/html text/plain");
    QHash<QString, QByteArray> served;
    for (const QString &format : std::as_const(offered))
        served.insert(format, copied->data(format));
    EXPECT_EQ(QString::fromUtf8(served.value("text/plain")).toStdString(), viewer.toPlainText().toStdString());
    const QString html = QString::fromUtf8(served.value("text/html"));
    EXPECT_TRUE(html.contains("Print a test label.")) << html.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(html.contains(QString("<img src=\"large%1.png\"").arg(i))) << html.toStdString();
    // Under 4096 characters, so the HTML only names the pictures and holds none of their bytes.
    EXPECT_LT(html.size(), 4096) << "no picture in the copy";
}

TEST_F(Viewer, APictureCountsInThePagesPixelsOnceForEachUse)
{
    server.route("/help/large.png", LoopbackHttpServer::page(pngBytes(2048, 2048), "image/png"));
    const struct {
        int uses;
        bool shown;
    } cases[] = {{PageBounds::kMaxPagePixels / (2048 * 2048), true}, {PageBounds::kMaxPagePixels / (2048 * 2048) + 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uses);
        const QString path = QString("/help/uses-%1.html").arg(c.uses);
        server.route(path, LoopbackHttpServer::page("<p>uses</p>" + QByteArray("<img src=\"large.png\">").repeated(c.uses)));
        show(path);
        EXPECT_EQ(picture("/help/large.png").isNull(), !c.shown);
        EXPECT_EQ(viewer.toPlainText().endsWith(PageBounds::kCutNote), !c.shown);
    }
}

TEST_F(Viewer, EachPictureCountsInThePagesPixelsOnceForEachOfItsUses)
{
    server.route("/help/first.png", LoopbackHttpServer::page(pngBytes(2048, 2048), "image/png"));
    // One row shorter, so the two pictures differ in pixel count.
    server.route("/help/second.png", LoopbackHttpServer::page(pngBytes(2048, 2047), "image/png"));
    const struct {
        int firstUses;
        int secondUses;
        int shown;   // of the two
    } cases[] = {{3, 1, 2}, {3, 2, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstUses << " and " << c.secondUses << " uses");
        const QString path = QString("/help/two-%1-%2.html").arg(c.firstUses).arg(c.secondUses);
        server.route(path, LoopbackHttpServer::page("<p>two</p>" + QByteArray("<img src=\"first.png\">").repeated(c.firstUses)
                                                    + QByteArray("<img src=\"second.png\">").repeated(c.secondUses)));
        show(path);
        // They arrive in either order: the one that comes second is left out.
        EXPECT_EQ(int(!picture("/help/first.png").isNull()) + int(!picture("/help/second.png").isNull()), c.shown);
        // The cut note appears only when a picture is left out.
        EXPECT_EQ(viewer.toPlainText().endsWith(PageBounds::kCutNote), c.shown < 2);
    }
}

TEST_F(Viewer, ANewerLoadGivesUpThePageStillOnTrial)
{
    server.route("/help/first.html", LoopbackHttpServer::page("<p>first</p><img src=\"slow.png\">"));
    // A 40 x 20 PNG dripped at 50 ms a byte, so the first page's trial is still waiting when the
    // second load starts.
    server.route("/help/slow.png", LoopbackHttpServer::drip(pngBytes(40, 20), 50));
    server.route("/help/second.html", LoopbackHttpServer::page("<p>second</p>"));
    QSignalSpy loaded(&viewer, &HTMLViewer::pageLoaded);
    QSignalSpy failed(&viewer, &HTMLViewer::loadFailed);
    viewer.LoadURL(server.base() + "/help/first.html");
    // The first page has arrived: its trial waits for its picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("/help/slow.png") == 1; }, 10000));
    viewer.LoadURL(server.base() + "/help/second.html");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 10000));
    // Waits a further 500 ms to show the first page never follows the second.
    EXPECT_FALSE(loaded.wait(500)) << "the first page came after all";
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.at(0).at(0).toUrl().path(), "/help/second.html");
    EXPECT_TRUE(failed.isEmpty());
    // The window shows the second page only, with no failure reported for the first.
    EXPECT_EQ(viewer.toPlainText(), "second");
}

TEST(ViewerTrial, TheTrialProgramEndsWithTheViewer)
{
    LoopbackHttpServer server;
    server.route("/help/page.html", LoopbackHttpServer::page("<p>page</p>"));
    server.route("/help/waiting.html", LoopbackHttpServer::page("<p>waiting</p><img src=\"slow.png\">"));
    // Dripped at 200 ms a byte, so the waiting page is still on trial when its viewer is deleted.
    server.route("/help/slow.png", LoopbackHttpServer::drip(pngBytes(40, 20), 200));
    for (const char *page : {"/help/page.html", "/help/waiting.html"}) {
        SCOPED_TRACE(page);
        // Made on the heap so the test decides when the viewer ends.
        auto *viewer = new HTMLViewer;
        viewer->CancelLoad = [](const QUrl &) { return false; };
        QSignalSpy loaded(viewer, &HTMLViewer::pageLoaded);
        viewer->LoadURL(server.base() + page);
        // Shown, or on trial while its picture drips in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() || server.requests("/help/slow.png") > 0; }, 10000));
        const QList<qint64> trial = childProcesses();
        EXPECT_EQ(trial.size(), 1);
        delete viewer;
        for (const qint64 pid : trial)
            EXPECT_TRUE(TestSupport::processEnded(pid)) << pid;
    }
}

// The viewer with a stand-in for the trial program.
struct StandInTrial : Viewer {
    // Built before resourcesEnv, since member order sets the directory the variable names.
    QTemporaryDir resources;
    // Points the viewer at the temporary directory, where each test writes its own
    // tolvane-page-trial script.
    TestSupport::ScopedEnv resourcesEnv{"TOLVANE_RESOURCES", resources.path().toUtf8()};
};

TEST_F(StandInTrial, ATrialPastItsBudgetIsEndedAndThePageRefusedWithTheMessage)
{
    server.route("/help/page.html", LoopbackHttpServer::page("<p>never shown</p>"));
    const struct {
        const char *name;
        QByteArray program;
    } cases[] = {
        {"it works on and on", "#!/bin/sh\necho ready\nwhile :; do :; done\n"},
        {"it never answers", "#!/bin/sh\necho ready\nexec sleep 600\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written with mode 0700 so it can be run; each case overwrites the script of the one
        // before.
        TestSupport::writeFile(resources.filePath("tolvane-page-trial"), c.program, 0700);
        HTMLViewer tried;
        tried.CancelLoad = [](const QUrl &) { return false; };
        QSignalSpy loaded(&tried, &HTMLViewer::pageLoaded);
        QSignalSpy failed(&tried, &HTMLViewer::loadFailed);
        tried.LoadURL(server.base() + "/help/page.html");
        // The trial's child process is looked for only after it has started.
        ASSERT_TRUE(QTest::qWaitFor([] { return !childProcesses().isEmpty(); }, 10000));
        const QList<qint64> trial = childProcesses();
        ASSERT_TRUE(failed.wait(20000));
        EXPECT_TRUE(loaded.isEmpty());
        EXPECT_EQ(failed.at(0).at(0).toUrl().path(), "/help/page.html");
        EXPECT_EQ(failed.at(0).at(1).toString(), "it takes too long to lay out");
        const QString shown = tried.toPlainText();
        EXPECT_TRUE(shown.startsWith("This page could not be shown: it takes too long to lay out.")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(server.base() + "/help/page.html")) << shown.toStdString();
        // The page's own text never reaches the window.
        EXPECT_FALSE(shown.contains("never shown"));
        for (const qint64 pid : trial)
            EXPECT_TRUE(QTest::qWaitFor([pid] { return TestSupport::processEnded(pid); }, 10000)) << pid;
        if (qstrcmp(c.name, "it never answers") == 0)
            TestSupport::saveGrab(&tried, "htmlviewer-refused");
    }
}

// A stand-in that answers as the trial program does, except that it never paints a page
// holding "slow": it says the page is laid out, then goes quiet.
const QByteArray kSlowPainter = R"(#!/bin/bash
echo ready
while read -r verb a b c d e f g h; do
  case $verb in
    page) head -c $((e + f + g)) >/dev/null; html=$(head -c "$h"); echo set ;;
    picture) head -c $((a + b)) >/dev/null; echo undecodable ;;
    lay) head -c "$a" >/dev/null; echo laid
         case $html in *slow*) exec sleep 600 ;; esac
         echo shown 0 ;;
  esac
done
)";

// The viewer's trial, made at its first load.
LayoutTrial *trialOf(const HTMLViewer &viewer)
{
    return viewer.findChild<LayoutTrial *>();
}

TEST_F(StandInTrial, APageItsTrialHasNotPaintedNeverReachesTheWindow)
{
    // A script that lays pages out but never answers "shown" for a page holding "slow".
    TestSupport::writeFile(resources.filePath("tolvane-page-trial"), kSlowPainter, 0700);
    server.route("/help/missing.html", LoopbackHttpServer::status(404));
    server.route("/help/quick.html", LoopbackHttpServer::page("<p>quick</p>"));
    server.route("/help/slow.html", LoopbackHttpServer::page("<p>slow</p>"));
    const struct {
        const char *name;
        // The page shown before; a 404 gives a failure message instead of a page.
        const char *first;   // the page shown before
        bool newerLoad;      // a newer load comes while the slow page waits for its painting
    } cases[] = {
        {"the trial runs over", "/help/quick.html", false},
        {"a newer load", "/help/quick.html", true},
        {"a newer load after a failure", "/help/missing.html", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HTMLViewer tried;
        tried.CancelLoad = [](const QUrl &) { return false; };
        tried.resize(600, 400);
        tried.show();
        QSignalSpy loaded(&tried, &HTMLViewer::pageLoaded);
        QSignalSpy failed(&tried, &HTMLViewer::loadFailed);
        tried.LoadURL(server.base() + c.first);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, 10000));
        loaded.clear();
        failed.clear();
        const QString before = tried.toPlainText();
        const QTextDocument *shown = tried.document();
        QStringList seen;
        // Every text the window is given is recorded, so a page that passes through briefly is
        // caught too.
        QObject::connect(&tried, &QTextEdit::textChanged, &tried, [&] { seen.append(tried.toPlainText()); });

        tried.LoadURL(server.base() + "/help/slow.html");
        // The trial exists once the first page has loaded; its laidOut signal says the slow page
        // has been laid out.
        QSignalSpy laidOut(trialOf(tried), &LayoutTrial::laidOut);
        ASSERT_TRUE(laidOut.wait(10000));
        // The window's document is the same object as before: the laid-out page is not put in the
        // window until it has been painted.
        EXPECT_EQ(tried.document(), shown) << "laid out by its trial, not painted: the window's document stays";
        EXPECT_EQ(tried.toPlainText().toStdString(), before.toStdString());
        if (c.newerLoad) {
            // A newer load while the slow page waits: the quick page is shown and nothing fails.
            tried.LoadURL(server.base() + "/help/quick.html");
            ASSERT_TRUE(loaded.wait(10000));
            EXPECT_EQ(tried.toPlainText().toStdString(), "quick");
            EXPECT_TRUE(failed.isEmpty());
        } else {
            // Without a newer load the wait runs past the budget: the page is refused and its
            // address still recorded.
            ASSERT_TRUE(failed.wait(20000));
            EXPECT_EQ(failed.at(0).at(1).toString(), "it takes too long to lay out");
            EXPECT_TRUE(tried.toPlainText().startsWith("This page could not be shown")) << tried.toPlainText().toStdString();
            EXPECT_EQ(tried.pageUrl().path(), "/help/slow.html");
            EXPECT_TRUE(loaded.isEmpty());
        }
        EXPECT_FALSE(seen.contains("slow")) << "the page refused or given up was in the window";
    }
}

// A stand-in that answers as the trial program does, with `lay` in place of its answer to "lay"
// and `picture` in place of its answer to a picture.
QByteArray standIn(const QByteArray &lay, const QByteArray &picture = "echo undecodable")
{
    // Like kSlowPainter, except that the page command skips all four of its sizes and the picture
    // command skips f + g bytes; the two fragments are pasted into the script as shell commands.
    return R"(#!/bin/bash
echo ready
while read -r verb a b c d e f g h; do
  case $verb in
    page) head -c $((e + f + g + h)) >/dev/null; echo set ;;
    picture) head -c $((f + g)) >/dev/null; )" + picture + R"( ;;
    lay) head -c "$a" >/dev/null; )" + lay + R"( ;;
  esac
done
)";
}

TEST_F(StandInTrial, ATrialProgramThatFailsIsRefusedWithWhatHappened)
{
    server.route("/help/page.html", LoopbackHttpServer::page("<p>never shown</p>"));
    // The expected reasons name the program by the path written here.
    const QString program = resources.filePath("tolvane-page-trial");
    const struct {
        const char *name;
        QByteArray program;
        QString why;
    } cases[] = {
        {"it crashes", standIn("kill -SEGV $$"), "the program that lays pages out, " + program + ", ended unexpectedly"},
        {"it exits", standIn("exit 3"), "the program that lays pages out, " + program + ", ended unexpectedly"},
        {"its processor limit ends it", standIn("kill -XCPU $$"),
         "it needs more memory or processor time than a help page may take"},
        {"it says twice that it laid the page out", standIn("echo laid; echo laid; echo shown 0"),
         "the program that lays pages out, " + program + ", answered out of turn"},
        {"it never gets ready", "#!/bin/sh\nexec sleep 600\n", "the program that lays pages out, " + program + ", does not start"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::writeFile(program, c.program, 0700);
        HTMLViewer tried;
        tried.CancelLoad = [](const QUrl &) { return false; };
        QSignalSpy loaded(&tried, &HTMLViewer::pageLoaded);
        QSignalSpy failed(&tried, &HTMLViewer::loadFailed);
        tried.LoadURL(server.base() + "/help/page.html");
        // Past its start's few seconds, a program that does not start is refused as such.
        ASSERT_TRUE(failed.wait(60000));
        EXPECT_TRUE(loaded.isEmpty());
        EXPECT_EQ(failed.at(0).at(1).toString(), c.why);
        // The reason is shown after the fixed opening words.
        EXPECT_TRUE(tried.toPlainText().startsWith("This page could not be shown: " + c.why)) << tried.toPlainText().toStdString();
    }
}

// A page is refused once its trial has run 3 s, whatever its pictures still do. The page's
// wait for its pictures is made longer than the test waits: a verdict that waits for them
// never comes.
TEST_F(StandInTrial, AVerdictComesOnTimeWhateverThePagesPicturesStillDo)
{
    // 100 bytes at one every 500 ms take some 50 s, far past the 20 s the test waits.
    server.route("/help/late.png", LoopbackHttpServer::drip(QByteArray(100, 'x'), 500));
    server.route("/help/quick.png", LoopbackHttpServer::page("xx", "image/png"));
    // Answers a 4 x 4 RGB32 picture, which needs 4 * 4 * 4 = 64 bytes of pixels, then sends 10 and
    // goes silent.
    const QByteArray silentInPixels = "echo decoded 4 4 " + QByteArray::number(QImage::Format_RGB32)
                                      + " 0; head -c 10 /dev/zero; exec sleep 600";
    const struct {
        const char *name;
        QByteArray page;
        QByteArray program;
    } cases[] = {
        {"the trial lays out on and on, a picture still coming", "<p>late</p><img src=\"late.png\">",
         standIn("echo laid; exec sleep 600")},
        {"the trial goes silent in a picture's pixels", "<p>silent</p><img src=\"quick.png\"><img src=\"late.png\">",
         standIn("echo laid; echo shown 0", silentInPixels)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::writeFile(resources.filePath("tolvane-page-trial"), c.program, 0700);
        server.route("/help/page.html", LoopbackHttpServer::page(c.page));
        HTMLViewer tried;
        tried.CancelLoad = [](const QUrl &) { return false; };
        // Longer than the test waits, so only the trial's own deadline can bring the verdict in
        // time.
        tried.pictureWaitMs = 60000;
        QSignalSpy failed(&tried, &HTMLViewer::loadFailed);
        tried.LoadURL(server.base() + "/help/page.html");
        ASSERT_TRUE(failed.wait(20000));
        // Both cases are refused as taking too long, not as a program failure.
        EXPECT_EQ(failed.at(0).at(1).toString().toStdString(), "it takes too long to lay out");
    }
}

// A picture in just before the deadline does not restart it. Nothing but the clock can tell
// a deadline from the page's text from one from its last picture, so this verdict is timed:
// the latter comes 5.7 s or more after the text, the former at 3 s, and the bound between
// leaves 2 s for a busy machine.
TEST_F(StandInTrial, APictureInAtTheLastMomentDoesNotMoveTheDeadline)
{
    // Three bytes at one every 900 ms arrive after about 2.7 s.
    server.route("/help/last.png", LoopbackHttpServer::drip("xxx", 900));
    // The script says "laid" and then sleeps, so the page is never shown and has to be refused.
    TestSupport::writeFile(resources.filePath("tolvane-page-trial"), standIn("echo laid; exec sleep 600"), 0700);
    server.route("/help/page.html", LoopbackHttpServer::page("<p>last</p><img src=\"last.png\">"));
    HTMLViewer tried;
    tried.CancelLoad = [](const QUrl &) { return false; };
    // The picture, in at 2.7 s, is in the page; were it later, its wait ends before 3 s.
    tried.pictureWaitMs = 2950;
    QSignalSpy failed(&tried, &HTMLViewer::loadFailed);
    tried.LoadURL(server.base() + "/help/page.html");
    QElapsedTimer sinceText;
    // Connected right after LoadURL, when the trial exists; the timer starts when the trial has
    // read the page's text.
    QObject::connect(trialOf(tried), &LayoutTrial::pageRead, &tried, [&] { sinceText.start(); });
    ASSERT_TRUE(failed.wait(20000));
    ASSERT_TRUE(sinceText.isValid());
    // The verdict has to come within the budget counted from the text, plus 2 s of slack, not
    // counted from the last picture.
    EXPECT_LE(sinceText.elapsed(), TrialBudget().wallMs + 2000);
    EXPECT_EQ(failed.at(0).at(1).toString().toStdString(), "it takes too long to lay out");
}

// What the trial program says while no page is on trial ends it, and nothing else: the page
// shown stays, and the next page is tried by a program started for it.
TEST_F(StandInTrial, WhatTheTrialProgramSaysBetweenPagesLeavesThePageShown)
{
    server.route("/help/page.html", LoopbackHttpServer::page("<p>shown</p>"));
    server.route("/help/next.html", LoopbackHttpServer::page("<p>next</p>"));
    const QString word = resources.filePath("said");
    // Once the page is shown and the test has given its word.
    const QByteArray after = "echo laid; echo shown 0; until [ -e " + Shell::quote(word).toUtf8()
                             + " ]; do sleep 0.02; done; ";
    const struct {
        const char *name;
        QByteArray says;
    } cases[] = {
        {"a line", "echo stray; exec sleep 600"},
        {"more than an answer holds, with no end of line", "printf '%0300d' 0; exec sleep 600"},
        {"it ends", "exit 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so the script waits until this run's page is shown.
        QFile::remove(word);
        TestSupport::writeFile(resources.filePath("tolvane-page-trial"), standIn(after + c.says), 0700);
        HTMLViewer tried;
        tried.CancelLoad = [](const QUrl &) { return false; };
        QSignalSpy loaded(&tried, &HTMLViewer::pageLoaded);
        QSignalSpy failed(&tried, &HTMLViewer::loadFailed);
        tried.LoadURL(server.base() + "/help/page.html");
        ASSERT_TRUE(loaded.wait(10000));
        const QList<qint64> trial = childProcesses();
        ASSERT_EQ(trial.size(), 1);
        // Creating the file lets the script go on to what this case says.
        TestSupport::writeFile(word, {});
        // Each case ends the trial process, and the shown page is unaffected.
        ASSERT_TRUE(QTest::qWaitFor([&] { return TestSupport::processEnded(trial.first()); }, 10000));
        EXPECT_TRUE(failed.isEmpty()) << failed.value(0).value(1).toString().toStdString();
        EXPECT_EQ(tried.toPlainText().toStdString(), "shown");
        EXPECT_EQ(tried.pageUrl().path().toStdString(), "/help/page.html");

        // Removed again so the next program started for the next page also waits after showing it.
        QFile::remove(word);
        tried.LoadURL(server.base() + "/help/next.html");
        // The next page loads, showing the viewer starts a new program after the old one ended.
        ASSERT_TRUE(loaded.wait(10000));
        EXPECT_EQ(tried.toPlainText().toStdString(), "next");
    }
}

TEST_F(Viewer, APageThatCannotBeFetchedSaysWhatWentWrong)
{
    // Dripped at one byte every 5000 ms, so nothing arrives within the 300 ms idle bound.
    server.route("/help/idle.html", LoopbackHttpServer::drip("<p>idle</p>", 5000));
    // Redirects to itself, so following redirects never reaches a page.
    server.route("/help/loop.html", LoopbackHttpServer::redirect("/help/loop.html"));
    // Lowered so the idle case fails fast; the reason names the 300 ms.
    viewer.pageLimits.idleMs = 300;
    const struct {
        const char *path;
        const char *why;
    } cases[] = {
        {"/help/idle.html", "nothing arrived for 300 ms"},
        {"/help/loop.html", "the redirects do not end at a page"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // A new spy for each case, so at(0) is this case's failure.
        QSignalSpy failed(&viewer, &HTMLViewer::loadFailed);
        viewer.LoadURL(server.base() + c.path);
        ASSERT_TRUE(failed.wait(20000));
        EXPECT_EQ(failed.at(0).at(1).toString(), c.why);
    }
}

} // namespace
