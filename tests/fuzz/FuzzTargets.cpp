#include "FuzzTargets.h"

#include "maintenance/QueueSettingsReader.h"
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

QString run(const QByteArray &data, bool fromSettingsFile)
{
    Notifier::setHandler([](const Notifier::Shown &) { return 0; });
    UtilityMod::eol = QStringLiteral("\r");
    UtilityMod::spe = QStringLiteral("\"");
    // The reader merges into the record the utility holds, which always has its defaults.
    UtilityMod::SetDriverType();
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::sizes.clear();
    UtilityMod::defaultSizeIndex = -1;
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

} // namespace FuzzTargets
