#include "platform/CupsScheduler.h"

#include <cups/cups.h>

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

} // namespace CupsScheduler
