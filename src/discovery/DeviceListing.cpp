/*
 * Parses lines of CUPS backend listings into DeviceLine values holding a URI, a key, a name and a
 * location. NthField, a 1-based field split whose separator ignores case, underlies every step.
 * The USB reader takes the name from quote field 2 and falls back to the IEEE 1284 MFG and MDL
 * parts. The Bonjour reader takes quote field 4 and passes name and location through
 * NetworkText::clean. CleanName strips format and resolution tags from either.
 */
#include "discovery/DeviceListing.h"

#include "discovery/AvailablePrinters.h"
#include "discovery/NetworkText.h"
#include "platform/TextSearch.h"

namespace DeviceListing {
namespace {

const QLatin1String kQuote("\"");

bool startsWithIgnoringCase(const QString &text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool isUnknown(const QString &uri)
{
    return uri.compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0;
}

using TextSearch::containsIgnoringCase;
using TextSearch::indexOfIgnoringCase;

// One pair of an IEEE 1284 device id ("MFG:Acme;"), dots removed.
QString deviceIdPart(const QString &line, const QString &key)
{
    // For "MFG:Acme;MDL:X.2;" and key "MDL:", the result is "X2"; without a following ';' the part
    // runs to the end of the line.
    const qsizetype at = indexOfIgnoringCase(line, key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype end = line.indexOf(u';', from);
    QString part = line.mid(from, end < 0 ? -1 : end - from);
    part.remove(u'.');
    return part;
}

} // namespace

// Fields are counted from 1: for "a b c" with " ", field 2 is "b". The last field runs to the end
// of the text, and adjacent separators give empty fields. A count past the last field, n below 1
// or an empty separator gives an empty string.
QString NthField(const QString &text, const QString &separator, int n)
{
    if (n < 1 || separator.isEmpty())
        return {};
    qsizetype from = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype at = indexOfIgnoringCase(text, separator, from);
        if (at < 0)
            return {};
        from = at + separator.size();
    }
    const qsizetype end = indexOfIgnoringCase(text, separator, from);
    return text.mid(from, end < 0 ? -1 : end - from);
}

QStringList Lines(const QString &output)
{
    QStringList lines;
    ForEachLine(output, [&lines](const QString &line) { lines.append(line); });
    return lines;
}

// Words are removed in this order, ignoring case and also inside longer words. For example, "Acme
// X1 (203dpi)" loses "203dpi", then "(" and ")", and trims to "Acme X1".
QString CleanName(const QString &raw)
{
    QString name = raw;
    for (const QStringView word : {u"ZPL", u"EPL", u"203dpi", u"300dpi", u"(", u")"}) {
        // As QString::remove does it: the search goes on where the removed word stood.
        for (qsizetype at = 0; (at = indexOfIgnoringCase(name, word, at)) >= 0;)
            name.remove(at, word.size());
    }
    return name.trimmed();
}

QString UsbKey(const QString &uri)
{
    const QString location = NthField(uri, QStringLiteral("location="), 2);
    return location.isEmpty() ? NthField(uri, QStringLiteral("serial="), 2) : location;
}

UtilityMod::AvailablePrinterPtr NewEntry(const DeviceLine &device)
{
    auto printer = std::make_shared<UtilityMod::AvailablePrinter>();
    printer->Serial = device.serial;
    printer->Name = device.name;
    printer->Location = device.location;
    return printer;
}

std::optional<DeviceLine> ReadUsbLine(const QString &line, UsbBackend backend)
{
    // The marker must appear once in the line and then again in the URI itself; a URI beginning
    // "DEBUG:" or equal to "Unknown" is rejected.
    const QStringView marker = backend == UsbBackend::Tolvane ? u"tusb:" : u"usb:";
    if (!containsIgnoringCase(line, marker))
        return std::nullopt;

    DeviceLine device;
    device.uri = NthField(line, QStringLiteral(" "), 2);
    if (startsWithIgnoringCase(device.uri, "DEBUG:") || isUnknown(device.uri))
        return std::nullopt;
    // The scheme must stand in the URI itself: an error such as
    // "sh: 1: /usr/lib/cups/backend/tusb: not found" would otherwise become a blank row.
    if (!containsIgnoringCase(device.uri, marker))
        return std::nullopt;
    device.serial = UsbKey(device.uri);

    QString name = CleanName(UtilityMod::ReplaceTolvaneNames(NthField(line, kQuote, 2)));
    if (name.isEmpty() || isUnknown(name)) {
        name = (deviceIdPart(line, QStringLiteral("MFG:")) + u' '
                + deviceIdPart(line, QStringLiteral("MDL:")))
                   .trimmed();
    }
    // USB keeps the blanks around "@".
    device.name = NthField(name, QStringLiteral("@"), 1);
    device.location = NthField(name, QStringLiteral("@"), 2);
    return device;
}

std::optional<DeviceLine> ReadBonjourLine(const QString &line)
{
    // Only lines starting with "network" and holding "dnssd:" qualify. URIs starting with "DEBUG",
    // with or without a colon, are rejected here.
    if (!startsWithIgnoringCase(line, "network")
        || !line.contains(QLatin1String("dnssd:"), Qt::CaseInsensitive))
        return std::nullopt;

    DeviceLine device;
    device.uri = NthField(line, QStringLiteral(" "), 2);
    if (startsWithIgnoringCase(device.uri, "DEBUG") || isUnknown(device.uri))
        return std::nullopt;

    const QString name = CleanName(UtilityMod::ReplaceTolvaneNames(NthField(line, kQuote, 4)));
    device.name = NetworkText::clean(NthField(name, QStringLiteral("@"), 1));
    device.location = NetworkText::clean(NthField(name, QStringLiteral("@"), 2));
    return device;
}

} // namespace DeviceListing
