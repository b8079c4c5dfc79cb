/*
 * Tests the update check: how the server's reply is split into a version and a text, when the
 * versions count as different, and when the update notice appears. Each check asks a loopback
 * server, reached through TOLVANE_WEB_BASE, for the kLatest path, and a test sets that route's
 * reply before checking. runCheck polls for a visible updateAvailable window, records its
 * updateLink and presses Remind Me Later. The Notice fixture adds a temporary root with the
 * support folder, where Skip This Version writes updF.
 */
#include "guide/HTMLViewer.h"
#include "guide/UpdateCheck.h"
#include "guide/updateAvailable.h"

#include "Artifacts.h"
#include "LoopbackHttpServer.h"
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "widgets/ButtonBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using TestSupport::LoopbackHttpServer;

namespace {

constexpr const char *kLatest = "/tolvane-driver/upd/latestVers";

// The cases show that split keeps only the text between the first and second semicolons and trims
// no spaces or line ends. A reply with no semicolon gives an empty text, so
// "1.2;notes;ignored;more" gives "1.2" and "notes", and "1.2" gives "1.2" and "".
TEST(UpdateCheck, TheReplySplitsAtTheFirstTwoSemicolons)
{
    const struct {
        const char *reply;
        const char *version;
        const char *text;
    } cases[] = {
        {"1.2;notes", "1.2", "notes"},
        {"1.2;notes;ignored;more", "1.2", "notes"},
        {"1.2", "1.2", ""},
        {"1.2\n", "1.2\n", ""},
        {" 1.2 ; x ", " 1.2 ", " x "},
        {";only text", "", "only text"},
    };
    for (const auto &c : cases) {
        const UpdateCheck::Reply r = UpdateCheck::split(c.reply);
        EXPECT_EQ(r.version, c.version) << c.reply;
        EXPECT_EQ(r.updateText, c.text) << c.reply;
    }
    // differs ignores letter case only, so "1.0B" and "1.0b" match but a trailing "\n" makes a
    // difference.
    EXPECT_FALSE(UpdateCheck::differs("1.0B", "1.0b"));
    EXPECT_TRUE(UpdateCheck::differs("0.9", "1.0"));
    EXPECT_TRUE(UpdateCheck::differs("1.0\n", "1.0"));
}

// Runs the check against the loopback server; the notice it shows (if any) is read and
// closed as soon as it is up.
struct Check {
    bool shown = false;
    QString updateLink;
};
// The timer's timeouts are handled only while checkForUpdates runs the event loop. Pushing remBtn
// closes the notice so the check can end, and updateLink is read before that push.
Check runCheck(const QString &longVersion, const HttpLimits &limits = UpdateCheck::versionLimits())
{
    Check seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *notice = qobject_cast<updateAvailable *>(w); notice && notice->isVisible()) {
                seen.updateLink = notice->updateLink;
                notice->remBtn->push();
            }
        }
    });
    poll.start(20);
    // shown is what checkForUpdates returns; updateLink stays empty unless a notice was seen.
    seen.shown = UpdateCheck::checkForUpdates(longVersion, nullptr, limits);
    return seen;
}

// The running version is "1.0b": a "1.0B" reply equals it apart from case, so nothing shows, while
// "1.0b\n" differs by its line end and shows. The notice's updateLink is the reply's text part. A
// 404 page, a cut-off body, an empty body and one padded past 2 MiB all show nothing.
TEST(UpdateCheck, OnlyAnotherVersionInAWholeSuccessfulReplyShowsTheNotice)
{
    LoopbackHttpServer server;
    TestSupport::ScopedEnv base("TOLVANE_WEB_BASE", server.base().toUtf8());
    const struct {
        const char *name;
        LoopbackHttpServer::Reply reply;
        bool shown;
        const char *updateLink;
    } cases[] = {
        {"same version, other letter case", LoopbackHttpServer::page("1.0B;notes"), false, ""},
        {"older version", LoopbackHttpServer::page("0.9;notes;x"), true, "notes"},
        {"newer version, no text", LoopbackHttpServer::page("2.0"), true, ""},
        {"trailing line end", LoopbackHttpServer::page("1.0b\n"), true, ""},
        {"empty reply", LoopbackHttpServer::page(""), false, ""},
        {"404", LoopbackHttpServer::status(404, "0.1;not found page"), false, ""},
        {"cut off", LoopbackHttpServer::cutOff("0.9;notes that never end"), false, ""},
        {"too large", LoopbackHttpServer::page("0.9;" + QByteArray(2 * 1024 * 1024, 'x')), false, ""},
    };
    for (const auto &c : cases) {
        // Every case reuses one server and replaces only the reply on kLatest.
        server.route(kLatest, c.reply);
        const Check seen = runCheck("1.0b");
        EXPECT_EQ(seen.shown, c.shown) << c.name;
        EXPECT_EQ(seen.updateLink, c.updateLink) << c.name;
    }
}

TEST(UpdateCheck, AClosedPortOrASlowDripShowsNothingAndReturns)
{
    {
        TestSupport::ScopedEnv base("TOLVANE_WEB_BASE", LoopbackHttpServer::closedPortBase().toUtf8());
        EXPECT_FALSE(runCheck("1.0").shown);
    }
    LoopbackHttpServer server;
    TestSupport::ScopedEnv base("TOLVANE_WEB_BASE", server.base().toUtf8());
    server.route(kLatest, LoopbackHttpServer::drip("0.9;slowly", 50));
    // Data keeps arriving, so only the overall deadline ends it.
    EXPECT_FALSE(runCheck("1.0", {30000, 300, 1024}).shown);
    // Exactly one request means the check does not retry after its deadline.
    EXPECT_EQ(server.requests(kLatest), 1);
}

// Members are built in declaration order, so server exists before base reads server.base(), and
// root exists before support is taken from it.
struct Notice : ::testing::Test {
    LoopbackHttpServer server;
    TestSupport::ScopedEnv base{"TOLVANE_WEB_BASE", server.base().toUtf8()};
    TestSupport::TempRoot root;
    QString support = root("/Library/Application Support/Tolvane");
    void SetUp() override { root.mkpath("/Library/Application Support/Tolvane"); }
};

// The change log comes from the loopback base. A clicked link emits loadRefused and sends no
// request, and Remind Me Later deletes the notice, which nulls the QPointer, without touching
// updF.
TEST_F(Notice, ShowsTheChangeLogAndNothingElse)
{
    server.route("/tolvane-driver/utility/changelog.html",
                 LoopbackHttpServer::page("<h2>1.1</h2><ul><li>Faster label extraction</li><li>Fixes</li></ul>"
                                          "<a href=\"/tolvane-driver/help/upsi.html\">help</a>"));
    QPointer<updateAvailable> notice = new updateAvailable;
    QSignalSpy loaded(notice->releaseHTML, &HTMLViewer::pageLoaded);
    notice->show();
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_TRUE(notice->releaseHTML->toPlainText().contains("Faster label extraction"));
    TestSupport::saveGrab(notice, "updateAvailable");

    QSignalSpy refused(notice->releaseHTML, &HTMLViewer::loadRefused);
    Q_EMIT notice->releaseHTML->anchorClicked(QUrl("/tolvane-driver/help/upsi.html"));
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(server.requests("/tolvane-driver/help/upsi.html"), 0);

    notice->remBtn->push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }));
    EXPECT_FALSE(QFile::exists(support + "/updF")) << "Remind Me Later writes nothing";
}

// Skip This Version replaces the whole older text with updVers and adds no line end. Pushing it
// again gives the same file, and an empty updVers leaves an empty file rather than removing it,
// all without a message.
TEST_F(Notice, SkipThisVersionReplacesUpdFWithExactlyUpdVers)
{
    TestSupport::writeFile(support + "/updF", "an older, longer text\n");
    TestSupport::CapturedMessages messages;
    QPointer<updateAvailable> notice = new updateAvailable;
    notice->show();
    notice->updVers = "1.2";
    notice->skipBtn->push();
    EXPECT_EQ(TestSupport::readFile(support + "/updF"), "1.2");
    notice->skipBtn->push();
    EXPECT_EQ(TestSupport::readFile(support + "/updF"), "1.2");
    EXPECT_TRUE(notice->isVisible()) << "Skip This Version leaves the notice open";
    notice->updVers.clear();
    notice->skipBtn->push();
    EXPECT_TRUE(QFile::exists(support + "/updF"));
    EXPECT_EQ(TestSupport::readFile(support + "/updF"), "");
    EXPECT_TRUE(messages.texts().isEmpty());
    delete notice;
}

// The single message must name the updF path that could not be written.
TEST_F(Notice, AFailedWriteOfUpdFSaysSo)
{
    // A folder in updF's place cannot be replaced by the file.
    ASSERT_TRUE(QDir().mkpath(support + "/updF/inside"));
    TestSupport::CapturedMessages messages;
    updateAvailable notice;
    notice.updVers = "1.2";
    notice.skipBtn->push();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(support + "/updF")) << messages.texts().first().toStdString();
}

} // namespace
