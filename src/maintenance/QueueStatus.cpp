#include "maintenance/QueueStatus.h"

#include "platform/ShellQuote.h"
#include "platform/TextSearch.h"

#include <QRegularExpression>
#include <QUuid>

namespace QueueStatus {
namespace {

bool hasWord(const QString &text, const QString &word)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(word), QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

// The line without the queue's name where a line starts with it ("Notes is ready",
// "printer Notes is idle.").
QString statusPart(const QString &line, const QString &queue)
{
    QString rest = line.trimmed();
    for (const QString &prefix : {QStringLiteral("printer ") + queue + u' ', queue + u' '})
        if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
            rest = rest.mid(prefix.size());
            break;
        }
    // Job ids ("now printing Notes-3") hold the name too.
    const QRegularExpression job(QRegularExpression::escape(queue) + QStringLiteral("-[0-9]+"),
                                 QRegularExpression::CaseInsensitiveOption);
    return rest.remove(job);
}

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
    QString text = reply.left(TextSearch::wholeLinesWithin(reply, kMaxReplyChars));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text.split(u'\n');
}

} // namespace

std::optional<LpqReport> readLpq(const QString &reply, const QString &queue)
{
    if (reply.isEmpty())
        return std::nullopt;
    const QStringList fields = lines(reply);
    LpqReport report;
    report.statusLine = fields.value(0);
    report.paused = hasWord(statusPart(report.statusLine, queue), QStringLiteral("not"));
    report.headings = {QStringLiteral("Rank"), QStringLiteral("Owner"), QStringLiteral("Job"), QStringLiteral("File"),
                       QStringLiteral("Total")};
    const QString header = fields.value(1);
    if (header.contains(QLatin1String("no entries"), Qt::CaseInsensitive) || header.trimmed().isEmpty())
        return report;

    // Columns start where the header's words start; the job lines are cut at the same places.
    QList<qsizetype> at{0};
    for (const char *word : {"owner", "job", "file", "total"}) {
        const qsizetype p = header.indexOf(QLatin1String(word), 0, Qt::CaseInsensitive);
        at << (p < 0 ? at.last() : std::max(p, at.last()));
    }
    at << header.size() + 1;
    const auto cut = [&at](const QString &line, bool title) {
        QStringList cells;
        for (int k = 0; k < 5; ++k) {
            const QString piece = line.mid(at[k], at[k + 1] - at[k]).trimmed();
            cells << (title ? titleCase(piece) : piece);
        }
        return cells;
    };
    report.headings = cut(header, true);
    for (qsizetype i = 2; i < fields.size() && report.jobs.size() < kMaxJobs; ++i)
        if (!fields[i].trimmed().isEmpty())
            report.jobs << cut(fields[i], false);
    return report;
}

std::optional<LpstatReport> readLpstat(const QString &reply, const QString &queue)
{
    if (reply.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (const QString &line : lines(reply))
        parts << statusPart(line, queue);
    const QString status = parts.join(u'\n');
    if (hasWord(status, QStringLiteral("offline")))
        return LpstatReport{QStringLiteral("The printer is not connected"), true};
    if (hasWord(status, QStringLiteral("disabled")))
        return LpstatReport{QStringLiteral("The printer is paused"), true};
    if (hasWord(status, QStringLiteral("idle")))
        return LpstatReport{QStringLiteral("The printer is ready to print"), std::nullopt};
    return LpstatReport{QStringLiteral("The printer is printing"), std::nullopt};
}

Question question(const QString &queue)
{
    const QString boundary = QStringLiteral("tolvane-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString quoted = Shell::quote(queue);
    return {QStringLiteral("lpq -P %1; echo %2; lpstat -p %1").arg(quoted, Shell::quote(boundary)), boundary};
}

Replies splitReplies(const QString &reply, const QString &boundary)
{
    const qsizetype at = boundary.isEmpty() ? -1 : reply.indexOf(boundary);
    if (at < 0)
        return {reply, QString()};
    QString lpstat = reply.mid(at + boundary.size());
    if (lpstat.startsWith(u'\n'))
        lpstat.remove(0, 1);
    return {reply.left(at), lpstat};
}

} // namespace QueueStatus
