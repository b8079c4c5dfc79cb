#pragma once

#include "settings/SettingsRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

// The stored settings lines of a PPD file and of a settings export:
//   *QuasiSet<n>: "<key>=<value>;<key>=<value>;..."<CR>
// with no escaping, so keys and values must not hold ";", a double quote, CR or LF
// (keys not "=" either), and no line may pass the 255 bytes a PPD line may hold.
namespace QuasiSets {

inline constexpr int kMaxLineBytes = 255;
// What a line needs besides its chunk: "*QuasiSet", up to three digits, ": " and quotes.
inline constexpr int kLineOverhead = 16;

// The texts the PPD's readers search for: the stored settings lines begin at every
// "*QuasiSet" and the label sizes at the first "DefaultPageSize", so a value holding one
// would change what is read back. Refused in any letter case.
inline constexpr const char *kReaderKeywords[] = {"*QuasiSet", "DefaultPageSize"};

// A control character or a line or paragraph separator.
bool isControlBeyondAscii(QChar c);
inline bool isControl(QChar c)
{
    return c.unicode() < 0x80 ? c.unicode() < 0x20 || c.unicode() == 0x7f : isControlBeyondAscii(c);
}

// What in a value the stored settings cannot carry back unchanged, in words for the user
// ("a semicolon", "a double quote", "a line break", "a control character", or the reader's
// keyword in quotes); the empty text when there is nothing.
QString valueFlaw(const QString &value);

// The first of the reader's keywords the text holds, letter case ignored; empty when none.
QString readerKeyword(const QString &text);

// The explanation a typed field gives when its text holds a reader's keyword, in the style
// of the name rule, e.g. field "printer location".
QString keywordExplanation(const char *field);

// The lines of a record; pairs are packed while a line stays within 255 bytes.
QString make(const SettingsRecord &record);

// Why the record cannot be stored so that it reads back unchanged, in words for the
// user; the empty text when it can.
QString problem(const SettingsRecord &record);

// Stores every pair of the text's stored settings lines in the record, each value as
// text; entries the text does not mention keep their values.
void read(const QString &text, SettingsRecord &into);

// Why lines are not exactly as make() writes them.
struct Refusal {
    enum Kind {
        NotSettings,   // a line out of the form or order, a pair without a key and "="
        TooMany,       // more pairs than allowed
        Twice,         // `key` given twice
    } kind;
    QString key;
};

// Reads lines (without their CR) exactly as make() writes them: numbered from 0, each
// chunk empty or pairs ending with ";", at most `maxPairs` pairs, each key once. The
// pairs go into `into`, each value as text; none when the lines read.
std::optional<Refusal> readExact(const QStringList &lines, SettingsRecord &into, int maxPairs);

} // namespace QuasiSets

namespace UtilityMod {

// The stored settings lines of printerVars.
QString MakeQuasiSets();

} // namespace UtilityMod
