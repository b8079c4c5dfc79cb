#include "maintenance/SettingsExport.h"

#include "maintenance/MaintenanceRules.h"
#include "maintenance/QueueSettingsReader.h"
#include "platform/Notifier.h"
#include "platform/SafeFile.h"
#include "settings/DecimalText.h"
#include "settings/LabelSize.h"
#include "settings/QuasiSets.h"
#include "settings/UtilityMod.h"

namespace SettingsExport {

QString exportText()
{
    const QString cr = QStringLiteral("\r");
    QString text = UtilityMod::MakeQuasiSets() + cr + cr;
    // Six places: a size given in millimetres reads 6, not 6.000000000000001.
    const auto inches = [](double value) { return NumberText::plain(MainMod::RoundDecimals(value, 6)); };
    for (const LabelSizeRef &size : std::as_const(UtilityMod::sizes))
        text += size->Name + QStringLiteral("!-!") + inches(size->WidthInches()) + QStringLiteral("!-!")
                + inches(size->HeightInches()) + cr;
    return text;
}

QString writeFile(const QString &path, const QString &text)
{
    QString why;
    if (!SafeFile::replace(path, text.toUtf8(), &why))
        return why;
    return {};
}

std::optional<QString> importProblem(const QString &text)
{
    SettingsRecord stored;
    QString lines = text;
    QuasiSets::read(lines.replace(u'\n', u'\r'), stored);
    if (const auto key = Maintenance::badDebugValue(stored))
        return Maintenance::debugNumberMessage(QStringLiteral("The setting \"%1\" of this file").arg(*key));
    return std::nullopt;
}

qint32 importSettings(const QString &text)
{
    if (text.isEmpty())
        return 1;
    if (const auto problem = importProblem(text)) {
        Notifier::message(*problem, UtilityMod::MainWindow);
        return 1;
    }
    return QueueSettingsReader::getprinteroptions(QString(), text, true);
}

} // namespace SettingsExport
