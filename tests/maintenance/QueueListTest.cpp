// The queue list asks the scheduler one question however many queues there are, and runs
// no command: the private cupsd is reached through a local socket that forwards every
// byte and counts the requests it carries.
#include "MaintenanceFixture.h"

#include "ScopedEnv.h"

#include "maintenance/QueueList.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QTest>
#include <QThread>

namespace {

// Forwards each connection to the private cupsd, in a thread of its own: the listing
// blocks the thread that asks.
class CountingForwarder : public QThread
{
public:
    explicit CountingForwarder(const QString &path)
        : m_path(path)
    {
    }
    ~CountingForwarder() override
    {
        quit();
        wait();
    }
    bool listening()
    {
        QMutexLocker lock(&m_mutex);
        return m_listening;
    }
    // The HTTP requests clients sent so far.
    int requests()
    {
        QMutexLocker lock(&m_mutex);
        return int(m_sent.count("POST /"));
    }

protected:
    void run() override
    {
        QLocalServer server;
        {
            QMutexLocker lock(&m_mutex);
            m_listening = server.listen(m_path);
        }
        QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
            while (QLocalSocket *client = server.nextPendingConnection()) {
                auto *cups = new QLocalSocket(client);
                cups->connectToServer(TestSupport::cupsSocket());
                cups->waitForConnected();
                QObject::connect(client, &QLocalSocket::readyRead, cups, [this, client, cups] {
                    const QByteArray bytes = client->readAll();
                    {
                        QMutexLocker lock(&m_mutex);
                        m_sent += bytes;
                    }
                    cups->write(bytes);
                });
                QObject::connect(cups, &QLocalSocket::readyRead, client, [client, cups] { client->write(cups->readAll()); });
                QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
                QObject::connect(cups, &QLocalSocket::disconnected, client, &QLocalSocket::disconnectFromServer);
            }
        });
        exec();
    }

private:
    QString m_path;
    QMutex m_mutex;
    bool m_listening = false;
    QByteArray m_sent;
};

class QueueListOnCups : public MaintenanceFixture
{
};

TEST_F(QueueListOnCups, OneQuestionForAnyNumberOfQueues)
{
    for (const int count : {1, 12}) {
        SCOPED_TRACE(count);
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            const QString queue = QString("MntList%1x%2").arg(count).arg(i, 2, 10, QChar('0'));
            plainQueue(queue, "Desk " + queue, queue + ".PPD");
            expected << "Desk " + queue + "|" + queue;
        }
        writePPD(QString("MntListGhost%1.PPD").arg(count), "*QuasiSet0: \"Name=MntListGhost;\"\r");
        logCommands();

        const QTemporaryDir dir(QDir::tempPath() + "/tolvane-forward-XXXXXX");
        CountingForwarder forwarder(dir.filePath("cups.sock"));
        forwarder.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return forwarder.listening(); }));
        QList<QueueList::Row> rows;
        {
            const TestSupport::ScopedEnv server("CUPS_SERVER", dir.filePath("cups.sock").toUtf8());
            rows = QueueList::installedQueues();
        }
        QStringList listed;
        for (const QueueList::Row &row : rows)
            if (row.queue.startsWith(QString("MntList%1x").arg(count)))
                listed << row.description + "|" + row.queue;
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(forwarder.requests(), 1);
        EXPECT_TRUE(commandsRun().isEmpty()) << commandsRun().join(" | ").toStdString();
    }
}

// Names are the scheduler's to compare: a PPD whose name differs from its queue's only in
// letter case still lists the queue.
TEST_F(QueueListOnCups, QueueNamesWithoutCase)
{
    plainQueue("MntCaseDesk", "Case Desk");
    writePPD("mntcasedesk.PPD", "*QuasiSet0: \"Name=MntCaseDesk;\"\r");
    fill();
    EXPECT_EQ(rows(), QStringList({"Case Desk|mntcasedesk"}));
}

} // namespace
