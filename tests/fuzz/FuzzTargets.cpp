#include "FuzzTargets.h"

#include "maintenance/QueueSettingsReader.h"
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
    const SettingsRecord &back = UtilityMod::printerVars;
    if (back.count() != record.count())
        return done(QStringLiteral("round trip kept %1 of %2 settings").arg(back.count()).arg(record.count()));
    for (qsizetype i = 0; i < record.count(); ++i)
        if (back.key(i) != record.key(i) || back.text(back.key(i)) != record.text(record.key(i)))
            return done(QStringLiteral("setting %1 changed in the round trip").arg(record.key(i)));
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

} // namespace FuzzTargets
