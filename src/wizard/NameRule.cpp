/*
 * Checks a printer name against the rules in a fixed order and turns the first rule it fails into
 * a message or dialog on the field's window.
 */
#include "wizard/NameRule.h"

#include "discovery/DeviceRows.h"
#include "platform/Notifier.h"
#include "settings/QuasiSets.h"

#include <QLineEdit>

namespace NameRule {

Verdict check(const QString &name)
{
    // Blank comes first, so a name of only white space is reported as blank and not as holding
    // invalid characters.
    if (name.trimmed().isEmpty())
        return Verdict::Blank;
    // The device popup pre-fills names through the same filter.
    if (Discovery::FilterName(name) != name)
        return Verdict::InvalidCharacters;
    if (!QuasiSets::readerKeyword(name).isEmpty())
        return Verdict::ReservedWord;
    // Length is checked last, so a name that also holds a reserved word gets the reserved-word
    // verdict.
    if (!tooLongMessage(name).isEmpty())
        return Verdict::TooLong;
    return Verdict::Accepted;
}

QString tooLongMessage(const QString &name)
{
    // The writer's own check on the one setting the name becomes.
    SettingsRecord stored;
    // The record holds only Name, so any problem reported concerns the name alone.
    stored.set(QStringLiteral("Name"), name);
    return QuasiSets::problem(stored);
}

bool apply(QLineEdit *field)
{
    switch (check(field->text())) {
    case Verdict::Blank:
        Notifier::message(QString::fromLatin1(kBlankMessage), field->window());
        return false;
    case Verdict::InvalidCharacters:
        Notifier::dialog(QString::fromLatin1(kInvalidTitle), QString::fromLatin1(kInvalidExplanation),
                         {QStringLiteral("OK")}, field->window());
        // The field now holds the filtered name, which the next press of Next checks again.
        field->setText(Discovery::FilterName(field->text()));
        return false;
    case Verdict::ReservedWord:
        Notifier::dialog(QString::fromLatin1(kReservedTitle), QuasiSets::keywordExplanation("printer name"),
                         {QStringLiteral("OK")}, field->window());
        return false;
    case Verdict::TooLong:
        // The message is worked out again from the field's current text.
        Notifier::message(tooLongMessage(field->text()), field->window());
        return false;
    case Verdict::Accepted:
        break;
    }
    return true;
}

} // namespace NameRule
