/*
 * Pure functions over text for the maintenance tab: they pull a queue's printer-info out of
 * lpoptions output, map a printer language to its allowed buttons and raw byte commands, build the
 * lpr line, pick the queue a test prints on and check debug values. Only testQueueName touches
 * shared state, and it writes only into the record it is given. The others read only their
 * arguments and constant function-local statics.
 */
#include "maintenance/MaintenanceRules.h"

#include "install/QueueInstaller.h"
#include "platform/ShellQuote.h"
#include "settings/EntryRules.h"

#include <QRegularExpression>

namespace Maintenance {
namespace {

// The leading blank means only a whole attribute name matches, so a longer name ending in
// printer-info is not taken.
const QString kInfo = QStringLiteral(" printer-info=");

// Where a single-quoted value that starts at `from` ends: the first quote followed by the
// end of the text or by a blank and the next attribute's name.
qsizetype closingQuote(const QString &text, qsizetype from)
{
    // The next attribute is a lowercase name with at least one hyphenated part, followed by =, a
    // blank or the end.
    static const QRegularExpression next(QStringLiteral(R"(^' [a-z][a-z0-9]*(-[a-z0-9]+)+(=|\s|$))"));
    // Quotes inside the value are tried one by one. A return of -1 means none closes it, and the
    // caller then takes the rest of the text.
    for (qsizetype at = text.indexOf(u'\'', from); at >= 0; at = text.indexOf(u'\'', at + 1)) {
        const QString rest = text.mid(at);
        if (rest.size() == 1 || rest.mid(1).trimmed().isEmpty() || next.match(rest).hasMatch())
            return at;
    }
    return -1;
}

} // namespace

QString printerInfo(const QString &lpoptionsOutput)
{
    // The value follows the first " printer-info=" (a line may also start with it).
    QString text = QStringLiteral(" ") + lpoptionsOutput;
    // Line breaks become blanks, so an attribute that starts a new line counts as following a
    // blank, both for the search below and for closingQuote.
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    const qsizetype start = text.indexOf(kInfo);
    if (start < 0)
        return {};
    const qsizetype from = start + kInfo.size();
    // Example: " printer-info='Shop 'A' label' printer-location=x" gives Shop 'A' label. The
    // quotes around A are not followed by an attribute; the one before printer-location is.
    if (text.mid(from, 1) == QLatin1String("'")) {
        const qsizetype end = closingQuote(text, from + 1);
        return (end < 0 ? text.mid(from + 1) : text.mid(from + 1, end - from - 1)).trimmed();
    }
    // An unquoted value ends at the first blank, and any stray quotes in it are dropped.
    const qsizetype blank = text.indexOf(u' ', from);
    QString value = blank < 0 ? text.mid(from) : text.mid(from, blank - from);
    return value.remove(u'\'').trimmed();
}

LanguageButtons languageButtons(const QString &language)
{
    const QString code = language.toUpper();
    // Upper-casing makes "tspl" match "TSPL". Example: "ez" gives reset only, and an unknown
    // language gives neither button.
    if (code == QLatin1String("E") || code == QLatin1String("Z") || code == QLatin1String("D")
        || code == QLatin1String("TSPL"))
        return {true, true};
    static const QStringList resetOnly{"EZ", "CAB", "DPC", "TPCL", "IPL", "FIN"};
    if (resetOnly.contains(code))
        return {true, false};
    return {false, false};
}

QByteArray rawCommand(const QString &language, RawAction action)
{
    struct Row {
        const char *language;
        QByteArray calibrate;
        QByteArray reset;
    };
    static const Row table[] = {
        {"E", "xa", "^default"},
        {"Z", "~JC", "~JR"},
        {"D", QByteArray("\x02K}Q"), QByteArray("\x01#")},
        {"EZ", "", "~Z"},
        {"CAB", "", "r"},
        {"DPC", "", "RESET"},
        {"TPCL", "", QByteArray("\x1BWR")},
        {"TSPL", "AUTODETECT", "INITIALPRINTER"},
        {"IPL", "", "D"},
        {"FIN", "", "REBOOT"},
    };
    QByteArray command;
    // Names are compared without case. With no matching row, or an empty command for the action,
    // command stays empty and the result is CR LF alone. Example: "z" with Calibrate gives
    // "~JC\r\n".
    for (const Row &row : table)
        if (language.compare(QLatin1String(row.language), Qt::CaseInsensitive) == 0)
            command = action == RawAction::Calibrate ? row.calibrate : row.reset;
    return command + "\r\n";
}

QByteArray typedCommand(const QString &text)
{
    return text.toUtf8() + '\r';
}

QString rawPrintCommand(const QString &queue, const QString &file)
{
    // Each argument is shell-quoted so blanks stay inside it; -l has lpr send the file without
    // filtering.
    return QStringLiteral("lpr  -l -P ") + Shell::quote(queue) + u' ' + Shell::quote(file);
}

QString unusableQueueMessage(const QString &queue)
{
    if (QueueRule::isCupsQueueName(queue))
        return {};
    if (queue.startsWith(u'-'))
        return QStringLiteral("Nothing was done: the queue name \u201C%1\u201D starts with \u201C-\u201D, which the "
                              "CUPS tools would read as an option.")
            .arg(queue);
    return QStringLiteral("Nothing was done: \u201C%1\u201D is not a queue name CUPS accepts.").arg(queue);
}

QString testQueueName(SettingsRecord &vars, const QString &chosenQueue)
{
    // A missing key reads as empty text, so absent and empty entries are treated alike.
    const auto text = [&vars](const char *key) {
        return vars.hasKey(QLatin1String(key)) ? vars.text(QLatin1String(key)) : QString();
    };
    QString queue;
    // Trace: Name "Shop", Address set, the integer key not 1, backend not port gives
    // queueNameFor("Shop"), and Location is filled when blank. A blank Name leaves queue empty, so
    // chosenQueue is returned.
    if (!text("Name").trimmed().isEmpty()) {
        if (!text("Address").isEmpty()) {
            if (vars.hasKey(QStringLiteral("UPS")) && vars.integer(QStringLiteral("UPS")) == 1) {
                vars.set(QStringLiteral("Name"), QStringLiteral("UPSThermalPrinter"));
                queue = QStringLiteral("UPSThermalPrinter");
            } else {
                queue = UtilityMod::queueNameFor(text("Name"));
            }
            if (text("Location").trimmed().isEmpty())
                vars.set(QStringLiteral("Location"), QStringLiteral("Location"));
        }
        if (text("backend").compare(QLatin1String("port"), Qt::CaseInsensitive) == 0)
            queue = UtilityMod::queueNameFor(text("Name"));
    }
    // No name, or one CUPS would refuse: the queue the user chose.
    return QueueRule::isCupsQueueName(queue) ? queue : chosenQueue;
}

bool isDebugNumber(const QString &text)
{
    // The text must be one to eight digits. "00012" passes; "-1", " 5" and "123456789" fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
    return digits.match(text).hasMatch() && text.toLongLong() <= kMaxDebugValue;
}

QString debugNumberMessage(const QString &what)
{
    // One pass: `what` may name a file holding "%2".
    return QStringLiteral("%1 must be a whole number from 0 to %2.").arg(what, QString::number(kMaxDebugValue));
}

std::optional<QString> badDebugValue(const SettingsRecord &vars)
{
    // When several values are bad, the first in this order is reported; an empty value counts as
    // fine.
    for (const char *key : {"slowdown", "bufsize", "slowPage"}) {
        const QString k = QLatin1String(key);
        if (vars.hasKey(k) && !vars.text(k).isEmpty() && !isDebugNumber(vars.text(k)))
            return k;
    }
    return std::nullopt;
}

} // namespace Maintenance
