/*
 * Turns lpq's reply for one queue into what the print queue window shows: a status line, a paused
 * flag, five column headings and the job rows. It also maps the scheduler's state of a queue to a
 * status text. For lpq, the first line is the status; the second line is the header, and the
 * character positions of its words decide where every job line is cut. The queue's name and its
 * job ids are stripped from the status before "not" is searched for.
 */
#include "maintenance/QueueStatus.h"

#include "admin/MainMod.h"

#include "platform/TextSearch.h"

#include <QRegularExpression>

namespace QueueStatus {
namespace {

// True when word stands as a whole word in any case: "not" matches "is not ready" but not
// "nothing".
bool hasWord(const QString &text, const QString &word)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(word), QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

// The line without the queue's name where a line starts with it ("Notes is ready",
// "printer Notes is idle.").
QString statusPart(const QString &line, const QString &queue)
{
    // Only the first prefix that matches is removed, and "printer Notes " is tried before "Notes
    // ". So "printer Notes is idle." leaves "is idle.".
    QString rest = line.trimmed();
    for (const QString &prefix : {QStringLiteral("printer ") + queue + u' ', queue + u' '})
        if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
            rest = rest.mid(prefix.size());
            break;
        }
    // Job ids ("now printing Notes-3") hold the name too.
    const QRegularExpression job(QRegularExpression::escape(queue) + QStringLiteral("-[0-9]+"),
                                 QRegularExpression::CaseInsensitiveOption);
    // Every job id of the queue goes, in any case: "now printing Notes-3" becomes "now printing ".
    return rest.remove(job);
}

// Lowers the text, then raises each letter that starts it or follows whitespace: "TOTAL SIZE"
// gives "Total Size", "FILE(S)" gives "File(s)".
QString titleCase(const QString &text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar &c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

QStringList lines(const QString &reply)
{
    // CR LF and a lone CR both become LF, so "a\r\nb\rc" splits into three lines.
    QString text = reply.left(TextSearch::wholeLinesWithin(reply, kMaxReplyChars));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text.split(u'\n');
}

// The default headings stand whenever no header line is read.
LpqReport withStatusLine(const QString &line)
{
    LpqReport report;
    report.statusLine = line;
    report.headings = {QStringLiteral("Rank"), QStringLiteral("Owner"), QStringLiteral("Job"), QStringLiteral("File"),
                       QStringLiteral("Total")};
    return report;
}

} // namespace

// A failed reading counts as paused as well, so the window never takes it for a ready queue.
LpqReport failedReport(const QString &why)
{
    LpqReport report = withStatusLine(why);
    report.failed = true;
    report.paused = true;
    return report;
}

std::optional<LpqReport> readLpq(const QString &reply, const QString &queue)
{
    // An empty reply gives no report at all, unlike a failed one.
    if (reply.isEmpty())
        return std::nullopt;
    const QStringList fields = lines(reply);
    // lpq starts its complaints with its own name; the runner answers a refusal alone.
    if (fields.value(0).startsWith(QLatin1String("lpq:")) || MainMod::isRefusal(fields.value(0)))
        return failedReport(fields.value(0));
    // Only the status part decides paused: "Notes is not ready" is paused; a ready queue named
    // "Not" is not.
    LpqReport report = withStatusLine(fields.value(0));
    report.paused = hasWord(statusPart(report.statusLine, queue), QStringLiteral("not"));
    const QString header = fields.value(1);
    // With no header, or "no entries", the report keeps the default headings and has no jobs.
    if (header.contains(QLatin1String("no entries"), Qt::CaseInsensitive) || header.trimmed().isEmpty())
        return report;

    // Columns start where the header's words start; the job lines are cut at the same places.
    QList<qsizetype> at{0};
    // at holds six boundaries: 0, the starts of "owner", "job", "file" and "total", then an end. A
    // word that is missing, or found before the previous start, takes that start, which leaves its
    // column empty. The boundaries never go backwards.
    for (const char *word : {"owner", "job", "file", "total"}) {
        const qsizetype p = header.indexOf(QLatin1String(word), 0, Qt::CaseInsensitive);
        at << (p < 0 ? at.last() : std::max(p, at.last()));
    }
    // The last cell ends one character past the header's length; any longer text of a job line is
    // not kept.
    at << header.size() + 1;
    const auto cut = [&at](const QString &line, bool title) {
        QStringList cells;
        // mid past a line's end gives an empty cell, so a short line still yields five cells.
        for (int k = 0; k < 5; ++k) {
            const QString piece = line.mid(at[k], at[k + 1] - at[k]).trimmed();
            cells << (title ? titleCase(piece) : piece);
        }
        return cells;
    };
    report.headings = cut(header, true);
    // Job lines start at the third line; blank lines are skipped and the rows stop at kMaxJobs.
    for (qsizetype i = 2; i < fields.size() && report.jobs.size() < kMaxJobs; ++i)
        if (!fields[i].trimmed().isEmpty())
            report.jobs << cut(fields[i], false);
    return report;
}

std::optional<StateReport> readState(const std::optional<CupsScheduler::PrinterState> &state)
{
    using CupsScheduler::PrinterState;
    if (!state)
        return std::nullopt;
    // Reasons may carry a severity suffix ("offline-report", "offline-error").
    const auto hasReason = [&state](const QString &reason) {
        // The reason must match whole, with at most one of the three suffixes: "offline-error"
        // counts, "offline-soon" does not.
        const QRegularExpression re(QStringLiteral("^%1(-report|-warning|-error)?$").arg(reason));
        return state->reasons.indexOf(re) >= 0;
    };
    const QString &message = state->message;
    // This is tested before Stopped, so a stopped printer that is also offline reads "not
    // connected", and paused is set to true.
    const bool unreachable = hasReason(QStringLiteral("offline")) || hasReason(QStringLiteral("connecting-to-device"))
                             || message.contains(QLatin1String("may not exist"), Qt::CaseInsensitive)
                             || message.contains(QLatin1String("unavailable"), Qt::CaseInsensitive)
                             || hasWord(message, QStringLiteral("offline"));
    if (unreachable)
        return StateReport{QStringLiteral("The printer is not connected"), true};
    // A stopped queue reads as paused, with paused set to true.
    if (state->state == PrinterState::Stopped)
        return StateReport{QStringLiteral("The printer is paused"), true};
    // A queue holding new jobs is not idle to lpstat either.
    if (state->state == PrinterState::Idle && !state->reasons.contains(QLatin1String("hold-new-jobs")))
        return StateReport{QStringLiteral("The printer is ready to print"), std::nullopt};
    // Anything else, including an idle queue with hold-new-jobs, reads as printing, and paused is
    // left unset.
    return StateReport{QStringLiteral("The printer is printing"), std::nullopt};
}

} // namespace QueueStatus
