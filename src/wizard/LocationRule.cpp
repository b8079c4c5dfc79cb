/*
 * Checks and cleans a printer location before it is stored. tidy drops control characters and cuts
 * the text to the byte limit. apply then refuses keywords the settings readers look for, leaving
 * the text for the user, and refuses ; or " with a dialog before stripping them.
 */
#include "wizard/LocationRule.h"

#include "platform/Notifier.h"
#include "settings/QuasiSets.h"

#include <QLineEdit>

namespace LocationRule {
namespace {

const QString kForbidden = QStringLiteral(";\"");

} // namespace

qsizetype maxBytes()
{
    // The pair is stored as Location=<value>; within a line's chunk.
    return QuasiSets::kMaxLineBytes - QuasiSets::kLineOverhead - qsizetype(sizeof("Location=;") - 1);
}

QString tidy(const QString &location)
{
    QString out;
    qsizetype bytes = 0;
    // Walks code points rather than UTF-16 units, so a surrogate pair is kept or dropped whole and
    // a cut never splits a character.
    for (const char32_t c : location.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Control)
            continue;
        const QString ch = QString::fromUcs4(&c, 1);
        const qsizetype size = ch.toUtf8().size();
        // Stops at the first character that does not fit: with 3 bytes left, a 4-byte character
        // ends the text even if shorter ones follow.
        if (bytes + size > maxBytes())
            break;
        out += ch;
        bytes += size;
    }
    return out;
}

bool hasForbidden(const QString &location)
{
    for (const QChar c : location)
        if (kForbidden.contains(c))
            return true;
    return false;
}

bool apply(QLineEdit *field)
{
    const QString tidied = tidy(field->text());
    if (tidied != field->text())
        field->setText(tidied);
    // The keyword check comes first, so text with both a keyword and a forbidden character gets
    // only the reserved dialog and keeps its ; and ".
    if (!QuasiSets::readerKeyword(tidied).isEmpty()) {
        Notifier::dialog(QString::fromLatin1(kReservedTitle), QuasiSets::keywordExplanation("printer location"),
                         {QStringLiteral("OK")}, field->window());
        return false;
    }
    if (!hasForbidden(tidied))
        return true;
    Notifier::dialog(QString::fromLatin1(kInvalidTitle), QString::fromLatin1(kInvalidExplanation),
                     {QStringLiteral("OK")}, field->window());
    QString cleaned = tidied;
    // Strips every ; and " anywhere in the text, not only the first of each.
    for (const QChar c : kForbidden)
        cleaned.remove(c);
    field->setText(cleaned);
    return false;
}

} // namespace LocationRule
