#include "maintenance/QueueSettingsReader.h"

#include "maintenance/SettingsExport.h"

#include "platform/Notifier.h"
#include "port/MainWindowPort.h"
#include "settings/DecimalText.h"
#include "settings/HelperMod.h"
#include "settings/LabelSize.h"
#include "settings/ModelLimits.h"
#include "settings/PPDWriter.h"
#include "settings/PrinterModel.h"
#include "settings/QuasiSets.h"
#include "settings/UtilityMod.h"

#include <QFile>
#include <QFileInfo>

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

// A size whose numbers lie outside 0 to LabelSize::kMaxMM is left out (from a settings
// file also one not above 0): past it they would not fit a whole number of points. The
// user is told once per read.
struct OutOfRange {
    QStringList names;
    void tell() const
    {
        if (names.isEmpty())
            return;
        Notifier::message(QStringLiteral("These label sizes of the printer's settings are not above 0 and up to %1 mm "
                                         "a side and were left out: %2")
                              .arg(LabelSize::kMaxMM)
                              .arg(names.join(QLatin1String(", "))),
                          MainWindowPort::currentSheetParent());
    }
};

// An entry line: "*PageSize <keyword>/<name>:<blanks>"<</PageSize[<w> <h>]/ImagingBBox ...".
// The first "/" ends the keyword and the first ":" after it the name (which may hold "/"),
// and the numbers are read after the name, so no name can stand in for them.
struct Entry {
    QString keyword, name;
    double width = 0, height = 0;
};

Entry readEntry(const QString &line)
{
    Entry e;
    const qsizetype slash = line.indexOf(u'/');
    e.keyword = line.left(slash < 0 ? line.size() : slash).section(u' ', -1);
    if (slash < 0)
        return e;
    const qsizetype colon = line.indexOf(u':', slash + 1);
    e.name = line.mid(slash + 1, colon < 0 ? -1 : colon - slash - 1);
    QString numbers = colon < 0 ? QString() : line.mid(colon + 1).section(QStringLiteral("<</PageSize["), 1);
    numbers = numbers.section(QStringLiteral("]/ImagingBBox"), 0, 0);
    e.width = NumberText::leadingNumber(numbers.section(u' ', 0, 0));
    e.height = NumberText::leadingNumber(numbers.section(u' ', 1, 1));
    return e;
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

    OutOfRange refused;
    for (const QString &line : entries.split(u'\r')) {
        if (!line.contains(QLatin1String("PageSize"), Qt::CaseInsensitive))
            continue;
        const Entry e = readEntry(line);
        // The extraction choice is known by its keyword; a size's name may hold the word.
        if (e.keyword.compare(QLatin1String("tolExtrac"), Qt::CaseInsensitive) == 0)
            continue;
        const double wMM = HelperMod::kMMPerInch * e.width / HelperMod::kPointsPerInch;
        const double hMM = HelperMod::kMMPerInch * e.height / HelperMod::kPointsPerInch;
        if (!LabelSize::inRange(wMM) || !LabelSize::inRange(hMM)) {
            refused.names << e.name;
            continue;
        }
        const qint32 w = qint32(std::round(e.width));
        const qint32 h = qint32(std::round(e.height));
        UtilityMod::sizes.append(
            std::make_shared<LabelSize>(e.name, HelperMod::pxToMM(w), HelperMod::pxToMM(h), true));
        if (!keyword.isEmpty() && e.keyword.compare(keyword.trimmed(), Qt::CaseInsensitive) == 0)
            UtilityMod::defaultSizeIndex = qint32(UtilityMod::sizes.size() - 1);
    }
    refused.tell();
}

void readSizeLines(const QString &text)
{
    OutOfRange refused;
    for (const QString &line : secondField(text, kCR + kCR).split(u'\r')) {
        if (line.trimmed().isEmpty())
            continue;
        const SettingsExport::SizeFields fields =
            SettingsExport::splitSizeLine(line).value_or(SettingsExport::SizeFields{line, {}, {}});
        const double width = SettingsExport::fileInches(NumberText::leadingNumber(fields.width));
        const double height = SettingsExport::fileInches(NumberText::leadingNumber(fields.height));
        // As the size editor takes them: above 0 as well.
        if (!(width > 0 && height > 0) || !LabelSize::inRange(HelperMod::InchesToMM(width))
            || !LabelSize::inRange(HelperMod::InchesToMM(height))) {
            refused.names << fields.name;
            continue;
        }
        UtilityMod::sizes.append(std::make_shared<LabelSize>(fields.name, width, height, false));
    }
    refused.tell();
}

// The text of a PPD; the empty text, after telling the user, when there is none.
QString readPPDAt(const std::optional<QString> &path)
{
    if (!path || !QFileInfo(*path).isFile()) {
        Notifier::message(QStringLiteral("This printer is not compatible with this installer"), MainWindowPort::currentSheetParent());
        return {};
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        Notifier::message(QStringLiteral("The settings of this printer could not be read from %1: %2")
                              .arg(*path, file.errorString()),
                          MainWindowPort::currentSheetParent());
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

qint32 parse(QString text, bool fromSettingsFile, bool fromQueue)
{
    if (text.isEmpty())
        return 1;
    text.replace(u'\n', u'\r');

    if (fromQueue) {
        // A range no model has would reach the dialog's sliders and the PPD's choices.
        SettingsRecord stated;
        QuasiSets::read(text, stated);
        const QString refused = ModelLimits::firstRefusedKey(stated);
        if (!refused.isEmpty()) {
            Notifier::message(QStringLiteral("The settings of this printer cannot be read: the value of \"%1\" "
                                             "is not one a printer model can hold.")
                                  .arg(refused),
                              MainWindowPort::currentSheetParent());
            return 1;
        }
    }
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

// The record read is that PPD's: a location it stores is the file read, whatever the file
// says. One it does not store is not added, so a Save leaves its settings as they were.
qint32 readPPD(const std::optional<QString> &path, bool fromSettingsFile)
{
    const qint32 result = parse(readPPDAt(path), fromSettingsFile, true);
    if (result == 0 && UtilityMod::printerVars.hasKey(QStringLiteral("PPDLoc")))
        UtilityMod::printerVars.set(QStringLiteral("PPDLoc"), *path);
    return result;
}

} // namespace

qint32 getprinteroptions(const QString &queueDisplayName, const QString &settingsText, bool fromSettingsFile)
{
    if (settingsText.isEmpty())
        return readPPD(UtilityMod::PPDFilePath(queueDisplayName), fromSettingsFile);
    return parse(settingsText, fromSettingsFile, false);
}

qint32 loadPPD(const QString &path)
{
    return readPPD(path, false);
}

} // namespace QueueSettingsReader
