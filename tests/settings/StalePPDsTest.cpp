// Removal of PPD files whose queue is gone, against the private cupsd.
#include "SettingsFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// The PPD folder, placed under the fixture's temporary root by root(). The tests create and list
// their files here.
const char kFolder[] = "/Library/Printers/Tolvane/PPDS";

// A scheduler on a loopback port that answers every request with one IPP status, from a
// thread of its own, since the caller waits for the answer without an event loop.
class AnsweringScheduler
{
public:
    // Binds to loopback with port zero, since address is zero-initialized, so the system picks a
    // free port and getsockname reads it back. If any step fails, the constructor returns with
    // m_port still 0, so listening() is false and no thread starts.
    explicit AnsweringScheduler(quint16 status)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(m_listener, 8) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The answer bytes are built once and held by the thread. The thread answers each accepted
        // connection in turn and closes it.
        m_thread = std::thread([this, answer = answerWith(status)] {
            // Ends when the listener is shut down.
            for (int client; (client = ::accept(m_listener, nullptr, nullptr)) >= 0; ::close(client))
                serve(client, answer);
        });
    }
    // shutdown wakes the thread blocked in accept so its loop ends. Joining before close keeps the
    // descriptor open while the thread still uses it.
    ~AnsweringScheduler()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }

    bool listening() const { return m_port != 0; }
    // The address for CUPS_SERVER.
    QByteArray server() const { return "127.0.0.1:" + QByteArray::number(m_port); }

private:
    // An HTTP answer that carries an IPP response with the status and only the attributes
    // every response holds.
    static QByteArray answerWith(quint16 status)
    {
        // Two version bytes come first, then the status as two big-endian bytes; for example,
        // 0x0406 gives 0x04 then 0x06.
        QByteArray ipp("\x02\x00", 2);
        ipp += char(status >> 8);
        ipp += char(status & 0xff);
        ipp += QByteArray("\x00\x00\x00\x01\x01", 5);   // the request's number, the operation group
        // Each attribute is its tag byte, then the name and then the value, each preceded by its
        // length as two big-endian bytes.
        const auto attribute = [&ipp](char tag, const QByteArray &name, const QByteArray &value) {
            ipp += tag;
            for (const QByteArray &part : {name, value}) {
                ipp += char(part.size() >> 8);
                ipp += char(part.size() & 0xff);
                ipp += part;
            }
        };
        attribute('\x47', "attributes-charset", "utf-8");
        attribute('\x48', "attributes-natural-language", "en");
        // Closes the attribute groups. Content-Length below is counted from this finished IPP
        // body.
        ipp += '\x03';
        return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + QByteArray::number(ipp.size())
               + "\r\nConnection: close\r\n\r\n" + ipp;
    }

    // Reads one request whole (its head, then its body by its length or to its last chunk),
    // then answers.
    static void serve(int client, const QByteArray &answer)
    {
        QByteArray request;
        char buffer[4096];
        const auto readMore = [&] {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n > 0)
                request.append(buffer, n);
            return n > 0;
        };
        // recv may deliver the head in pieces, so reading repeats until the blank line that ends
        // it. A closed or failed read drops the request without an answer.
        while (!request.contains("\r\n\r\n"))
            if (!readMore())
                return;
        const qsizetype bodyStart = request.indexOf("\r\n\r\n") + 4;
        // Lowercased so header names match whatever letter case the client sends.
        const QByteArray head = request.left(bodyStart).toLower();
        // A client that sent this header waits for the interim reply before it sends the body. The
        // 25 is the length of that reply.
        if (head.contains("expect: 100-continue"))
            ::send(client, "HTTP/1.1 100 Continue\r\n\r\n", 25, MSG_NOSIGNAL);
        const qsizetype field = head.indexOf("content-length:");
        if (field >= 0) {
            // sizeof counts the terminating NUL, hence the minus one. The value runs to the end of
            // that header line.
            const qsizetype from = field + qsizetype(sizeof "content-length:") - 1;
            const qsizetype length = head.mid(from, head.indexOf("\r\n", field) - from).trimmed().toLongLong();
            while (request.size() < bodyStart + length)
                if (!readMore())
                    return;
        } else if (head.contains("transfer-encoding: chunked")) {
            // A chunked body ends with the zero-length chunk and its blank line.
            while (!request.endsWith("0\r\n\r\n"))
                if (!readMore())
                    return;
        }
        ::send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        ::shutdown(client, SHUT_WR);
        // Reads until the client closes, so the socket is not closed with unread input pending.
        while (readMore()) {
        }
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// A fixture that sends privileged commands through a logging script, works in its own folder, and
// removes every queue it added.
class StalePPDs : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Every test here talks to a running CUPS scheduler, so the fixture stops at once if none
        // is running.
        ASSERT_TRUE(TestSupport::cupsRunning());
        TestSupport::holdFixtureCredentials();
        // Every privileged command is logged, then run by the fake runner.
        previousRunner = qgetenv("TOLVANE_ADMIN_RUNNER");
        const QString runner = work.filePath("logging-runner");
        // The script appends its first argument to commands.log, then runs the previous runner
        // with every argument. commands() therefore lists one line per privileged command run.
        TestSupport::writeFile(runner,
                               QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexec '%2' \"$@\"\n")
                                   .arg(log(), QString::fromLocal8Bit(previousRunner))
                                   .toUtf8(),
                               0755);
        qputenv("TOLVANE_ADMIN_RUNNER", runner.toLocal8Bit());
        previousDir = QDir::currentPath();
        // Makes the temporary folder the working folder, so anything a command creates by relative
        // path lands there. HostileFileNamesRunNothing looks for such files in work.
        QDir::setCurrent(work.path());
        // Tests run side by side on one scheduler: each one's queue is its own.
        live = QString("Stale") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    void TearDown() override
    {
        QDir::setCurrent(previousDir);
        qputenv("TOLVANE_ADMIN_RUNNER", previousRunner);
        // Queues are removed after the runner and the folder are restored and before
        // SettingsFixture::TearDown.
        for (const QString &q : queues)
            TestSupport::cups("lpadmin", {"-x", q});
        SettingsFixture::TearDown();
    }

    QString log() const { return work.filePath("commands.log"); }
    QStringList commands() const
    {
        return QString::fromUtf8(TestSupport::readFile(log())).split(u'\n', Qt::SkipEmptyParts);
    }
    void addQueue(const QString &name)
    {
        // A raw queue whose device writes into the capture folder. -E enables it.
        const auto r = TestSupport::cups("lpadmin", {"-p", name, "-v", "capture://" + TestSupport::captureDir(),
                                                     "-m", "raw", "-E"});
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        queues << name;
    }
    void addFiles(const QStringList &names)
    {
        for (const QString &n : names)
            TestSupport::writeFile(root(QString(kFolder) + "/" + n), "*PPD-Adobe: \"4.3\"\n");
    }
    QStringList files() const
    {
        // Hidden files are listed too, so a file named only ".ppd" shows up. The list is sorted by
        // name.
        return QDir(root(kFolder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TestSupport::TempRoot root;
    QTemporaryDir work;
    QByteArray previousRunner;
    QString previousDir;
    QStringList queues;
    QString live;
};

TEST_F(StalePPDs, NoFolderRunsNoCommand)
{
    UtilityMod::RemoveOldPPDs();
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(StalePPDs, LiveQueuesKeepTheirFilesOrphansGo)
{
    addQueue(live);
    // The suffix check ignores case, so StaleGone2.ppd and odd.name.Ppd go. A file named only
    // ".ppd" and notes.txt are not taken for PPDs and stay.
    addFiles({live + ".PPD", "StaleGone.PPD", "StaleGone2.ppd", "notes.txt", ".ppd", "odd.name.Ppd"});
    UtilityMod::RemoveOldPPDs();
    EXPECT_EQ(files(), QStringList({".ppd", live + ".PPD", "notes.txt"}));
    // The scheduler is asked in process: no privileged command per file.
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

TEST_F(StalePPDs, HostileFileNamesRunNothing)
{
    // These names hold shell syntax, and one starts with a dash. None may create a pwned file in
    // the working folder or run a command, yet each is removed like any other file without a
    // queue.
    const QStringList hostile{"a;touch pwned1.PPD", "$(touch pwned2).PPD", "`touch pwned3`.PPD", "q'x;touch pwned4'.PPD",
                              "-h.PPD"};
    addFiles(hostile);
    UtilityMod::RemoveOldPPDs();
    const QStringList created = QDir(work.path()).entryList({"pwned*"}, QDir::Files);
    EXPECT_TRUE(created.isEmpty()) << created.join(", ").toStdString();
    EXPECT_TRUE(files().isEmpty()) << "none of them has a queue";
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

TEST_F(StalePPDs, NothingIsDeletedWhileTheSchedulerIsDown)
{
    addFiles({"StaleA.PPD", "StaleB.PPD"});
    const QByteArray server = qgetenv("CUPS_SERVER");
    // Points the client at a socket path where nothing listens, so the list of queues cannot be
    // read.
    qputenv("CUPS_SERVER", work.filePath("no-cupsd.sock").toLocal8Bit());
    UtilityMod::RemoveOldPPDs();
    qputenv("CUPS_SERVER", server);
    EXPECT_EQ(files(), QStringList({"StaleA.PPD", "StaleB.PPD"}));
    // No lpoptions command is run as a fallback while the scheduler cannot be reached.
    EXPECT_TRUE(commands().filter("lpoptions").isEmpty());
}

// A scheduler that answers the list of queues with an error proves no queue absent: every
// file stays. Its "not found" is the answer of a scheduler without queues.
TEST_F(StalePPDs, AnErrorAnswerToTheListOfQueuesDeletesNothing)
{
    const QStringList stored{"StaleA.PPD", "StaleB.PPD"};
    const struct {
        const char *name;
        quint16 status;
        QStringList kept;
    } cases[] = {
        {"not found: no queues", 0x0406, {}},
        {"forbidden", 0x0401, stored},
        {"bad request", 0x0400, stored},
        {"internal error", 0x0500, stored},
    };
    const QByteArray server = qgetenv("CUPS_SERVER");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two files. The scheduler lives only for one iteration,
        // and its destructor shuts it down before the next case.
        QDir(root(kFolder)).removeRecursively();
        addFiles(stored);
        const AnsweringScheduler scheduler(c.status);
        ASSERT_TRUE(scheduler.listening());
        qputenv("CUPS_SERVER", scheduler.server());
        UtilityMod::RemoveOldPPDs();
        // Restored before the check, so a failed expectation still leaves later cases and tests on
        // the real scheduler.
        qputenv("CUPS_SERVER", server);
        EXPECT_EQ(files(), c.kept) << c.name;
    }
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

// Listing the queues needs no rights: the check decides alike with refused credentials.
TEST_F(StalePPDs, TheCheckNeedsNoCredentials)
{
    addQueue(live);
    addFiles({"StaleA.PPD", live + ".PPD"});
    // The wrong password is set only for this call. holdFixtureCredentials runs again right after
    // it, before the checks.
    App::instance()->userPass = QStringLiteral("wrong");
    UtilityMod::RemoveOldPPDs();
    TestSupport::holdFixtureCredentials();
    EXPECT_EQ(files(), QStringList({live + ".PPD"}));
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

// What the one question to the scheduler decides, file by file.
TEST_F(StalePPDs, OneQuestionDecidesEachFile)
{
    addQueue(live);
    // lowerFile names the live queue in lower case: matching a file to a queue ignores case.
    const QString liveFile = live + ".PPD", lowerFile = live.toLower() + ".ppd";
    const struct {
        const char *name;
        QStringList files;
        bool schedulerAnswers;
        QStringList kept;
    } cases[] = {
        {"a queue present", {liveFile}, true, {liveFile}},
        {"a queue present, named in another case", {lowerFile}, true, {lowerFile}},
        {"a queue absent", {"StaleGone.PPD"}, true, {}},
        {"files that are no PPD", {"notes.txt", ".ppd", "StaleGone.PPD.bak"}, true,
         {".ppd", "StaleGone.PPD.bak", "notes.txt"}},
        {"present and absent side by side", {"StaleGone.PPD", liveFile, "odd.name.Ppd"}, true, {liveFile}},
        {"the scheduler stopped", {"StaleGone.PPD", liveFile}, false, {"StaleGone.PPD", liveFile}},
    };
    const QByteArray server = qgetenv("CUPS_SERVER");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root(kFolder)).removeRecursively();
        addFiles(c.files);
        // Only the last case points the client away, and CUPS_SERVER is put back after every call.
        if (!c.schedulerAnswers)
            qputenv("CUPS_SERVER", work.filePath("no-cupsd.sock").toLocal8Bit());
        UtilityMod::RemoveOldPPDs();
        qputenv("CUPS_SERVER", server);
        EXPECT_EQ(files(), c.kept) << c.name;
    }
    EXPECT_TRUE(commands().isEmpty()) << commands().join(" | ").toStdString();
}

} // namespace
