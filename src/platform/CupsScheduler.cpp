#include "platform/CupsScheduler.h"

#include <cups/cups.h>

#include <cstring>
#include <memory>

namespace CupsScheduler {
namespace {

struct HttpClose {
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A connection of its own to the scheduler CUPS_SERVER names now: libcups keeps the
// server it read first, and callers may point CUPS_SERVER elsewhere between calls.
Connection connect()
{
    cupsSetServer(nullptr);
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
}

} // namespace

bool running()
{
    return connect() != nullptr;
}

std::optional<QString> missingPrinter(const QString &queue)
{
    const Connection http = connect();
    if (!http)
        return QString::fromUtf8(cupsLastErrorString());

    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ippDelete(cupsDoRequest(http.get(), request, "/"));   // takes the request
    if (cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
        return std::nullopt;
    return QString::fromUtf8(cupsLastErrorString());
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
