#include "platform/CupsScheduler.h"

#include <QLibrary>

#include <cups/cups.h>

#include <memory>

namespace CupsScheduler {
namespace {

// libcups (with the TLS and Kerberos libraries it pulls in) is loaded at the first
// question, not at start: most runs never ask one.
struct Api {
    decltype(&::cupsSetServer) setServer = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::httpAssembleURIf) assembleUri = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippDelete) deleteIpp = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    QString failure;   // why the library could not be used; empty when it can

    Api()
    {
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load()) {
            failure = library.errorString();
            return;
        }
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            if (!function && failure.isEmpty())
                failure = library.errorString();
        };
        resolve(setServer, "cupsSetServer");
        resolve(server, "cupsServer");
        resolve(port, "ippPort");
        resolve(encryption, "cupsEncryption");
        resolve(connect, "httpConnect2");
        resolve(close, "httpClose");
        resolve(assembleUri, "httpAssembleURIf");
        resolve(newRequest, "ippNewRequest");
        resolve(addString, "ippAddString");
        resolve(deleteIpp, "ippDelete");
        resolve(doRequest, "cupsDoRequest");
        resolve(lastError, "cupsLastError");
        resolve(lastErrorString, "cupsLastErrorString");
    }
};

const Api &api()
{
    static const Api loaded;
    return loaded;
}

struct HttpClose {
    void operator()(http_t *http) const { api().close(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A connection of its own to the scheduler CUPS_SERVER names now: libcups keeps the
// server it read first, and callers may point CUPS_SERVER elsewhere between calls.
Connection connect()
{
    const Api &cups = api();
    cups.setServer(nullptr);
    return Connection(cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, 30000, nullptr));
}

} // namespace

bool running()
{
    return api().failure.isEmpty() && connect() != nullptr;
}

std::optional<QString> missingPrinter(const QString &queue)
{
    const Api &cups = api();
    if (!cups.failure.isEmpty())
        return cups.failure;
    const Connection http = connect();
    if (!http)
        return QString::fromUtf8(cups.lastErrorString());

    char uri[HTTP_MAX_URI];
    cups.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.port(), "/printers/%s",
                     queue.toUtf8().constData());
    ipp_t *request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    cups.deleteIpp(cups.doRequest(http.get(), request, "/"));   // takes the request
    if (cups.lastError() <= IPP_STATUS_OK_CONFLICTING)
        return std::nullopt;
    return QString::fromUtf8(cups.lastErrorString());
}

} // namespace CupsScheduler
