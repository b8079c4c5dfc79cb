#include "guide/HTMLViewer.h"
#include "guide/PageBounds.h"
#include "pagetrial/TrialProtocol.h"

#include "LoopbackHttpServer.h"
#include "PngBytes.h"
#include "ScopedEnv.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using TestSupport::LoopbackHttpServer;

namespace {

constexpr int kSide = 2048;

// A stand-in trial program that decodes every picture as a grey one of kSide x kSide,
// whatever its uses: the page's pixels are left to the viewer to count.
QByteArray everyPictureLarge()
{
    return R"(#!/bin/bash
echo ready
while read -r verb a b c d e f g h; do
  case $verb in
    page) head -c $((e + f + g + h)) >/dev/null; echo set ;;
    picture) head -c $((f + g)) >/dev/null; echo decoded )"
           + QByteArray::number(kSide) + ' ' + QByteArray::number(kSide) + ' ' + QByteArray::number(int(QImage::Format_Grayscale8))
           + R"( 0; head -c )" + QByteArray::number(kSide * kSide) + R"( /dev/zero ;;
    lay) head -c "$a" >/dev/null; echo laid; echo shown 0 ;;
  esac
done
)";
}

// The viewer counts each picture the trial sends in the page's pixels once per use, the trial
// or not: a page never holds more.
TEST(ViewerPictures, APictureSentIsCountedInThePagesPixelsOnceForEachUse)
{
    QTemporaryDir resources;
    const TestSupport::ScopedEnv resourcesEnv("TOLVANE_RESOURCES", resources.path().toUtf8());
    TestSupport::writeFile(resources.filePath(QLatin1String(TrialProtocol::kProgram)), everyPictureLarge(), 0700);
    LoopbackHttpServer server;
    for (const char *name : {"first", "second"})
        server.route(QString("/help/%1.png").arg(name), LoopbackHttpServer::page(pngBytes(40, 20), "image/png"));
    const int fill = int(PageBounds::kMaxPagePixels / (kSide * kSide));
    const struct {
        int firstUses;
        int secondUses;
        int shown;   // of the two; the one that comes second is left out
    } cases[] = {{fill, 0, 1}, {fill + 1, 0, 0}, {fill - 1, 2, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstUses << " and " << c.secondUses << " uses");
        const QString path = QString("/help/uses-%1-%2.html").arg(c.firstUses).arg(c.secondUses);
        server.route(path, LoopbackHttpServer::page("<p>uses</p>" + QByteArray("<img src=\"first.png\">").repeated(c.firstUses)
                                                    + QByteArray("<img src=\"second.png\">").repeated(c.secondUses)));
        HTMLViewer viewer;
        viewer.CancelLoad = [](const QUrl &) { return false; };
        viewer.resize(744, 545);
        viewer.show();
        QSignalSpy loaded(&viewer, &HTMLViewer::pageLoaded);
        QSignalSpy failed(&viewer, &HTMLViewer::loadFailed);
        viewer.LoadURL(server.base() + path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, 60000));
        ASSERT_EQ(loaded.count(), 1) << (failed.isEmpty() ? "" : failed.at(0).at(1).toString().toStdString());
        int shown = 0;
        for (const char *name : {"first", "second"}) {
            const QImage picture = viewer.document()
                                       ->resource(QTextDocument::ImageResource, QUrl(server.base() + "/help/" + name + ".png"))
                                       .value<QImage>();
            shown += picture.size() == QSize(kSide, kSide) ? 1 : 0;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(viewer.toPlainText().endsWith(PageBounds::kCutNote), shown < (c.secondUses > 0 ? 2 : 1));
    }
}

} // namespace
