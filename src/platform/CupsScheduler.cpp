#include "platform/CupsScheduler.h"

#include <QLibrary>

#include <cups/cups.h>

#include <cstring>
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

std::optional<QHash<QString, QString>> printerDescriptions()
{
    const Connection http = connect();
    if (!http)
        return std::nullopt;
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char *const wanted[] = {"printer-name", "printer-info"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t *response = cupsDoRequest(http.get(), request, "/");   // takes the request
    QHash<QString, QString> descriptions;
    // A scheduler without queues answers "not found".
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        ippDelete(response);
        return descriptions;
    }
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        return std::nullopt;
    }
    QString name;
    std::optional<QString> info;
    const auto take = [&] {
        if (!name.isEmpty() && info)
            descriptions.insert(name.toLower(), *info);
        name.clear();
        info.reset();
    };
    // Each queue's attributes form one group; a nameless attribute separates the groups.
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char *attribute = ippGetName(a);
        if (!attribute || ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            take();
            continue;
        }
        if (std::strcmp(attribute, "printer-name") == 0)
            name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (std::strcmp(attribute, "printer-info") == 0)
            info = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    take();
    ippDelete(response);
    return descriptions;
}

} // namespace CupsScheduler
