/*
 * Works out the install pages' answers without touching any widget: whether to ask about the test
 * label, what a No leads to, and which printer language to try next. The pages then act on the
 * results.
 */
#include "install/InstallAnswers.h"

#include "platform/Overrides.h"
#include "settings/PrinterModel.h"

namespace InstallAnswers {

QString supportMessage()
{
    return QStringLiteral("There appears to be a problem communicating with the printer, please email us at ")
           + Overrides::supportAddress() + QStringLiteral(" for assistance");
}

bool isPlainModel(const PrinterModel *model)
{
    // A null model counts as plain, so a queue with an unknown model still gets the Yes and No
    // question.
    return !model || (model->TryLanguages.isEmpty() && model->Notes.isEmpty());
}

bool asksWhetherPrinted(const PrinterModel *model, bool fromTest)
{
    return fromTest || isPlainModel(model);
}

NoAnswer noAnswer(qint32 tries, const QString &connection, bool fromTest)
{
    // A count of 1 means an earlier No was already answered, so this No gets the support message,
    // the count goes back to 0, and the install finishes.
    if (tries == 1)
        return {supportMessage(), 0, false};
    // A USB No also sets the count to 1, so the next No on any connection takes the first branch.
    if (connection.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0)
        return {supportMessage(), 1, false};
    return {QString::fromLatin1(kNetworkMessage), 1, fromTest};
}

std::optional<QString> otherLanguage(const QStringList &tryLanguages)
{
    if (tryLanguages.isEmpty())
        return std::nullopt;
    const QString first = tryLanguages.first();
    // Only the first entry counts: ["zpl", "epl"] gives "E", and ["dpl"] gives none.
    if (first.compare(QLatin1String("epl"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Z");
    if (first.compare(QLatin1String("zpl"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("E");
    return std::nullopt;
}

} // namespace InstallAnswers
