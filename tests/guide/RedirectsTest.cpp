/*
 * Checks that pages and pictures behind chains of HTTP redirects arrive whole, and that chains
 * which never end or leave the allowed addresses are refused. Chains routes numbered hops on one
 * kept-alive loopback server, and fetch runs a single HttpFetch on an access manager the caller
 * keeps between fetches. Each chain is fetched kFetches times on one manager, for both framings
 * and several hop counts, because stray bytes appear only now and then. The last test does the
 * same through HTMLViewer, whose picture address is relative to where the page ended.
 */
#include "guide/HTMLViewer.h"
#include "guide/HttpFetch.h"

#include "Artifacts.h"
#include "LoopbackHttpServer.h"
#include "MadePictures.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using TestSupport::LoopbackHttpServer;

namespace {

// Enough fetches of each chain for a hop's bytes that reach the body now and then to show.
constexpr int kFetches = 12;
// The error expected both for a chain one hop too long and for a redirect to itself.
const QString kRedirectsEndNowhere = QStringLiteral("the redirects do not end at a page");

// A picture of noise, so its PNG is about as large as its pixels (420 x 420: about 0.5 MB).
QImage noise(int side)
{
    QImage picture(side, side, QImage::Format_RGB888);
    // Seeded with the side, so the same side always gives the same noise.
    QRandomGenerator random(side);
    for (int y = 0; y < side; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(picture.scanLine(y)), picture.bytesPerLine() / 4);
    return picture;
}

// A page of numbered lines, each telling where it stands.
QByteArray pageText(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "<p>line " + QByteArray::number(i) + " of the page</p>\n";
    return text;
}

// A kept-alive server whose redirects carry a body of their own, as servers' do, and whose
// chains go through folders of their own, so a Location is resolved against where its
// redirect came from.
struct Chains {
    LoopbackHttpServer server;

    Chains() { server.setKeepAlive(true); }

    // Routes /<name>/<hops>/go -> /<name>/<hops - 1>/go -> ... -> /<name>/end; the hops
    // alternate between a relative and a whole Location. Returns the first address.
    QString route(const QString &name, int hops, LoopbackHttpServer::Reply end, bool withLength = true)
    {
        // withLength false sends the end chunked, as kFramings names it.
        end.withLength = withLength;
        server.route(QStringLiteral("/%1/end").arg(name), end);
        for (int hop = 1; hop <= hops; ++hop) {
            // Hop 1 points at ../end and hop n at ../(n - 1)/go: from /name/1/go, "../end"
            // resolves to /name/end.
            const QByteArray next = hop == 1 ? QByteArray("../end") : "../" + QByteArray::number(hop - 1) + "/go";
            // Odd hops give the relative Location as it is; even hops prefix it with their own
            // folder's whole address, such as base/page/2/../1/go, which still holds a "..".
            LoopbackHttpServer::Reply redirect = LoopbackHttpServer::redirect(
                hop % 2 ? next : (server.base() + QStringLiteral("/%1/%2/").arg(name).arg(hop)).toLatin1() + next);
            // The redirect's own body must be dropped, not taken into the final one.
            redirect.body = "<p>moved, see " + next + "</p>";
            redirect.withLength = withLength;
            server.route(QStringLiteral("/%1/%2/go").arg(name).arg(hop), redirect);
        }
        // With no hops the end itself is the first address, as the forbidden route uses it.
        return server.base() + (hops == 0 ? QStringLiteral("/%1/end").arg(name) : QStringLiteral("/%1/%2/go").arg(name).arg(hops));
    }
};

struct Framing {
    const char *name;
    bool withLength;
};
const Framing kFramings[] = {{"with a length", true}, {"chunked", false}};
// 20 is the longest chain the refusal test lets through.
const int kHops[] = {1, 2, 3, 20};

// One fetch with the access manager kept between fetches, as the viewer keeps it.
HttpResult fetch(QNetworkAccessManager *manager, const QString &address, HttpFetch::RedirectFilter filter)
{
    HttpFetch fetch(manager, QUrl(address), {30000, 60000, 4 * 1024 * 1024}, std::move(filter));
    QSignalSpy done(&fetch, &HttpFetch::done);
    // On no answer the result has status 0 and an error, so callers fail with a message instead of
    // hanging.
    if (!done.wait(30000))
        return {0, {}, {}, QStringLiteral("no answer")};
    return done.at(0).at(0).value<HttpResult>();
}

const auto kAnyAddress = [](const QUrl &) { return true; };

TEST(Redirects, APageOrPictureBehindRedirectsArrivesWholeEveryTime)
{
    const QByteArray page = pageText(400);
    const QByteArray picture = encoded(noise(420), "PNG");
    for (const Framing &framing : kFramings) {
        for (const int hops : kHops) {
            for (const auto &[kind, body] : {std::pair{"page", page}, std::pair{"picture", picture}}) {
                SCOPED_TRACE(QStringLiteral("a %1 %2 behind %3 redirects").arg(kind, framing.name).arg(hops).toStdString());
                // A new server per combination, so its request counts start at zero.
                Chains chains;
                const QString first = chains.route(kind, hops, LoopbackHttpServer::page(body), framing.withLength);
                // One manager for all fetches, so later fetches reuse kept-alive connections,
                // where a hop's leftover bytes could reach the next body.
                QNetworkAccessManager manager;
                int whole = 0;
                for (int i = 0; i < kFetches; ++i) {
                    const HttpResult r = fetch(&manager, first, kAnyAddress);
                    EXPECT_TRUE(r.ok()) << "fetch " << i << ": status " << r.status << ", " << r.error.toStdString();
                    EXPECT_EQ(r.url.toString().toStdString(), (chains.server.base() + "/" + kind + "/end").toStdString());
                    whole += r.body == body ? 1 : 0;
                    // A result that reports success with the wrong bytes is worse than a failure,
                    // so it is named apart.
                    if (r.ok() && r.body != body)
                        ADD_FAILURE() << "fetch " << i << " reported fine with " << r.body.size() << " bytes of "
                                      << body.size() << ", starting " << r.body.left(16).toHex().toStdString();
                }
                EXPECT_EQ(whole, kFetches);
                // Exactly one request of the end per fetch: no retries, no extra fetches.
                EXPECT_EQ(chains.server.requests(QStringLiteral("/%1/end").arg(kind)), kFetches);
            }
        }
    }
}

TEST(Redirects, ChainsThatDoNotEndOrLeaveTheAllowedAddressesAreRefused)
{
    Chains chains;
    // 20 hops arrive and 21 are refused.
    const QString longest = chains.route("longest", 20, LoopbackHttpServer::page("<p>end</p>"));
    const QString tooLong = chains.route("too-long", 21, LoopbackHttpServer::page("<p>end</p>"));
    chains.server.route("/loop", LoopbackHttpServer::redirect("/loop"));
    // Routed so that any request of /forbidden/end would show in its count.
    chains.route("forbidden", 0, LoopbackHttpServer::page("<p>forbidden</p>"));
    const QString toForbidden = chains.route("to-forbidden", 2, LoopbackHttpServer::redirect("/forbidden/end"));
    // The access manager reads local files too.
    QTemporaryFile local;
    ASSERT_TRUE(local.open());
    local.write("<p>a local file</p>");
    local.flush();
    const QUrl file = QUrl::fromLocalFile(local.fileName());
    const QString toFile = chains.route("to-file", 1, LoopbackHttpServer::redirect(file.toEncoded()));
    QList<QUrl> asked;
    // Records every address it is asked about and refuses only /forbidden paths; it passes the
    // local file, so that file's refusal comes from the fetch itself.
    const auto allowed = [&](const QUrl &next) {
        asked.append(next);
        return !next.path().startsWith("/forbidden");
    };
    const struct {
        const char *name;
        QString address;
        QString error;   // empty: the page arrives
    } cases[] = {
        {"20 redirects", longest, {}},
        {"21 redirects", tooLong, kRedirectsEndNowhere},
        {"a redirect to itself", chains.server.base() + "/loop", kRedirectsEndNowhere},
        {"a redirect out of the allowed addresses", toForbidden,
         QStringLiteral("redirect to %1/forbidden/end refused").arg(chains.server.base())},
        {"a redirect to a file", toFile, QStringLiteral("redirect to %1 refused").arg(file.toString())},
    };
    QNetworkAccessManager manager;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same manager serves every case in turn.
        const HttpResult r = fetch(&manager, c.address, allowed);
        EXPECT_EQ(r.error.toStdString(), c.error.toStdString());
        EXPECT_EQ(r.ok(), c.error.isEmpty());
        // Only the 20-hop case succeeds, and its end page is "<p>end</p>".
        EXPECT_EQ(r.body, c.error.isEmpty() ? QByteArray("<p>end</p>") : QByteArray());
    }
    // The 21-hop chain is refused before its end is ever requested.
    EXPECT_EQ(chains.server.requests("/too-long/end"), 0);
    EXPECT_EQ(chains.server.requests("/forbidden/end"), 0) << "asked for before it was checked";
    // The filter was asked about /forbidden/end, yet the server never saw it: the check comes
    // before the request.
    EXPECT_TRUE(asked.contains(QUrl(chains.server.base() + "/forbidden/end")));
}

// The viewer loads a page behind redirects that shows a picture behind redirects, named
// relative to where the page came from.
TEST(Redirects, TheViewerShowsAPageAndItsPictureBehindRedirectsWhole)
{
    const QByteArray text = pageText(60);
    const QImage picture = noise(420);
    const QByteArray pictureBytes = encoded(picture, "PNG");
    HTMLViewer viewer;
    // No load is cancelled.
    viewer.CancelLoad = [](const QUrl &) { return false; };
    // Every picture is waited for: what arrives is looked at here, not how soon.
    viewer.pictureWaitMs = 60000;
    viewer.trialBudget.wallMs = 60000;
    viewer.resize(744, 545);
    viewer.show();
    QTextDocument reference;
    // The viewer's text must equal what QTextDocument makes of the same page with an image in it.
    reference.setHtml(QString::fromUtf8(text + "<img src=\"x.png\">"));
    const QString expected = reference.toPlainText();
    // A page takes the viewer's trial a while: the hops where the fault was most seen.
    for (const Framing &framing : kFramings) {
        for (const int hops : {2, 3}) {
            SCOPED_TRACE(QStringLiteral("%1 behind %2 redirects").arg(framing.name).arg(hops).toStdString());
            Chains chains;
            // The picture is stored and looked up under this first address of its chain, not where
            // the chain ends.
            const QString shown = chains.route("picture", hops, LoopbackHttpServer::page(pictureBytes, "image/png"),
                                               framing.withLength);
            // Relative to the page's final address /page/end, this resolves to /picture/<hops>/go.
            const QByteArray source = "../picture/" + QByteArray::number(hops) + "/go";
            const QString first = chains.route("page", hops, LoopbackHttpServer::page(text + "<img src=\"" + source + "\">"),
                                               framing.withLength);
            for (int i = 0; i < kFetches; ++i) {
                QSignalSpy loaded(&viewer, &HTMLViewer::pageLoaded);
                QSignalSpy failed(&viewer, &HTMLViewer::loadFailed);
                viewer.LoadURL(first);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, 30000));
                if (!failed.isEmpty()) {
                    ADD_FAILURE() << "load " << i << ": " << failed.at(0).at(1).toString().toStdString();
                    continue;
                }
                EXPECT_EQ(viewer.pageUrl().toString().toStdString(), (chains.server.base() + "/page/end").toStdString());
                EXPECT_EQ(viewer.toPlainText().toStdString(), expected.toStdString()) << "load " << i;
                const QImage got = viewer.document()->resource(QTextDocument::ImageResource, QUrl(shown)).value<QImage>();
                // Converted back to RGB888 to compare pixel for pixel with the noise it was made
                // from.
                EXPECT_EQ(got.convertToFormat(QImage::Format_RGB888), picture) << "load " << i;
            }
            // The picture is fetched to its end once per load.
            EXPECT_EQ(chains.server.requests("/picture/end"), kFetches);
        }
    }
    // Scrolled to the bottom so the saved grab shows the picture below the lines.
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum());
    TestSupport::saveGrab(&viewer, "htmlviewer-behind-redirects");
}

} // namespace
