#pragma once

#include "discovery/AvailablePrinter.h"
#include "platform/TextSearch.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Reading the device listing lines that CUPS backends print in discovery mode:
//   <class> <device-uri> "<make and model>" "<info>" "<device id>" ["<location>"]
// Bounds: only the first kMaxListingChars characters of a listing are read (a line they cut
// is dropped), and at most kMaxListingLines lines holding text; later lines are left out.
namespace DeviceListing {

inline constexpr qsizetype kMaxListingChars = 4 * 1024 * 1024;
inline constexpr qsizetype kMaxListingLines = 10000;

// Field n (from 1) of the text split at the separator, which is found ignoring
// letter case; empty when the text has fewer fields.
QString NthField(const QString &text, const QString &separator, int n);

// A backend's output as lines, within the bounds: LF and CR both end a line.
QStringList Lines(const QString &output);

// Calls the function with each of Lines(output) in turn, without a copy of the whole
// output: a long listing stays a walk through memory once.
template <typename Function>
void ForEachLine(const QString &output, Function &&function)
{
    const qsizetype size = TextSearch::wholeLinesWithin(output, kMaxListingChars);
    if (size == 0)
        return;
    QString line;
    qsizetype from = 0;
    qsizetype withText = 0;
    for (;;) {
        qsizetype end = from;
        while (end < size && output[end] != u'\n' && output[end] != u'\r')
            ++end;
        line = QStringView(output).mid(from, end - from).toString();
        if (!line.isEmpty() && ++withText > kMaxListingLines)
            return;
        function(std::as_const(line));
        if (end >= size)
            return;
        from = end + 1;
    }
}

// Removes "ZPL", "EPL", "203dpi", "300dpi", "(" and ")" (ignoring letter case), then
// trims. Blanks inside are kept as they are.
QString CleanName(const QString &raw);

// The USB key of a device URI: the text after "location=", else after "serial=".
QString UsbKey(const QString &uri);

// What one accepted line gives.
struct DeviceLine {
    QString uri;
    QString serial;     // USB lines only
    QString name;
    QString location;
};

// A new entry holding the line's key, name and location (its URI is the caller's to
// place, by source).
UtilityMod::AvailablePrinterPtr NewEntry(const DeviceLine &device);

enum class UsbBackend {
    Tolvane,   // the driver's tusb backend: lines holding "tusb:"
    Apple,     // CUPS's usb backend: lines holding "usb:"
};

// A USB device line; nothing when the line is not one or is a debug or "Unknown" line.
std::optional<DeviceLine> ReadUsbLine(const QString &line, UsbBackend backend);

// A line of CUPS's dnssd backend ("network" class, "dnssd:" URI); the name and
// location come from the network and are cleaned of control characters.
std::optional<DeviceLine> ReadBonjourLine(const QString &line);

} // namespace DeviceListing
