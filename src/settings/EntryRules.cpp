/*
 * Checks each typed or imported value against the places it ends up: the CUPS queue name, the
 * PPD's stored settings lines (QuasiSets) and the device URI. Each rule returns a verdict, a
 * message or a cleaned text and changes no stored state; a non-empty message means refusal.
 * NetworkFormRule chains the storage, address and queue checks in a fixed order. ImportedSettings
 * walks a whole record, reuses NameRule and LocationRule, and stops at the first bad key.
 */
#include "settings/EntryRules.h"

#include "settings/ModelLimits.h"
#include "settings/QuasiSets.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

#include <string_view>

namespace UtilityMod {
namespace {

// Removed from a printer name, one after the other, to make its queue name.
constexpr char16_t kRemovedFromQueueNames[] = u" -&.()'?*[]/\\=+<>:;,|!";

} // namespace

QString queueNameFor(const QString &printerName)
{
    QString queue = printerName.trimmed();
    // Each listed character is removed wherever it occurs, so "My Printer (2)" becomes
    // "MyPrinter2".
    for (const char16_t c : std::u16string_view(kRemovedFromQueueNames))
        queue.remove(QChar(c));
    return queue;
}

} // namespace UtilityMod

namespace NameRule {

Verdict check(const QString &name)
{
    // A blank name is reported before the character check. Because filter runs next, the keyword
    // and length checks only ever see allowed characters.
    if (name.trimmed().isEmpty())
        return Verdict::Blank;
    // filter drops disallowed characters, so any difference means at least one was present:
    // "Zebra#1" filters to "Zebra1" and is refused.
    if (filter(name) != name)
        return Verdict::InvalidCharacters;
    if (!QuasiSets::readerKeyword(name).isEmpty())
        return Verdict::ReservedWord;
    if (!tooLongMessage(name).isEmpty())
        return Verdict::TooLong;
    return Verdict::Accepted;
}

QString tooLongMessage(const QString &name)
{
    // Caught here, the name stays on its page; lpadmin would refuse it only at Install.
    const qsizetype queueBytes = UtilityMod::queueNameFor(name).toUtf8().size();
    if (queueBytes > kMaxQueueBytes)
        return QStringLiteral("The printer name is too long: without its blanks and hyphens it may have at most "
                              "%1 characters, and it has %2. Please choose a shorter name.")
            .arg(kMaxQueueBytes)
            .arg(queueBytes);
    // The writer's own check on the one setting the name becomes.
    SettingsRecord stored;
    // The record is local and discarded; an empty result from QuasiSets::problem means the name
    // fits, and that empty text is returned as it is.
    stored.set(QStringLiteral("Name"), name);
    return QuasiSets::problem(stored);
}

QString filter(const QString &text)
{
    // In the class, " @ -" lists a blank, "@", a blank and a final "-", which is literal and not a
    // range. The pattern is static, so it is compiled once.
    static const QRegularExpression disallowed(QStringLiteral("[^a-zA-Z0-9 @ -]"));
    QString filtered = text;
    return filtered.remove(disallowed);
}

} // namespace NameRule

namespace LocationRule {
namespace {

const QString kForbidden = QStringLiteral(";\"");

} // namespace

// This is the line limit minus the line overhead minus the 10 bytes of "Location=;"; sizeof counts
// the terminating zero, hence the -1.
qsizetype maxBytes()
{
    // The pair is stored as Location=<value>; within a line's chunk.
    return QuasiSets::kMaxLineBytes - QuasiSets::kLineOverhead - qsizetype(sizeof("Location=;") - 1);
}

QString tidy(const QString &location)
{
    QString out;
    qsizetype bytes = 0;
    // Works on code points, so a character outside the BMP is never split into half a surrogate
    // pair; each one is turned back into a string to measure its UTF-8 size.
    for (const char32_t c : location.toUcs4()) {
        // Control characters such as tab or newline are dropped and not counted, so they cannot
        // break the stored line.
        if (QChar::category(c) == QChar::Other_Control)
            continue;
        const QString ch = QString::fromUcs4(&c, 1);
        const qsizetype size = ch.toUtf8().size();
        // Stops at the first character that would pass the limit, so the result ends on a whole
        // character. With 3 bytes left, a 4-byte character ends the text even if ASCII follows.
        if (bytes + size > maxBytes())
            break;
        out += ch;
        bytes += size;
    }
    return out;
}

bool hasForbidden(const QString &location)
{
    for (const QChar c : location)
        if (kForbidden.contains(c))
            return true;
    return false;
}

QString withoutForbidden(const QString &location)
{
    QString cleaned = location;
    for (const QChar c : kForbidden)
        cleaned.remove(c);
    return cleaned;
}

} // namespace LocationRule

namespace AddressRule {
namespace {

bool isValidPort(const QString &port)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    // The pattern allows only 1 to 5 ASCII digits before toInt, so "09100" passes as 9100 while
    // "0", "65536" and "+1" are refused.
    return digits.match(port).hasMatch() && port.toInt() >= 1 && port.toInt() <= 65535;
}

} // namespace

PrinterAddress split(const QString &typed)
{
    // A leading "[" means an IPv6 literal; without a "]" after it, the text falls through to the
    // plain split.
    if (typed.startsWith(u'[')) {
        const qsizetype close = typed.indexOf(u']');
        // indexOf gives -1 when there is no "]"; any "]" it finds lies after the "[" at 0.
        if (close > 0) {
            PrinterAddress address{typed.mid(1, close - 1), QString()};
            // Only a ":" directly after "]" starts a port, and section keeps the text up to a
            // further ":". "[::1]:9100:x" gives port "9100", and problem refuses it when the
            // rebuilt text differs.
            if (typed.mid(close + 1).startsWith(u':'))
                address.port = typed.mid(close + 2).section(u':', 0, 0);
            return address;
        }
    }
    // Without brackets, a bare IPv6 address splits at its first ":": "fe80::1" gives host "fe80"
    // and an empty port, so problem refuses it, and such addresses have to be typed in brackets.
    return {typed.section(u':', 0, 0), typed.contains(u':') ? typed.section(u':', 1, 1) : QString()};
}

bool isValidHost(const QString &host)
{
    // The address parser forgives blanks around an address; a device URI does not.
    for (const QChar c : host) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    // Any IPv4 or IPv6 literal that QHostAddress parses is accepted; otherwise the text must be a
    // name.
    if (QHostAddress address; address.setAddress(host))
        return true;
    // Each dot-separated label has 1 to 63 characters, starts with a letter, digit or "_", and may
    // hold "-" after that. One trailing dot is allowed, and the whole name may have at most 253
    // characters.
    static const QRegularExpression name(QStringLiteral(
        "^[A-Za-z0-9_]([A-Za-z0-9_-]{0,62})(\\.[A-Za-z0-9_]([A-Za-z0-9_-]{0,62}))*\\.?$"));
    return host.size() <= 253 && name.match(host).hasMatch();
}

QString problem(const QString &typed)
{
    const PrinterAddress address = split(typed);
    const bool bracketed = typed.startsWith(u'[');
    // Rebuilding from the split parts and comparing with the typed text catches whatever split
    // dropped: a second ":", text after "]", or a ":" with nothing after it. "host:" rebuilds as
    // "host" and is refused.
    QString rebuilt = bracketed ? u'[' + address.host + u']' : address.host;
    if (!address.port.isEmpty())
        rebuilt += u':' + address.port;
    const bool hostOk = bracketed ? QHostAddress(address.host).protocol() == QAbstractSocket::IPv6Protocol
                                  : isValidHost(address.host);
    if (rebuilt != typed || !hostOk || (!address.port.isEmpty() && !isValidPort(address.port)))
        return QLatin1String(kInvalidAddress);
    return QString();
}

} // namespace AddressRule

namespace QueueRule {
namespace {

// Control characters, line and paragraph separators and unprintable characters would
// split or hide a stored line; the rest are what CUPS refuses in a queue name.
bool isQueueCharacter(QChar c)
{
    // Code points up to 0x20 cover the C0 controls and the blank; 0x7F is DEL.
    if (c.unicode() <= 0x20 || c.unicode() == 0x7F || !c.isPrint())
        return false;
    if (c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
        return false;
    return !QStringLiteral("/\\?'\"#").contains(c);
}

} // namespace

bool isCupsQueueName(const QString &name)
{
    // isValidRemoteQueue accepts the empty text and a leading "-", so both are ruled out here
    // first.
    return !name.isEmpty() && !name.startsWith(u'-') && isValidRemoteQueue(name);
}

bool isValidRemoteQueue(const QString &queue)
{
    if (queue.size() > 127)
        return false;
    for (const QChar c : queue) {
        if (!isQueueCharacter(c))
            return false;
    }
    return true;
}

bool isValidRemotePath(const QString &path)
{
    // The empty path returns true before the split, because splitting it would give one empty
    // part, which the loop refuses.
    if (path.isEmpty())
        return true;
    if (path.size() > 127)
        return false;
    for (const QString &part : path.split(u'/')) {
        // An empty part refuses a leading, trailing or doubled "/", so "ipp//print" and "/ipp" are
        // both refused.
        if (part.isEmpty() || !isValidRemoteQueue(part))
            return false;
    }
    return true;
}

QString problem(const QString &path)
{
    return isValidRemotePath(path) ? QString() : QLatin1String(kInvalidQueue);
}

// The second argument of toPercentEncoding lists characters kept as they are besides the
// unreserved ones, so "a%b" becomes "a%25b" and "ipp/print" stays unchanged.
QString uriPath(const QString &path)
{
    // RFC 3986: a path segment holds unreserved characters, sub-delimiters, ":" and "@".
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/!$&()*+,;=:@"));
}

} // namespace QueueRule

namespace NetworkFormRule {

QString problem(const QString &address, bool useDefault, const QString &queue)
{
    // Emptiness is judged on the trimmed text, so an address of only blanks is asked for again
    // rather than called invalid.
    if (address.trimmed().isEmpty())
        return QLatin1String(AddressRule::kEnterAddress);
    // With the protocol's default chosen, the queue may be empty; otherwise an empty queue is
    // asked for before any character check.
    if (!useDefault && queue.trimmed().isEmpty())
        return QLatin1String(QueueRule::kEnterQueue);
    // Both are stored in the queue's settings, which must read back as typed.
    const auto refused = [](const QString &text, const char *field) -> QString {
        // A non-empty flaw means the value cannot be stored as typed. A value holding a reader
        // keyword gets QuasiSets' explanation; anything else gets the general character message.
        const QString flaw = QuasiSets::valueFlaw(text);
        if (flaw.isEmpty())
            return {};
        return QuasiSets::readerKeyword(text).isEmpty()
                   ? QStringLiteral("You may not use ;, \" or control characters in the %1").arg(QLatin1String(field))
                   : QuasiSets::keywordExplanation(field);
    };
    // The storage checks come before the URI checks, so a ";" in the address gets the character
    // message rather than the invalid-address one.
    if (QString why = refused(address, "printer address"); !why.isEmpty())
        return why;
    if (QString why = refused(queue, "printer queue name"); !why.isEmpty()) // stored even with "Use Default"
        return why;
    // Both go into the device URI of the lpadmin line.
    if (QString why = AddressRule::problem(address.trimmed()); !why.isEmpty())
        return why;
    // The address is checked trimmed and the queue as typed, and a queue problem is reported only
    // once the address passes. With "Use Default", an empty queue passes here because the empty
    // path is allowed.
    return QueueRule::problem(queue);
}

} // namespace NetworkFormRule

namespace ImportedSettings {
namespace {

// Numbers the PPD or the device URI states.
constexpr const char *kNumbers[] = {
    "DPI", "defHeat", "minHeat", "maxHeat", "defSpeed", "minSpeed", "maxSpeed", "cutter", "rewinder", "peeler",
    "orient", "defGap", "minGap", "maxGap", "defBarOff", "minBarOff", "maxBarOff", "extracRot", "extracTop",
    "extracLeft", "extracScale", "extracWidth", "extracHeight", "extracPageWidth", "extracPageHeight", "cropLeft",
    "cropTop", "cropWidth", "cropHeight", "repeatAcross", "repeatDown", "repeatHOff", "repeatVOff", "over",
    "overTop", "overLeft", "overWidth", "overHeight", "overToTop", "overToLeft", "defReverse", "defBlackMark",
    "minBlackMark", "maxBlackMark", "defPeelRew", "defCutter", "defEdge", "dithermode", "darkThreshold",
    "slowdown", "bufsize"};

// These values are matched untrimmed against "true" or "false", letter case ignored.
constexpr const char *kFlags[] = {
    "DefaultQueue", "Ribbon", "extrac", "RawOut", "UPS", "SalesForce", "isShared", "amazSpecial",
    "forceExtrac", "usePrinterSettings", "checkOutOfPaper", "isInstalling"};

bool matches(const QString &text, const QRegularExpression &rule)
{
    return rule.match(text).hasMatch();
}

} // namespace

QString invalidKey(const SettingsRecord &record)
{
    // A number is an optional "-", 1 to 9 digits, and optionally "." with 1 to 6 digits: "12" and
    // "-3.5" pass, while "+1", "1e3" and ".5" are refused.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,6})?$"));
    static const QRegularExpression flag(QStringLiteral("^(true|false)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Two whole numbers joined by one comma with no blanks, such as "10,-5".
    static const QRegularExpression offsets(QStringLiteral("^-?[0-9]{1,9},-?[0-9]{1,9}$"));
    // At most 8 ASCII letters, so an empty Language passes.
    static const QRegularExpression language(QStringLiteral("^[A-Za-z]{0,8}$"));

    const auto held = [&record](const char *key) { return record.hasKey(QLatin1String(key)); };
    const auto text = [&record](const char *key) { return record.text(QLatin1String(key)).trimmed(); };

    // Number keys are checked on trimmed text and may be empty; keys the record lacks are skipped
    // through held.
    for (const char *key : kNumbers) {
        if (held(key) && !text(key).isEmpty() && !matches(text(key), number))
            return QLatin1String(key);
    }
    // The model ranges come after the number check, so a value that is not a number is reported
    // under its own key before ModelLimits is asked.
    if (const QString key = ModelLimits::firstRefusedKey(record); !key.isEmpty())
        return key;
    for (const char *key : kFlags) {
        // Flags are matched untrimmed and may not be empty: " True" is refused though "True"
        // passes.
        if (held(key) && !matches(record.text(QLatin1String(key)), flag))
            return QLatin1String(key);
    }
    if (held("printOff") && !matches(text("printOff"), offsets))
        return QStringLiteral("printOff");
    if (held("Language") && !matches(text("Language"), language))
        return QStringLiteral("Language");
    // A blank Name is let through. A non-empty one is checked untrimmed, so NameRule sees the same
    // blanks that would be stored.
    if (held("Name") && !text("Name").isEmpty()
        && NameRule::check(record.text(QStringLiteral("Name"))) != NameRule::Verdict::Accepted)
        return QStringLiteral("Name");
    if (held("Location")) {
        const QString location = record.text(QStringLiteral("Location"));
        // Location must already be what the location page would store: no ";" or double quote, no
        // control character, and no more than maxBytes(). Any change made by tidy means one of
        // these rules was broken.
        if (LocationRule::hasForbidden(location) || LocationRule::tidy(location) != location)
            return QStringLiteral("Location");
    }
    return QString();
}

} // namespace ImportedSettings
