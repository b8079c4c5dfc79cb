/*
 * Asks the CUPS scheduler about its printer queues through libcups, opening a new connection for
 * each public call. That connection is closed automatically when the call returns. Each public
 * function connects first and returns its "none" answer if that fails. The helper ask builds one
 * IPP request for one queue and keeps the response only when the status reports success.
 * printerDescriptions and the job scan in printerState both walk flat attribute lists, where each
 * queue or job forms one group.
 */
#include "platform/CupsScheduler.h"

#include <cups/cups.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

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
    // Resetting the server makes the following cupsServer() read the environment again rather than
    // reuse the first name it found.
    cupsSetServer(nullptr);
    // Blocking connection with a 30000 ms connect timeout. A null result means the scheduler
    // cannot be reached.
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
}

// The IPP address of one printer queue on that scheduler.
QByteArray printerUri(const QString &queue)
{
    char uri[HTTP_MAX_URI];
    // HTTP_URI_CODING_ALL percent-encodes the queue name, so a queue called "Office Laser" becomes
    // /printers/Office%20Laser on the scheduler's own IPP port.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    return QByteArray(uri);
}

struct IppDelete {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Response = std::unique_ptr<ipp_t, IppDelete>;

// The answer to one question about one printer queue; none when the scheduler refuses it.
Response ask(http_t *http, ipp_op_t operation, const QByteArray &uri, std::initializer_list<const char *> wanted)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(wanted.size()), nullptr,
                  wanted.begin());
    // Get-Jobs is limited to jobs being processed, so the answer stays small however many jobs
    // wait.
    if (operation == IPP_OP_GET_JOBS)
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "processing");
    Response response(cupsDoRequest(http, request, "/"));   // takes the request
    // Status codes up to IPP_STATUS_OK_CONFLICTING are success variants; anything above is a
    // refusal, and the response is freed here.
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return nullptr;
    return response;
}

} // namespace

bool running()
{
    // The connection is closed again as soon as the temporary is destroyed; only whether it opened
    // matters.
    return connect() != nullptr;
}

std::optional<QString> missingPrinter(const QString &queue)
{
    const Connection http = connect();
    if (!http)
        return QString::fromUtf8(cupsLastErrorString());

    // A refused Get-Printer-Attributes leaves its reason in cupsLastErrorString, which the next
    // line returns.
    if (ask(http.get(), IPP_OP_GET_PRINTER_ATTRIBUTES, printerUri(queue), {"printer-name"}))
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
    const Response answer(cupsDoRequest(http.get(), request, "/"));   // takes the request
    ipp_t *response = answer.get();
    QHash<QString, QString> descriptions;
    // A scheduler without queues answers "not found".
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return descriptions;
    // The not-found check comes first because a scheduler with no queues may answer without a
    // response body.
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return std::nullopt;
    QString name;
    std::optional<QString> info;
    // Stores a group only when it had both a name and a description, then resets for the next
    // group. A queue with no printer-info is left out. Two names that differ only in case share
    // one key, and the later one wins.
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
    // The last group has no separator after it, so it is flushed here.
    take();
    return descriptions;
}

std::optional<PrinterState> printerState(const QString &queue)
{
    const Connection http = connect();
    if (!http)
        return std::nullopt;
    const QByteArray uri = printerUri(queue);
    const Response printer = ask(http.get(), IPP_OP_GET_PRINTER_ATTRIBUTES, uri,
                                 {"printer-name", "printer-state", "printer-state-change-time",
                                  "printer-state-message", "printer-state-reasons"});
    if (!printer)
        return std::nullopt;
    PrinterState state;
    // If the answer has no printer-name, the name stays as the caller wrote it.
    state.name = queue;
    if (ipp_attribute_t *a = ippFindAttribute(printer.get(), "printer-name", IPP_TAG_NAME))
        state.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t *a = ippFindAttribute(printer.get(), "printer-state", IPP_TAG_ENUM))
        state.state = ippGetInteger(a, 0);
    if (ipp_attribute_t *a = ippFindAttribute(printer.get(), "printer-state-change-time", IPP_TAG_INTEGER))
        state.changed = ippGetInteger(a, 0);
    if (ipp_attribute_t *a = ippFindAttribute(printer.get(), "printer-state-message", IPP_TAG_TEXT))
        state.message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t *a = ippFindAttribute(printer.get(), "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            state.reasons << QString::fromUtf8(ippGetString(a, i, nullptr));
    // A queue that is idle or stopped has no printing job, so no Get-Jobs question is asked.
    if (state.state != PrinterState::Processing)
        return state;
    // Only the jobs being processed: a long queue of waiting jobs is not read.
    const Response jobs = ask(http.get(), IPP_OP_GET_JOBS, uri, {"job-id", "job-state"});
    if (!jobs)
        return state;
    // Each job's attributes form one group; the first job in the processing state is the one.
    int job = 0;
    int jobState = 0;
    for (ipp_attribute_t *a = ippFirstAttribute(jobs.get()); a; a = ippNextAttribute(jobs.get())) {
        const char *attribute = ippGetName(a);
        // A separator ends one job's group. The scan stops as soon as a finished group is in the
        // processing state.
        if (!attribute || ippGetGroupTag(a) != IPP_TAG_JOB) {
            if (jobState == IPP_JSTATE_PROCESSING)
                break;
            continue;
        }
        if (std::strcmp(attribute, "job-id") == 0)
            job = ippGetInteger(a, 0);
        else if (std::strcmp(attribute, "job-state") == 0)
            jobState = ippGetInteger(a, 0);
    }
    // This also covers a processing job in the final group, which no separator follows.
    if (jobState == IPP_JSTATE_PROCESSING)
        state.printingJob = job;
    return state;
}

} // namespace CupsScheduler
