#include "discovery/DeviceListing.h"

#include "discovery/AvailablePrinters.h"
#include "discovery/NetworkText.h"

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

// One pair of an IEEE 1284 device id ("MFG:Acme;"), dots removed.
QString deviceIdPart(const QString &line, const QString &key)
{
    const qsizetype at = line.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype end = line.indexOf(u';', from);
    QString part = line.mid(from, end < 0 ? -1 : end - from);
    part.remove(u'.');
    return part;
}

} // namespace

QString NthField(const QString &text, const QString &separator, int n)
{
    if (n < 1 || separator.isEmpty())
        return {};
    qsizetype from = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(separator, from, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        from = at + separator.size();
    }
    const qsizetype end = text.indexOf(separator, from, Qt::CaseInsensitive);
    return text.mid(from, end < 0 ? -1 : end - from);
}

QStringList Lines(const QString &output)
{
    QStringList lines;
    ForEachLine(output, [&lines](const QString &line) { lines.append(line); });
    return lines;
}

QString CleanName(const QString &raw)
{
    QString name = raw;
    for (const char *word : {"ZPL", "EPL", "203dpi", "300dpi", "(", ")"})
        name.remove(QLatin1String(word), Qt::CaseInsensitive);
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
    const char *marker = backend == UsbBackend::Tolvane ? "tusb:" : "usb:";
    if (!line.contains(QLatin1String(marker), Qt::CaseInsensitive))
        return std::nullopt;

    DeviceLine device;
    device.uri = NthField(line, QStringLiteral(" "), 2);
    if (startsWithIgnoringCase(device.uri, "DEBUG:") || isUnknown(device.uri))
        return std::nullopt;
    // The scheme must stand in the URI itself: an error such as
    // "sh: 1: /usr/lib/cups/backend/tusb: not found" would otherwise become a blank row.
    if (!device.uri.contains(QLatin1String(marker), Qt::CaseInsensitive))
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
