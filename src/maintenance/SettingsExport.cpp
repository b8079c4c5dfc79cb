#include "maintenance/SettingsExport.h"

#include "maintenance/MaintenanceRules.h"
#include "maintenance/QueueSettingsReader.h"
#include "platform/Notifier.h"
#include "settings/DecimalText.h"
#include "settings/LabelSize.h"
#include "settings/QuasiSets.h"
#include "settings/UtilityMod.h"

#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    // A buffered write can fail unseen until flush: check both before committing.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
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
