/*
 * Tests what each network user does when the network module is taken from a shared-object file
 * that does not exist. IP literals are refused, connections and HTTP gets fail with the module's
 * file name in the reason and send nothing, and the shared-printer query reports the load failure.
 * The fixture swaps the module in SetUp and puts Modules::kNetwork back in TearDown, so later
 * tests get the real module.
 */
#include "discovery/AddressCheck.h"
#include "discovery/NetworkAddress.h"
#include "discovery/SharedPrinterQuery.h"
#include "guide/HttpFetch.h"
#include "platform/Modules.h"
#include "platform/Network.h"

#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// The network taken from a module file that is not there: every use fails, closed, and says why.
class MissingNetworkModule : public ::testing::Test
{
protected:
    void SetUp() override { Network::useModule(QStringLiteral("tolvane-missing.so")); }
    void TearDown() override { Network::useModule(QLatin1String(Modules::kNetwork)); }
};

TEST_F(MissingNetworkModule, IpLiteralsAreRefusedNotLetThrough)
{
    // AddressProblem returns an empty string for an accepted address. Host names and dotted quads
    // pass without the module, while IPv6 literals, bracketed or bare, are refused.
    const struct {
        const char *typed;
        bool ok;
    } cases[] = {
        {"printer.local:9100", true},   // host names need no module
        {"192.168.1.20", true},         // a dotted quad passes the host name rule itself
        {"[::1]:631", false},
        {"[fe80::1%eth0]", false},
        {"::1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Discovery::AddressProblem(c.typed).isEmpty(), c.ok) << c.typed;
}

TEST_F(MissingNetworkModule, AListeningPortIsASocketError)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // Even with a listener on the port, the check gives kSocketError rather than reaching it.
    EXPECT_EQ(Discovery::checkconnection("127.0.0.1", QString::number(server.serverPort()), 3000),
              QLatin1String(Discovery::kSocketError));
}

TEST_F(MissingNetworkModule, AGetEndsWithTheReasonAndSendsNothing)
{
    TestSupport::LoopbackHttpServer server;
    server.route("/ok", TestSupport::LoopbackHttpServer::page("hello"));
    const HttpResult r = HttpFetch::get(QUrl(server.base() + "/ok"), {5000, 5000, 1024});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_TRUE(r.error.contains("tolvane-missing.so")) << r.error.toStdString();
    // The server never saw the request.
    EXPECT_EQ(server.requests("/ok"), 0);
}

TEST_F(MissingNetworkModule, TheSharedPrinterSocketShowsWhyItCannotBind)
{
    SharedPrinterQuery query;
    QObject::connect(&query, &SharedPrinterQuery::errorOccurred, &query, &SharedPrinterQuery::BvnPrinterSocket_Error);
    TestSupport::CapturedMessages messages;
    EXPECT_FALSE(query.Connect());
    query.GetAvailableBrevanPrinters();   // a query fails the same way, and sends nothing
    const QStringList texts = messages.texts();
    // One message comes from Connect and one from the query, both through BvnPrinterSocket_Error
    // connected above.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("Error: -1\nThe network module tolvane-missing.so cannot be loaded: "))
        << texts[0].toStdString();
    EXPECT_EQ(texts[1], texts[0]);
    query.BvnPrinterSocket_DataAvailable();
}

} // namespace
