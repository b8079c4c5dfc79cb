#pragma once

#include "discovery/AvailablePrinters.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QHostAddress;
class QUdpSocket;

namespace UtilityMod {

// Largest answer datagram read; longer ones are dropped unread.
inline constexpr qsizetype kMaxBrevanAnswerBytes = 8192;
// Bounds that keep a flood of answers from freezing the window or growing memory:
// entries read from one answer, devices taken from one sender and from one run.
inline constexpr int kMaxBrevanEntriesPerAnswer = 64;
inline constexpr int kMaxBrevanPrintersPerSender = 128;
inline constexpr int kMaxBrevanPrintersPerRun = 256;

// Parses one answer ("bvnprnt:" then entries "name@location|queue" joined by ";")
// from the machine at `host` (the sender as the host part of a URI: a dotted quad, or
// an IPv6 address in brackets) into the dictionary: one entry per usable answer
// entry, keyed by its device URI "socket://<host>:6632/<queue>" (the queue
// percent-encoded); the first entry for a URI stays. Returns false, adding nothing,
// for data not in the answer form or from no known sender: empty, over the size cap,
// not UTF-8, without "bvnprnt:", or the query itself. An entry whose queue is not a
// valid queue name is skipped. Names and locations are cleaned of control characters
// and capped. Only the first kMaxBrevanEntriesPerAnswer entries are read, and at most
// `room` new devices are added; `added`, when given, receives how many were.
bool ParseBrevanPrinters(const QByteArray &data, const QString &host, int port,
                         PrinterDictionary &printers, int room = kMaxBrevanPrintersPerRun,
                         int *added = nullptr);

// The sender of an answer as the host part of a URI: IPv4 and v4-mapped addresses as a
// dotted quad, IPv6 in brackets without a scope; empty for a null address.
QString senderHost(const QHostAddress &address);

// Starts a shared-printer run through the shared query object (below): a new, empty
// AvailablePrinters, then the query broadcast. Returns at once.
void GetAvailableBrevanPrinters();

} // namespace UtilityMod

// The main window's BvnPrinterSocket: the UDP socket bound to the answer port
// (6633) from which the query "bvnprnt:list" is broadcast to the query port (6632).
// The socket is made when first needed (Connect() or a query).
// The window connects readyRead to BvnPrinterSocket_DataAvailable, errorOccurred to
// BvnPrinterSocket_Error, and printersChanged to its printer page's
// sharedPrintersChanged (Discovery::loadBrevanPrinterList on its printerPop).
//
// An answer is taken only while the run its query started is the current discovery
// run (AvailablePrinters is still the dictionary that query made) and within the
// answer window after the query; answers before any query, after the window, or after
// another run replaced the devices, are read and dropped. A flood stays harmless: every
// datagram is read, each parse is bounded, the devices are capped per answer, sender and
// run, and printersChanged comes at most every kRebuildIntervalMs.
class SharedPrinterQuery : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kQuery = "bvnprnt:list";
    // Answers are taken for this long after the query (a LAN answers within seconds).
    static constexpr int kAnswerWindowMs = 60'000;
    // More than a socket's receive buffer holds: only an endless flood reaches it in one turn.
    static constexpr int kDatagramsPerTurn = 4096;
    static constexpr int kRebuildIntervalMs = 250;

    explicit SharedPrinterQuery(QObject *parent = nullptr);
    ~SharedPrinterQuery() override;

    // The latest query object made and still alive (the main window's), else null.
    static SharedPrinterQuery *instance();

    // Null until the socket is first needed.
    QUdpSocket *socket() const { return m_socket; }

    // Binds the socket to the answer port (start-up's last step); false when the
    // bind failed (errorOccurred reports it).
    bool Connect();

    // New, empty AvailablePrinters, then one query datagram; no repeat, no time-out.
    void GetAvailableBrevanPrinters();

    // True while answers to the last query are taken.
    bool isPending() const;

    // How long after a query answers are taken (tests shorten it).
    void setAnswerWindow(int ms) { m_answerWindowMs = ms; }

    // The socket's readyRead: reads every waiting datagram (up to kDatagramsPerTurn; the
    // rest at the next readyRead). While a query is pending, a datagram that adds a device
    // asks for the popup's rebuild (printersChanged), and so does an answer while the run
    // has no device; any other datagram changes nothing.
    void BvnPrinterSocket_DataAvailable();

    // Shows "Error: " and the socket's error code, and on a second line the cause.
    void BvnPrinterSocket_Error();

Q_SIGNALS:
    // The answers changed what the popup shows: rebuild it from AvailablePrinters.
    void printersChanged();
    // The socket's own: datagrams arrived; the socket failed (error code and text in it).
    void readyRead();
    void errorOccurred();

private:
    bool runIsCurrent() const;
    void requestRebuild();
    void emitRebuild();

    QUdpSocket &madeSocket();

    QUdpSocket *m_socket = nullptr;
    std::weak_ptr<UtilityMod::PrinterDictionary> m_run;
    QDeadlineTimer m_answerDeadline;
    int m_answerWindowMs = kAnswerWindowMs;
    QHash<QString, int> m_perSender;   // devices each sender added in this run
    QTimer m_rebuildTimer;
    QElapsedTimer m_sinceRebuild;
    static QPointer<SharedPrinterQuery> s_instance;
};
