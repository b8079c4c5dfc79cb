#include "maintenance/QueueSettingsReader.h"

#include "platform/Notifier.h"
#include "settings/DecimalText.h"
#include "settings/HelperMod.h"
#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/PrinterModel.h"
#include "settings/QuasiSets.h"
#include "settings/UtilityMod.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace QueueSettingsReader {
namespace {

const QString kCR = QStringLiteral("\r");

// The text between the first occurrence of `separator` and the next one (or the end);
// the empty text when the separator does not occur.
QString secondField(const QString &text, const QString &separator)
{
    const qsizetype start = text.indexOf(separator);
    if (start < 0)
        return {};
    const qsizetype from = start + separator.size();
    const qsizetype end = text.indexOf(separator, from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

qint32 wholePoints(const QString &text)
{
    return qint32(std::round(NumberText::leadingNumber(text)));
}

void readPageSizes(const QString &text)
{
    const QString group = secondField(text, QStringLiteral("DefaultPageSize"));
    const QString defaultLine = group.section(u'\r', 0, 0);
    const qsizetype colon = defaultLine.indexOf(QLatin1String(": "));
    const QString keyword = colon < 0 ? QString() : defaultLine.mid(colon + 2);

    QString entries = secondField(group, keyword + kCR);
    const qsizetype close = entries.indexOf(QLatin1String("*CloseUI: *PageSize"));
    if (close >= 0)
        entries.truncate(close);

    for (const QString &line : entries.split(u'\r')) {
        if (!line.contains(QLatin1String("PageSize"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("tolExtrac"), Qt::CaseInsensitive))
            continue;
        const QString afterSlash = line.section(u'/', 1);
        const qsizetype nameEnd = afterSlash.indexOf(QRegularExpression(QStringLiteral("[/:]")));
        const QString name = nameEnd < 0 ? afterSlash : afterSlash.left(nameEnd);

        QString numbers = line.section(QStringLiteral("<</PageSize["), 1);
        numbers = numbers.section(QStringLiteral("]/ImagingBBox"), 0, 0);
        const qint32 w = wholePoints(numbers.section(u' ', 0, 0));
        const qint32 h = wholePoints(numbers.section(u' ', 1, 1));
        UtilityMod::sizes.append(
            std::make_shared<LabelSize>(name, HelperMod::pxToMM(w), HelperMod::pxToMM(h), true));
        // The entry's own keyword must be the default's: w144h72 is not w144h720.
        const QString entryKeyword = line.section(QStringLiteral("PageSize "), 1).section(u'/', 0, 0).trimmed();
        if (!keyword.isEmpty() && entryKeyword.compare(keyword.trimmed(), Qt::CaseInsensitive) == 0)
            UtilityMod::defaultSizeIndex = qint32(UtilityMod::sizes.size() - 1);
    }
}

void readSizeLines(const QString &text)
{
    const QString separator = QStringLiteral("!-!");
    for (const QString &line : secondField(text, kCR + kCR).split(u'\r')) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(separator);
        const double width = NumberText::leadingNumber(fields.value(1));
        const double height = NumberText::leadingNumber(fields.value(2));
        UtilityMod::sizes.append(std::make_shared<LabelSize>(fields.value(0), width, height, false));
    }
}

// The text of a PPD; the empty text, after telling the user, when there is none.
QString readPPDAt(const std::optional<QString> &path)
{
    if (!path || !QFileInfo(*path).isFile()) {
        Notifier::message(QStringLiteral("This printer is not compatible with this installer"), UtilityMod::MainWindow);
        return {};
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        Notifier::message(QStringLiteral("The settings of this printer could not be read from %1: %2")
                              .arg(*path, file.errorString()),
                          UtilityMod::MainWindow);
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

qint32 parse(QString text, bool fromSettingsFile)
{
    if (text.isEmpty())
        return 1;
    text.replace(u'\n', u'\r');

    QuasiSets::read(text, UtilityMod::printerVars);

    const QString storedModel = UtilityMod::printerVars.text(QStringLiteral("Model"));
    for (const PrinterModelRef &entry : std::as_const(UtilityMod::printerModels))
        if (entry->Model.compare(storedModel, Qt::CaseInsensitive) == 0)
            UtilityMod::model = entry;

    UtilityMod::sizes.clear();
    if (fromSettingsFile)
        readSizeLines(text);
    else
        readPageSizes(text);
    // An index left by an earlier printer must not point into the new list.
    UtilityMod::defaultSizeIndex = UtilityMod::effectiveDefaultSizeIndex();
    return 0;
}

} // namespace

qint32 getprinteroptions(const QString &queueDisplayName, const QString &settingsText, bool fromSettingsFile)
{
    return parse(settingsText.isEmpty() ? readPPDAt(UtilityMod::PPDFilePath(queueDisplayName)) : settingsText,
                 fromSettingsFile);
}

qint32 loadPPD(const QString &path)
{
    return parse(readPPDAt(path), false);
}

} // namespace QueueSettingsReader
