#pragma once

#include "discovery/AvailablePrinters.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <memory>

class QUdpSocket;

namespace UtilityMod {

// Largest answer datagram read; longer ones are dropped unread.
inline constexpr qsizetype kMaxBrevanAnswerBytes = 8192;

// Parses one answer ("bvnprnt:" then entries "name@location|queue" joined by ";")
// from the machine at `address` into the dictionary: one entry per usable answer
// entry, keyed by its device URI "socket://<address>:6632/<queue>" (the queue
// percent-encoded); the first entry for a URI stays. Returns false, adding nothing,
// for data not in the answer form: empty, over the size cap, not UTF-8, without
// "bvnprnt:", or the query itself. An entry whose queue is not a valid queue name is
// skipped. Names and locations are cleaned of control characters and capped.
bool ParseBrevanPrinters(const QByteArray &data, const QHostAddress &address, int port,
                         PrinterDictionary &printers);

// Whether a queue text may go into a device URI: at most 127 characters, none of
// them a blank, control character, "/", "\", "?", "'", "\"" or "#" (the CUPS rule
// for queue names); empty is allowed.
bool isValidSharedQueue(const QString &queue);

// Starts a shared-printer run through the shared query object (below): a new, empty
// AvailablePrinters, then the query broadcast. Returns at once.
void GetAvailableBrevanPrinters();

} // namespace UtilityMod

// The main window's BvnPrinterSocket: the UDP socket bound to the answer port
// (6633) from which the query "bvnprnt:list" is broadcast to the query port (6632).
// The window connects the socket's readyRead to BvnPrinterSocket_DataAvailable and
// its errorOccurred to BvnPrinterSocket_Error, and printersChanged to
// Discovery::loadBrevanPrinterList for its printerPop.
//
// An answer is taken only while the run its query started is the current discovery
// run (AvailablePrinters is still the dictionary that query made); answers before
// any query, or after another run replaced the devices, are read and dropped.
class SharedPrinterQuery : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kQuery = "bvnprnt:list";

    explicit SharedPrinterQuery(QObject *parent = nullptr);
    ~SharedPrinterQuery() override;

    // The latest query object made and still alive (the main window's), else null.
    static SharedPrinterQuery *instance();

    QUdpSocket *socket() const { return m_socket; }

    // Binds the socket to the answer port (start-up's last step); false when the
    // bind failed (the socket's error event reports it).
    bool Connect();

    // New, empty AvailablePrinters, then one query datagram; no repeat, no time-out.
    void GetAvailableBrevanPrinters();

    // True while answers to the last query are taken.
    bool isPending() const;

    // Reads every waiting datagram; each accepted answer is parsed into
    // AvailablePrinters and followed by printersChanged.
    void BvnPrinterSocket_DataAvailable();

    // Shows "Error: " and the socket's error code.
    void BvnPrinterSocket_Error();

Q_SIGNALS:
    // An answer was parsed: rebuild the printer popup from AvailablePrinters.
    void printersChanged();

private:
    QUdpSocket *m_socket;
    std::weak_ptr<UtilityMod::PrinterDictionary> m_run;
    static QPointer<SharedPrinterQuery> s_instance;
};
