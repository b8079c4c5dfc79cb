#pragma once

#include "platform/InputDrop.h"

#include <QList>
#include <QString>

#include <functional>

// The network form of the printer page: its protocols and the check that a typed
// printer address accepts a TCP connection on the protocol's port.
namespace Discovery {

// Items of the protocol popup (PopupMenu5), in order.
inline constexpr const char *kRawItem = "HP Jet Direct - RAW";
inline constexpr const char *kIppItem = "IPP-Internet Printing Protocol";
inline constexpr const char *kLprItem = "TCP-IP LPR/LPD";

struct NetworkProtocol {
    QString item;          // the popup's text
    QString connection;    // printerVars Connection
    QString queueText;     // what the queue field is set to
    bool showsQueue;       // queue field, its caption and "Use Default" shown
};
// RAW, IPP, LPR.
const QList<NetworkProtocol> &NetworkProtocols();
// The protocol of a popup text (letter case ignored); null when none matches.
const NetworkProtocol *ProtocolForItem(const QString &item);

// Probe statuses.
inline constexpr const char *kOpenTcpPort = "Open TCP Port";
inline constexpr const char *kSocketError = "Socket Error";
inline constexpr const char *kNoConnection = "No connection ";
// Help tags of the status icon, also the text the check returns.
inline constexpr const char *kResponseReceived = " \u2714 Response Received";
inline constexpr const char *kNotThisProtocol = "\u2717 This address does not support this protocol.";
inline constexpr const char *kNotConnected = "\u2717 No Response Received. This address is not connected.";
// The wait window's text while the check runs.
inline constexpr const char *kCheckingWaitText = "Checking connection to printer\r\rPlease Wait";

inline constexpr int kProbeTimeoutMs = 5000;
// The longest the probe waits between two polls when no event comes.
inline constexpr int kProbePollMs = 50;

// The port probed: 9100 for RAW and 631 for IPP whatever was typed; otherwise the
// typed port, else 515.
QString ProbePort(const QString &protocolItem, const QString &typedPort);

// The leading number of a port text (blanks before it skipped); 0 when the text does
// not begin with one or the number is no TCP port.
int PortNumber(const QString &text);

// Tries a TCP connection and closes it at once; returns kOpenTcpPort, kSocketError
// (the socket failed: refused, host not found) or kNoConnection (time-out). The event
// loop turns once per poll while it waits, the user's input dropped but for the clicks on
// `wayOut` (InputDrop); `stop`, when given, is asked after each turn and ends the wait at
// once (kNoConnection) when it says so.
QString checkconnection(const QString &address, const QString &port,
                        int timeoutMs = kProbeTimeoutMs, const std::function<bool()> &stop = {},
                        const InputDrop::WayOut &wayOut = {});

struct AddressCheck {
    QString status;       // what checkconnection returned
    bool responded;       // the tick picture; otherwise the exclaim picture
    QString helpTag;      // the icon's help tag and the check's result
};
AddressCheck CheckOutcome(const QString &status);

// The whole check of an address as typed under a protocol item.
AddressCheck checkprinterip(const QString &typedAddress, const QString &protocolItem,
                            int timeoutMs = kProbeTimeoutMs, const std::function<bool()> &stop = {},
                            const InputDrop::WayOut &wayOut = {});

} // namespace Discovery
