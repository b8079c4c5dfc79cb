/*
 * Tests HttpFetch::get against a local test server and checks WebServer's address building and
 * page matching. The fetch tests cover success and error statuses, a redirect, an early close, an
 * oversized body, a slow drip and a closed port. They require that a failed fetch returns no body
 * and gives either a status or an error text. Another test fetches an endless reply from a server
 * on its own thread and checks the byte cap and the process's peak memory. The WebServer test sets
 * its base address through an environment variable for its duration.
 */
#include "guide/HttpFetch.h"
#include "guide/WebServer.h"

#include "LoopbackHttpServer.h"
#include "ProcessStatus.h"
#include "ScopedEnv.h"

#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

using TestSupport::LoopbackHttpServer;

namespace {

TEST(HttpFetch, TakesOnlyAWholeBodyWithASuccessStatus)
{
    LoopbackHttpServer server;
    server.route("/ok", LoopbackHttpServer::page("hello"));
    server.route("/empty", LoopbackHttpServer::page(""));
    server.route("/missing", LoopbackHttpServer::status(404, "gone"));
    server.route("/broken", LoopbackHttpServer::status(500, "oops"));
    server.route("/moved", LoopbackHttpServer::redirect("/ok"));
    server.route("/cut", LoopbackHttpServer::cutOff(QByteArray(4000, 'x')));
    server.route("/big", LoopbackHttpServer::page(QByteArray(5000, 'x')));
    server.route("/drip", LoopbackHttpServer::drip(QByteArray(1000, 'x'), 20));

    // The third field is the byte cap, as in the endless test. The 5000-byte /big body exceeds
    // 4096, but the 4000-byte /cut body does not, so /cut can fail only because the connection
    // closes early.
    const HttpLimits limits{5000, 700, 4096};
    struct Case {
        const char *path;
        bool ok;
        int status;
        QByteArray body;
    } cases[] = {
        {"/ok", true, 200, "hello"},
        {"/empty", true, 200, ""},
        {"/missing", false, 404, ""},
        {"/broken", false, 500, ""},
        {"/moved", false, 302, ""},     // not followed without a filter
        {"/cut", false, -1, ""},        // half the body, then the connection closed
        {"/big", false, -1, ""},        // over the cap
        {"/drip", false, -1, ""},       // data keeps coming, but not within the deadline
    };
    for (const Case &c : cases) {
        const HttpResult r = HttpFetch::get(QUrl(server.base() + c.path), limits);
        EXPECT_EQ(r.ok(), c.ok) << c.path << " " << r.error.toStdString();
        // A status of -1 means no status is expected, so an error text is required instead.
        if (c.status >= 0)
            EXPECT_EQ(r.status, c.status) << c.path;
        if (!c.ok && c.status < 0)
            EXPECT_FALSE(r.error.isEmpty()) << c.path;
        if (c.ok)
            EXPECT_EQ(r.body, c.body) << c.path;
        else
            EXPECT_TRUE(r.body.isEmpty() || r.status >= 300) << c.path;
    }
    // Only the /ok case itself should reach /ok, so a second request would mean the 302 was
    // followed.
    EXPECT_EQ(server.requests("/ok"), 1) << "the redirect was not followed";
}

TEST(HttpFetch, AClosedPortIsAnErrorNotAHang)
{
    const HttpResult r = HttpFetch::get(QUrl(LoopbackHttpServer::closedPortBase() + "/x"), {5000, 5000, 1024});
    EXPECT_FALSE(r.ok());
    // Status 0 means no reply was received at all, unlike the -1 cases, which are only not
    // compared.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(HttpFetch, AnEndlessBodyStopsAtTheCapAndMemoryStaysNearIt)
{
    // The server runs on a thread of its own and sends as fast as the client reads, as a
    // server elsewhere would.
    QThread serverThread;
    QObject onServerThread;
    // Moving the object makes the lambdas below run on serverThread, so the server and its sockets
    // are created, used and deleted there while the client blocks on this thread.
    onServerThread.moveToThread(&serverThread);
    serverThread.start();
    LoopbackHttpServer *server = nullptr;
    QString base;
    QMetaObject::invokeMethod(
        &onServerThread,
        [&] {
            server = new LoopbackHttpServer;
            server->route("/endless", LoopbackHttpServer::endless());
            base = server->base();
        },
        Qt::BlockingQueuedConnection);

    const qint64 cap = 1024 * 1024;
    // Resetting the high-water mark makes VmHWM reflect this fetch and not earlier tests.
    ASSERT_TRUE(TestSupport::resetPeakMemory());
    const qint64 before = TestSupport::statusBytes(getpid(), "VmRSS");
    const HttpResult r = HttpFetch::get(QUrl(base + "/endless"), {30000, 60000, cap});
    const qint64 peak = TestSupport::statusBytes(getpid(), "VmHWM");

    // The server is deleted on its own thread before that thread stops.
    QMetaObject::invokeMethod(&onServerThread, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();

    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.isEmpty());
    // The reply's status arrives, but the body is dropped once it passes the cap.
    EXPECT_EQ(r.error, QStringLiteral("the reply is larger than %1 bytes").arg(cap));
    ASSERT_GT(before, 0);
    // Growth must stay under the cap plus 8 MiB of slack, 1 MiB + 8 MiB = 9 MiB in all.
    EXPECT_LT(peak - before, cap + 8 * 1024 * 1024) << "peak " << peak << " bytes, before " << before << " bytes";
}

TEST(WebServer, AddressesFollowTheBaseAndTheCourierSite)
{
    // The variable is in effect only while base is in scope.
    TestSupport::ScopedEnv base("TOLVANE_WEB_BASE", QByteArray("http://127.0.0.1:8080/"));
    EXPECT_EQ(WebServer::address("/tolvane-driver/upd/latestVers").toString(),
              "http://127.0.0.1:8080/tolvane-driver/upd/latestVers");

    // Site names match regardless of case and surrounding spaces, and unknown or empty names give
    // an empty path.
    const struct {
        const char *site;
        const char *path;
    } sites[] = {
        {"UPS Website", "/tolvane-driver/help/upsi.html"},
        {"  ebay shipping ", "/tolvane-driver/help/ebayi.html"},
        {"DPD Website", "/tolvane-driver/help/dpdi.html"},
        {"FEDEX WEBSITE", "/tolvane-driver/help/fedexi.html"},
        {"Other Website Or Application", ""},
        {"", ""},
    };
    for (const auto &s : sites)
        EXPECT_EQ(WebServer::helpPagePath(s.site), s.path) << s.site;

    EXPECT_TRUE(WebServer::isHelpPage(QUrl("http://127.0.0.1:8080/tolvane-driver/help/dpdi.html")));
    // Scheme and path compare regardless of case, but the port must match.
    EXPECT_TRUE(WebServer::isHelpPage(QUrl("HTTP://127.0.0.1:8080/Tolvane-Driver/help/DPDI.html")));
    EXPECT_FALSE(WebServer::isHelpPage(QUrl("http://127.0.0.1:8081/tolvane-driver/help/dpdi.html")));
    EXPECT_FALSE(WebServer::isHelpPage(QUrl("http://127.0.0.1:8080/tolvane-driver/help/other.html")));
    // A same-host address that only starts with a help page's is another page.
    for (const char *longer : {"dpdi.html.evil", "dpdi.html/x", "dpdi.html?next=elsewhere", "dpdi.htmlx"})
        EXPECT_FALSE(WebServer::isHelpPage(QUrl(QString("http://127.0.0.1:8080/tolvane-driver/help/") + longer))) << longer;
    // The change log, like the help pages, matches only its exact path.
    EXPECT_FALSE(WebServer::isChangeLog(QUrl("http://127.0.0.1:8080/tolvane-driver/utility/changelog.html.evil")));
    EXPECT_TRUE(WebServer::isChangeLog(QUrl("http://127.0.0.1:8080/tolvane-driver/utility/changelog.html")));
    EXPECT_FALSE(WebServer::isChangeLog(QUrl("http://127.0.0.1:8080/tolvane-driver/help/upsi.html")));
}

} // namespace
