#include "FuzzTargets.h"

#include "discovery/AvailablePrinters.h"
#include "discovery/BonjourDiscovery.h"
#include "discovery/SharedPrinterQuery.h"
#include "discovery/UsbDiscovery.h"
#include "maintenance/MaintenanceRules.h"
#include "maintenance/QueueSettingsReader.h"
#include "maintenance/QueueStatus.h"
#include "maintenance/SettingsExport.h"
#include "platform/Notifier.h"
#include "settings/HelperMod.h"
#include "settings/LabelSize.h"
#include "settings/QuasiSets.h"
#include "settings/UtilityMod.h"

namespace FuzzTargets {
namespace {

// Every size read back lies within the label limit and its keyword's numbers fit.
QString checkSizes()
{
    const qint32 maxPoints = HelperMod::mmToPx(LabelSize::kMaxMM);
    for (const LabelSizeRef &size : std::as_const(UtilityMod::sizes)) {
        const qint32 w = HelperMod::InchesToPx(size->WidthInches());
        const qint32 h = HelperMod::InchesToPx(size->HeightInches());
        if (w < 0 || h < 0 || w > maxPoints || h > maxPoints)
            return QStringLiteral("size %1 out of range: %2 x %3 points").arg(size->Name).arg(w).arg(h);
    }
    const qint32 index = UtilityMod::defaultSizeIndex;
    if (index < -1 || index >= UtilityMod::sizes.size())
        return QStringLiteral("default size index %1 outside the %2 sizes").arg(index).arg(UtilityMod::sizes.size());
    return {};
}

// A record the writer accepts reads back as the same texts.
QString checkRoundTrip()
{
    SettingsRecord record = UtilityMod::printerVars;
    record.remove(QString());
    if (!QuasiSets::problem(record).isEmpty())
        return {};
    SettingsRecord back;
    QuasiSets::read(QuasiSets::make(record), back);
    back.remove(QString());
    if (back.count() != record.count())
        return QStringLiteral("round trip kept %1 of %2 settings").arg(back.count()).arg(record.count());
    for (qsizetype i = 0; i < record.count(); ++i)
        if (back.text(record.key(i)) != record.text(record.key(i)))
            return QStringLiteral("setting %1 changed in the round trip").arg(record.key(i));
    return {};
}

void startState()
{
    UtilityMod::eol = QStringLiteral("\r");
    UtilityMod::spe = QStringLiteral("\"");
    // The reader merges into the record the utility holds, which always has its defaults.
    UtilityMod::SetDriverType();
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::sizes.clear();
    UtilityMod::defaultSizeIndex = -1;
}

QString run(const QByteArray &data, bool fromSettingsFile)
{
    Notifier::setHandler([](const Notifier::Shown &) { return 0; });
    startState();
    // An empty text would mean "read the queue's PPD" to the reader.
    const QString text = QString::fromUtf8(data);
    if (text.isEmpty())
        return {};
    QueueSettingsReader::getprinteroptions(QString(), text, fromSettingsFile);
    QString broken = checkSizes();
    if (broken.isEmpty())
        broken = checkRoundTrip();
    Notifier::setHandler(nullptr);
    return broken;
}

} // namespace

QString settingsReader(const QByteArray &data)
{
    return run(data, false);
}

QString sizeLines(const QByteArray &data)
{
    return run(data, true);
}

QString settingsFile(const QByteArray &data)
{
    int messages = 0;
    Notifier::setHandler([&messages](const Notifier::Shown &) { return ++messages, 0; });
    startState();
    const auto done = [](const QString &broken) {
        Notifier::setHandler(nullptr);
        return broken;
    };
    if (SettingsExport::importSettings(QStringLiteral("fuzz.PPrf"), data) != 0)
        return done({});
    if (messages != 0)
        return done(QStringLiteral("an import that was taken told the user something"));
    const SettingsRecord record = UtilityMod::printerVars;
    const QList<LabelSizeRef> sizes = UtilityMod::sizes;
    const QByteArray exported = SettingsExport::exportText().toUtf8();

    // Into a state holding something else.
    UtilityMod::printerVars.set(QStringLiteral("Location"), QStringLiteral("earlier"));
    UtilityMod::sizes = {std::make_shared<LabelSize>(QStringLiteral("earlier"), 2.0, 1.0, false)};
    UtilityMod::defaultSizeIndex = 0;
    if (const auto problem = SettingsExport::importProblem(QStringLiteral("fuzz.PPrf"), exported))
        return done(QStringLiteral("the export of a file taken is refused: ") + *problem);
    if (SettingsExport::importSettings(QStringLiteral("fuzz.PPrf"), exported) != 0)
        return done(QStringLiteral("the export of a file taken is not loaded"));
    // The file holds texts: a flag or number of the defaults comes back as its text.
    // The empty piece after a chunk's last ";" reads as a setting without a name, which
    // no export writes: where it stands in the record is no setting's.
    const auto named = [](const SettingsRecord &r) {
        QList<std::pair<QString, QString>> pairs;
        for (qsizetype i = 0; i < r.count(); ++i)
            if (!r.key(i).isEmpty())
                pairs.append({r.key(i), r.text(r.key(i))});
        return pairs;
    };
    const auto before = named(record);
    const auto back = named(UtilityMod::printerVars);
    if (back.size() != before.size())
        return done(QStringLiteral("round trip kept %1 of %2 settings").arg(back.size()).arg(before.size()));
    for (qsizetype i = 0; i < before.size(); ++i)
        if (back.at(i) != before.at(i))
            return done(QStringLiteral("setting %1 changed in the round trip").arg(before.at(i).first));
    if (UtilityMod::sizes.size() != sizes.size())
        return done(QStringLiteral("round trip kept %1 of %2 sizes").arg(UtilityMod::sizes.size()).arg(sizes.size()));
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const LabelSize &a = *sizes.at(i);
        const LabelSize &b = *UtilityMod::sizes.at(i);
        if (a.Name != b.Name || a.WidthInches() != b.WidthInches() || a.HeightInches() != b.HeightInches())
            return done(QStringLiteral("size %1 changed in the round trip").arg(a.Name));
    }
    if (UtilityMod::defaultSizeIndex != -1)
        return done(QStringLiteral("an import chose a default size"));
    if (SettingsExport::exportText().toUtf8() != exported)
        return done(QStringLiteral("the second export differs from the first"));
    return done(checkSizes());
}

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Every entry of the dictionary is whole: stored under its key, with a name and location
// of one line.
QString checkDevices(const UtilityMod::PrinterDictionary &printers)
{
    for (const UtilityMod::AvailablePrinterPtr &printer : printers.Values()) {
        if (!printer)
            return QStringLiteral("a device without an entry");
        if (hasLineBreak(printer->Name) || hasLineBreak(printer->Location))
            return QStringLiteral("device %1 has a name or location of more than one line").arg(printer->Name);
    }
    return {};
}

} // namespace

QString queueReplies(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const qsizetype end = text.indexOf(u'\n');
    const QString queue = end < 0 ? text : text.left(end);
    const QString reply = end < 0 ? QString() : text.mid(end + 1);

    if (const auto lpq = QueueStatus::readLpq(reply, queue)) {
        if (lpq->headings.size() != 5)
            return QStringLiteral("%1 column headings").arg(lpq->headings.size());
        if (hasLineBreak(lpq->statusLine))
            return QStringLiteral("a status line of more than one line");
        for (const QStringList &job : lpq->jobs) {
            if (job.size() != 5)
                return QStringLiteral("a job row of %1 cells").arg(job.size());
            for (const QString &cell : job)
                if (hasLineBreak(cell))
                    return QStringLiteral("a job cell of more than one line");
        }
    } else if (!reply.isEmpty()) {
        return QStringLiteral("no lpq report for a reply");
    }

    if (const auto lpstat = QueueStatus::readLpstat(reply, queue)) {
        static const QStringList statuses = {
            QStringLiteral("The printer is not connected"), QStringLiteral("The printer is paused"),
            QStringLiteral("The printer is ready to print"), QStringLiteral("The printer is printing")};
        if (!statuses.contains(lpstat->status))
            return QStringLiteral("lpstat status %1").arg(lpstat->status);
    }

    const QueueStatus::Question question = QueueStatus::question(queue);
    const QueueStatus::Replies apart = QueueStatus::splitReplies(reply, question.boundary);
    if (apart.lpq.size() + apart.lpstat.size() > reply.size())
        return QStringLiteral("the replies apart are longer than the reply");

    const QString info = Maintenance::printerInfo(reply);
    if (info.size() > reply.size())
        return QStringLiteral("a description longer than the output");
    return {};
}

QString deviceListings(const QByteArray &data)
{
    const qsizetype nul = data.indexOf('\0');
    const QString tusb = QString::fromUtf8(nul < 0 ? data : data.left(nul));
    const QString usb = nul < 0 ? QString() : QString::fromUtf8(data.mid(nul + 1));

    UtilityMod::PrinterDictionary usbPrinters;
    UtilityMod::ReadUSBListings(tusb, usb, usbPrinters);
    if (QString broken = checkDevices(usbPrinters); !broken.isEmpty())
        return broken;

    UtilityMod::PrinterDictionary bonjour;
    UtilityMod::ReadBonjourListing(QString::fromUtf8(data), bonjour);
    if (QString broken = checkDevices(bonjour); !broken.isEmpty())
        return broken;
    // A Bonjour line is any line that names "dnssd:"; its URI's scheme is checked where a
    // row is installed, not here.
    for (const UtilityMod::AvailablePrinterPtr &printer : bonjour.Values()) {
        if (hasControl(printer->Name) || hasControl(printer->Location))
            return QStringLiteral("a dnssd name or location with a control character");
    }
    return {};
}

QString sharedPrinterAnswer(const QByteArray &data)
{
    for (const QString &host : {QStringLiteral("192.0.2.7"), QStringLiteral("[2001:db8::7]")}) {
        for (const int room : {UtilityMod::kMaxBrevanPrintersPerRun, 2}) {
            UtilityMod::PrinterDictionary printers;
            int added = -1;
            const bool read = UtilityMod::ParseBrevanPrinters(data, host, 6632, printers, room, &added);
            if (!read && printers.Count() != 0)
                return QStringLiteral("a refused answer added %1 devices").arg(printers.Count());
            if (read && added != printers.Count())
                return QStringLiteral("%1 devices added, %2 told").arg(printers.Count()).arg(added);
            if (printers.Count() > std::min(room, UtilityMod::kMaxBrevanEntriesPerAnswer))
                return QStringLiteral("%1 devices from one answer").arg(printers.Count());
            const QString prefix = QStringLiteral("socket://") + host + QStringLiteral(":6632/");
            for (const UtilityMod::AvailablePrinterPtr &printer : printers.Values()) {
                if (!printer->BrevanBackend.startsWith(prefix))
                    return QStringLiteral("a shared device on %1").arg(printer->BrevanBackend);
                if (hasControl(printer->Name) || hasControl(printer->Location))
                    return QStringLiteral("a shared device name or location with a control character");
            }
            if (QString broken = checkDevices(printers); !broken.isEmpty())
                return broken;
        }
    }
    return {};
}

} // namespace FuzzTargets
