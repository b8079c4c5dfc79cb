/*
 * Runs the name and location checks on a line edit and shows the message or dialog each failure
 * needs, parented to the field's window. Any failure returns false. For forbidden characters, the
 * field is then rewritten with them removed, after the dialog call.
 */
#include "widgets/RuleFields.h"

#include "platform/Notifier.h"
#include "settings/EntryRules.h"
#include "settings/QuasiSets.h"

#include <QLineEdit>

namespace NameRule {

bool apply(QLineEdit *field)
{
    // Each verdict is handled once; only Accepted falls through to return true.
    switch (check(field->text())) {
    case Verdict::Blank:
        Notifier::message(QString::fromLatin1(kBlankMessage), field->window());
        return false;
    case Verdict::InvalidCharacters:
        Notifier::dialog(QString::fromLatin1(kInvalidTitle), QString::fromLatin1(kInvalidExplanation),
                         {QStringLiteral("OK")}, field->window());
        // Only here and in the location check does the field's text change; the other failures
        // leave it for the user.
        field->setText(filter(field->text()));
        return false;
    case Verdict::ReservedWord:
        Notifier::dialog(QString::fromLatin1(kReservedTitle), QuasiSets::keywordExplanation("printer name"),
                         {QStringLiteral("OK")}, field->window());
        return false;
    case Verdict::TooLong:
        Notifier::message(tooLongMessage(field->text()), field->window());
        return false;
    case Verdict::Accepted:
        break;
    }
    return true;
}

} // namespace NameRule

namespace LocationRule {

bool apply(QLineEdit *field)
{
    // The tidied text is written back only when it differs, since setText resets the cursor and
    // undo history.
    const QString tidied = tidy(field->text());
    if (tidied != field->text())
        field->setText(tidied);
    // The reserved-word check comes first, so a reserved word with forbidden characters gets only
    // the reserved dialog and keeps its characters.
    if (!QuasiSets::readerKeyword(tidied).isEmpty()) {
        Notifier::dialog(QString::fromLatin1(kReservedTitle), QuasiSets::keywordExplanation("printer location"),
                         {QStringLiteral("OK")}, field->window());
        return false;
    }
    if (!hasForbidden(tidied))
        return true;
    Notifier::dialog(QString::fromLatin1(kInvalidTitle), QString::fromLatin1(kInvalidExplanation),
                     {QStringLiteral("OK")}, field->window());
    field->setText(withoutForbidden(tidied));
    return false;
}

} // namespace LocationRule
