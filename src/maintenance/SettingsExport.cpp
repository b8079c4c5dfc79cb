#include "maintenance/SettingsExport.h"

#include "maintenance/MaintenanceRules.h"
#include "maintenance/QueueSettingsReader.h"
#include "platform/Notifier.h"
#include "platform/SafeFile.h"
#include "port/MainWindowPort.h"
#include "settings/DecimalText.h"
#include "settings/EntryRules.h"
#include "settings/HelperMod.h"
#include "settings/LabelSize.h"
#include "settings/QuasiSets.h"
#include "settings/UtilityMod.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

namespace SettingsExport {
namespace {

const QString kSeparator = QStringLiteral("!-!");
const QString kCR = QStringLiteral("\r");

// The largest width or height, in the file's inches: the size editor's limit at the
// precision the file carries, so that a 1000 mm size comes back.
double maxInches()
{
    return fileInches(LabelSize::kMaxMM / HelperMod::kMMPerInch);
}

QString sizeLine(const LabelSize &size)
{
    const auto inches = [](double value) { return NumberText::plain(fileInches(value)); };
    return size.Name + kSeparator + inches(size.WidthInches()) + kSeparator + inches(size.HeightInches()) + kCR;
}

QString tooManySettings()
{
    return QStringLiteral("it holds more than %1 settings").arg(kMaxSettings);
}

// A label size the size editor would take: a name it can carry, each side above 0 and
// at most its limit.
QString sizeProblem(const SizeFields &fields)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (fields.name.trimmed().isEmpty())
        return QStringLiteral("a label size has no name");
    if (const QString flaw = LabelSize::nameFlaw(fields.name); !flaw.isEmpty())
        return QStringLiteral("the name of the label size \"%1\" holds %2").arg(fields.name, flaw);
    for (const QString &side : {fields.width, fields.height}) {
        if (!number.match(side).hasMatch())
            return QStringLiteral("the label size \"%1\" has a side that is not a number").arg(fields.name);
        const double inches = fileInches(QLocale::c().toDouble(side));
        if (!(inches > 0 && inches <= maxInches()))
            return QStringLiteral("the label size \"%1\" is not above 0 and at most %2 mm wide and high")
                .arg(fields.name, QString::number(LabelSize::kMaxMM));
    }
    return {};
}

// Reads the text as exportText writes it: settings lines numbered from 0, an empty line,
// size lines, nothing but blanks after them. The pairs go into `record`. Why the text is
// no such file or breaks a bound; empty when it reads.
QString readSettingsText(QString text, SettingsRecord &record)
{
    const QString notSettings = QStringLiteral("it is not a printer settings file");
    text.replace(u'\n', u'\r');
    // The settings lines end at the first empty line, the size lines at the next.
    const qsizetype settingsEnd = text.indexOf(kCR + kCR);
    QStringList lines = (settingsEnd < 0 ? text : text.left(settingsEnd)).split(u'\r');
    if (settingsEnd < 0 && lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (const auto refusal = QuasiSets::readExact(lines, record, kMaxSettings)) {
        switch (refusal->kind) {
        case QuasiSets::Refusal::NotSettings:
            return notSettings;
        case QuasiSets::Refusal::TooMany:
            return tooManySettings();
        case QuasiSets::Refusal::Twice:
            return QStringLiteral("the setting \"%1\" is given twice").arg(refusal->key);
        }
    }
    if (settingsEnd < 0)
        return {};

    const QString rest = text.mid(settingsEnd + 2);
    const qsizetype sizesEnd = rest.indexOf(kCR + kCR);
    if (sizesEnd >= 0 && !rest.mid(sizesEnd).trimmed().isEmpty())
        return notSettings;
    for (const QString &line : rest.left(sizesEnd < 0 ? rest.size() : sizesEnd).split(u'\r')) {
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<SizeFields> fields = splitSizeLine(line);
        if (!fields)
            return notSettings;
        if (const QString problem = sizeProblem(*fields); !problem.isEmpty())
            return problem;
    }
    return {};
}

// The text of UTF-8 bytes (a byte-order mark skipped); none when they are not UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<SizeFields> splitSizeLine(const QString &line)
{
    const qsizetype last = line.lastIndexOf(kSeparator);
    if (last < 0)
        return std::nullopt;
    const qsizetype middle = last == 0 ? -1 : line.lastIndexOf(kSeparator, last - 1);
    if (middle < 0)
        return std::nullopt;
    return SizeFields{line.left(middle), line.mid(middle + kSeparator.size(), last - middle - kSeparator.size()),
                      line.mid(last + kSeparator.size())};
}

double fileInches(double inches)
{
    return MainMod::RoundDecimals(inches, kInchPlaces);
}

QString exportText()
{
    QString text = UtilityMod::MakeQuasiSets() + kCR + kCR;
    for (const LabelSizeRef &size : std::as_const(UtilityMod::sizes))
        text += sizeLine(*size);
    return text;
}

QString writeFile(const QString &path, const QString &text)
{
    QString why;
    if (!SafeFile::replace(path, text.toUtf8(), &why))
        return why;
    return {};
}

std::optional<QString> importProblem(const QString &fileName, const QByteArray &bytes)
{
    const auto refused = [&fileName](const QString &why) {
        return QStringLiteral("The settings file \"%1\" cannot be imported: %2.").arg(fileName, why);
    };
    if (bytes.size() > kMaxFileBytes)
        return refused(QStringLiteral("it is larger than %1 KB").arg(kMaxFileBytes / 1024));
    const std::optional<QString> text = utf8Text(bytes);
    if (!text)
        return refused(QStringLiteral("it is not a printer settings file"));
    if (text->trimmed().isEmpty())
        return refused(QStringLiteral("it holds no settings"));

    SettingsRecord record;
    if (const QString why = readSettingsText(*text, record); !why.isEmpty())
        return refused(why);
    // Counted as the import holds them, over the defaults, so that its export comes back.
    SettingsRecord loaded = UtilityMod::PrintSetDefaults();
    for (qsizetype i = 0; i < record.count(); ++i)
        loaded.set(record.key(i), record.text(record.key(i)));
    if (loaded.count() > kMaxSettings)
        return refused(tooManySettings());
    if (const QString problem = QuasiSets::problem(record); !problem.isEmpty())
        return QStringLiteral("The settings file \"%1\" cannot be imported. %2").arg(fileName, problem);
    if (const auto key = Maintenance::badDebugValue(record))
        return Maintenance::debugNumberMessage(
            QStringLiteral("The setting \"%1\" of the settings file \"%2\"").arg(*key, fileName));
    if (const QString key = ImportedSettings::invalidKey(record); !key.isEmpty())
        return refused(QStringLiteral("the value of \"%1\" is not valid").arg(key));
    return std::nullopt;
}

qint32 importSettings(const QString &fileName, const QByteArray &bytes)
{
    if (const auto problem = importProblem(fileName, bytes)) {
        Notifier::message(*problem, MainWindowPort::currentSheetParent());
        return 1;
    }
    UtilityMod::SetPrintSetDefaults();
    // The file names no default size; an index left by an earlier printer must not pick one.
    UtilityMod::defaultSizeIndex = -1;
    return QueueSettingsReader::getprinteroptions(QString(), *utf8Text(bytes), true);
}

} // namespace SettingsExport
