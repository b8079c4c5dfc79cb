#include "guide/HTMLViewer.h"
#include "guide/PageBounds.h"

#include "Artifacts.h"
#include "DocumentShape.h"
#include "PngBytes.h"
#include "LoopbackHttpServer.h"
#include "widgets/WindowLayout.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <cmath>

using TestSupport::LoopbackHttpServer;

namespace {

// How many tables lie within each other at the deepest point of the document.
int tableDepth(const QTextFrame *frame)
{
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
        viewer.CancelLoad = [](const QUrl &) { return false; };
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
    static const QRegularExpression sized(QStringLiteral("<style|<link|\\b(style|width|height|background|bgcolor|size|face)\\s*="),
                                          QRegularExpression::CaseInsensitiveOption);
    viewer.resize(600, 400);
    for (const char *name : pages) {
        SCOPED_TRACE(name);
        const QByteArray page = attackPage(name);
        ASSERT_FALSE(page.isEmpty());
        const QString given = PageBounds::bound(QString::fromUtf8(page)).html;
        EXPECT_FALSE(given.contains(sized)) << given.left(200).toStdString();

        const QString path = QStringLiteral("/help/%1.html").arg(QLatin1String(name));
        server.route(path, LoopbackHttpServer::page(page));
        show(path);
        const DocumentShape built = shapeOf(*viewer.document());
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
        EXPECT_GE(viewer.verticalScrollBar()->maximum() + viewer.viewport()->height() + 1, int(height));
    }
}

TEST_F(Viewer, PicturesPastTheirBoundsAreNotDecodedAndThePageIsLaidOutOnceForThemAll)
{
    QByteArray page = "<p>pictures</p><img src=\"small.png\"><img src=\"/help/other.png\">";
    const QByteArray big = pngBytes(5600, 5600);
    for (int i = 0; i < 8; ++i) {
        page += "<img src=\"big" + QByteArray::number(i) + ".png\">";
        server.route(QString("/help/big%1.png").arg(i), LoopbackHttpServer::page(big, "image/png"));
    }
    server.route("/help/small.png", LoopbackHttpServer::page(pngBytes(40, 20), "image/png"));
    server.route("/help/other.png", LoopbackHttpServer::page(pngBytes(30, 30), "image/png"));
    server.route("/help/pictures.html", LoopbackHttpServer::page(page));
    QSignalSpy placed(&viewer, &HTMLViewer::picturesPlaced);
    show("/help/pictures.html");
    ASSERT_TRUE(placed.wait(10000));
    EXPECT_FALSE(placed.wait(200)) << "one layout for all the pictures";
    EXPECT_EQ(placed.count(), 1);

    for (int i = 0; i < 8; ++i) {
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
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2048\" height=\"2048\">";
    for (int i = 0; i < paths; ++i)
        svg += "<path d=\"M" + QByteArray::number(i % 2048) + " 0 C 2048 " + QByteArray::number(i % 977)
               + " 0 2048 2048 " + QByteArray::number((i * 7) % 2048) + "\" stroke=\"#000\" fill=\"none\"/>";
    return svg + "</svg>";
}

TEST_F(Viewer, OnlyRasterPicturesFromThePagesHostAreDecoded)
{
    const QByteArray drawing = svgBytes(2000);
    const QByteArray inPage = "data:image/svg+xml;base64," + svgBytes(20).toBase64();
    server.route("/help/drawing.svg", LoopbackHttpServer::page(drawing, "image/svg+xml"));
    server.route("/help/drawing.png", LoopbackHttpServer::page(drawing, "image/png"));
    server.route("/help/small.png", LoopbackHttpServer::page(pngBytes(40, 20), "image/png"));
    server.route("/help/vector.html", LoopbackHttpServer::page("<p>pictures</p><img src=\"drawing.svg\">"
                                                                "<img src=\"drawing.png\"><img src=\"" + inPage
                                                                + "\"><img src=\"small.png\">"));
    QSignalSpy placed(&viewer, &HTMLViewer::picturesPlaced);
    show("/help/vector.html");
    ASSERT_TRUE(placed.wait(10000));
    (void)viewer.grab();

    EXPECT_EQ(server.requests("/help/drawing.svg"), 1);
    EXPECT_TRUE(picture("/help/drawing.svg").isNull());
    EXPECT_TRUE(picture("/help/drawing.png").isNull()) << "an SVG sent as a PNG";
    EXPECT_TRUE(pictureAt(QUrl(QString::fromLatin1(inPage))).isNull());
    EXPECT_EQ(picture("/help/small.png").size(), QSize(40, 20));
    EXPECT_TRUE(viewer.toPlainText().endsWith(PageBounds::kCutNote));
}

TEST_F(Viewer, APageAsksForAtMostItsPictureCountAndPixels)
{
    QByteArray page;
    for (int i = 0; i < 40; ++i)
        page += "<img src=\"p" + QByteArray::number(i) + ".png\">";
    const QByteArray large = pngBytes(2048, 2048);
    for (int i = 0; i < 40; ++i)
        server.route(QString("/p%1.png").arg(i), LoopbackHttpServer::page(large, "image/png"));
    server.route("/many.html", LoopbackHttpServer::page(page));
    QSignalSpy placed(&viewer, &HTMLViewer::picturesPlaced);
    show("/many.html");
    ASSERT_TRUE(placed.wait(20000));

    int asked = 0;
    int shown = 0;
    for (int i = 0; i < 40; ++i) {
        asked += server.requests(QString("/p%1.png").arg(i));
        shown += picture(QString("/p%1.png").arg(i)).isNull() ? 0 : 1;
    }
    EXPECT_EQ(asked, PageBounds::kMaxPictures);
    EXPECT_EQ(shown, PageBounds::kMaxPagePixels / (2048 * 2048));
}

TEST_F(Viewer, APageThatCannotBeLoadedSaysWhichAndWhyAtTheWindowsTextSize)
{
    const QString address = LoopbackHttpServer::closedPortBase() + "/tolvane-driver/help/upsi.html";
    QSignalSpy failed(&viewer, &HTMLViewer::loadFailed);
    viewer.LoadURL(address);
    ASSERT_TRUE(failed.wait(10000));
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
    EXPECT_GE(fragments, 2);
    TestSupport::saveGrab(&viewer, "htmlviewer-offline");

    server.route("/missing.html", LoopbackHttpServer::status(404));
    HTMLViewer fresh;
    fresh.CancelLoad = [](const QUrl &) { return false; };
    QSignalSpy failedToo(&fresh, &HTMLViewer::loadFailed);
    fresh.LoadURL(server.base() + "/missing.html");
    ASSERT_TRUE(failedToo.wait(10000));
    EXPECT_TRUE(fresh.toPlainText().contains("HTTP status 404"));
    EXPECT_TRUE(fresh.toPlainText().contains(server.base() + "/missing.html"));
}

} // namespace
