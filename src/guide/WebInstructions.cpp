/*
 * Reads each guide folder under "instructions" in an instructions package, parses its main.json
 * into an extraction text and titled steps, and stores each step's picture in that folder,
 * fetching it from the web server unless a file of that name is already there. Records are
 * appended to a caller's list; the parameterless loader uses the function-local static list. An
 * unreadable or malformed main.json ends the load with a message, while a failed picture only
 * notifies and leaves that step without one. Events are processed between steps and guides so the
 * interface keeps responding during downloads.
 */
#include "guide/WebInstructions.h"

#include "guide/InstructionsPackage.h"
#include "guide/WebServer.h"
#include "platform/Notifier.h"
#include "settings/AppState.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace WebInstructions {
namespace {

// A JSON value as text, as a loosely typed reader would give it.
QString asText(const QJsonValue &value)
{
    // Numbers keep 15 significant digits, so 3 gives "3" and 0.5 gives "0.5"; booleans are
    // capitalised; null and undefined give an empty string.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

// The step's picture in the guide's folder: already there, or fetched and stored now.
std::optional<qint64> picture(InstructionsPackage &package, qint64 folder, const QString &image,
                              const HttpLimits &limits)
{
    const std::optional<QStringList> names = pictureNames(image);
    if (!names) {
        Notifier::message(QStringLiteral("Error"));
        return std::nullopt;
    }
    // A file already named like the picture is reused without a request, so each picture is
    // downloaded once per folder; a directory of that name is not reused.
    if (const auto present = package.child(folder, names->at(1)); present && !present->isDir)
        return present->id;
    // pictureNames allows only letters, digits, dot, underscore and hyphen, which percent-encoding
    // leaves as they are, so "shots/step1.png" becomes kImages followed by "shots/step1.png".
    const QString path = QLatin1String(WebServer::kImages) + QString::fromLatin1(QUrl::toPercentEncoding(names->at(0)))
                         + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(names->at(1)));
    const HttpResult reply = HttpFetch::get(WebServer::address(path), limits);
    if (!reply.ok()) {
        Notifier::message(QStringLiteral("Error"));
        return std::nullopt;
    }
    // Stored under the second name only; the first name only picks the server's folder.
    const std::optional<qint64> stored = package.addFile(folder, names->at(1), reply.body);
    if (!stored)
        Notifier::message(QStringLiteral("The picture %1 could not be stored in %2.").arg(names->at(1), package.file()));
    return stored;
}

} // namespace

QList<webSetupInstruction> &webInstructions()
{
    static QList<webSetupInstruction> list;
    return list;
}

std::optional<QStringList> pictureNames(const QString &image)
{
    // The first character may not be a dot, so "." and ".." are refused; an empty part fails
    // because at least one character is needed, and "a/b/c" or "a" fail the count of two.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    const QStringList names = image.split(u'/');
    if (names.size() != 2 || !safe.match(names.at(0)).hasMatch() || !safe.match(names.at(1)).hasMatch())
        return std::nullopt;
    return names;
}

HttpLimits pictureLimits()
{
    return {30000, 120000, 20 * 1024 * 1024};
}

std::variant<Guide, QString> readGuide(const QByteArray &json, const QString &folder)
{
    const auto wrong = [&](const QString &what) { return QStringLiteral("main.json of %1: %2").arg(folder, what); };
    // loadInstructions reads one byte past kMaxGuideBytes, so a larger file is refused here
    // instead of being parsed cut short.
    if (json.size() > kMaxGuideBytes)
        return wrong(QStringLiteral("more than %1 bytes").arg(kMaxGuideBytes));
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parsed);
    if (parsed.error != QJsonParseError::NoError)
        return wrong(parsed.errorString());
    if (!doc.isObject())
        return wrong(QStringLiteral("no object at the top level"));
    const QJsonValue contents = doc.object().value(QLatin1String("contents"));
    if (!contents.isObject())
        return wrong(QStringLiteral("no \"contents\" object"));
    const QJsonObject guide = contents.toObject();
    if (!guide.contains(QLatin1String("extraction")) || !guide.contains(QLatin1String("sections")))
        return wrong(QStringLiteral("no \"extraction\" or \"sections\""));
    Guide g{asText(guide.value(QLatin1String("extraction"))), {}};
    const QJsonValue sections = guide.value(QLatin1String("sections"));
    // An object for "sections" is accepted and yields the extraction with no steps.
    if (sections.isObject())
        return g;   // an object gives no steps
    if (!sections.isArray())
        return wrong(QStringLiteral("\"sections\" is neither an array nor an object"));
    if (sections.toArray().size() > kMaxSteps)
        return wrong(QStringLiteral("more than %1 sections").arg(kMaxSteps));
    for (const QJsonValue &section : sections.toArray()) {
        // A non-object gives an empty object here; the isObject test rejects it before it is used.
        const QJsonObject step = section.toObject();
        if (!section.isObject() || !step.contains(QLatin1String("title")) || !step.contains(QLatin1String("image")))
            return wrong(QStringLiteral("a section without \"title\" or \"image\""));
        // Both fields pass through asText, so an image given as the number 5 becomes "5" and is
        // later refused by pictureNames.
        g.steps.append({asText(step.value(QLatin1String("title"))), asText(step.value(QLatin1String("image")))});
    }
    return g;
}

QString loadInstructions(const QString &packageFile, QList<webSetupInstruction> &into, const HttpLimits &limits)
{
    const std::unique_ptr<InstructionsPackage> package = InstructionsPackage::open(packageFile);
    // A package that cannot be opened, or has no "instructions" folder, returns an empty string,
    // as a complete load does.
    if (!package)
        return QString();
    const auto instructions = package->child(InstructionsPackage::kRoot, QStringLiteral("instructions"));
    if (!instructions || !instructions->isDir)
        return QString();
    for (const InstructionsPackage::Entry &folder : package->children(instructions->id)) {
        if (!folder.isDir)
            continue;
        const auto main = package->child(folder.id, QStringLiteral("main.json"));
        if (!main || main->isDir)
            continue;
        const std::optional<QByteArray> json = package->read(main->id, kMaxGuideBytes + 1);
        if (!json)
            return QStringLiteral("main.json of %1 cannot be read").arg(folder.name);
        const auto guide = readGuide(*json, folder.name);
        // Records appended for earlier folders stay in `into` when a later guide fails.
        if (const QString *error = std::get_if<QString>(&guide))
            return *error;
        webSetupInstruction record;
        record.extraction = std::get<Guide>(guide).extraction;
        for (const Step &step : std::get<Guide>(guide).steps) {
            record.titles.append(step.title);
            // When a picture fails, imageLocs holds fewer entries than titles for this record.
            if (const auto stored = picture(*package, folder.id, step.image, limits))
                record.imageLocs.append(*stored);
            QCoreApplication::processEvents();
        }
        into.append(record);
        QCoreApplication::processEvents();
    }
    return QString();
}

QString loadInstructions()
{
    // Reads helper.tolva in the support location into the list webInstructions returns.
    return loadInstructions(AppState::instance()->supportLoc() + QStringLiteral("/helper.tolva"), webInstructions());
}

} // namespace WebInstructions
