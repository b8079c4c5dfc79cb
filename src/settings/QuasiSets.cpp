/*
 * Keeps the settings record in the PPD as numbered "*QuasiSet" lines, each holding quoted
 * key=value; pairs, and reads them back. problem must pass before make is called: it checks that
 * no key or value holds a character the format uses or a reader keyword, and that each pair fits
 * one line. read accepts loose text; readExact refuses any line that is not exactly in the form
 * make writes.
 */
#include "settings/QuasiSets.h"

#include "platform/TextSearch.h"
#include "settings/UtilityMod.h"

#include <QRegularExpression>
#include <QStringList>

namespace QuasiSets {
namespace {

const QLatin1String kKeyword("*QuasiSet");

QString pairOf(const SettingsRecord &record, qsizetype i)
{
    // Key "Name" with value "X" gives "Name=X;".
    const QString key = record.key(i);
    return key + u'=' + record.text(key) + u';';
}

QString describe(QChar c)
{
    // Callers pass only ";", a double quote, "=" or a control character, so the default names the
    // rest.
    switch (c.unicode()) {
    case ';': return QStringLiteral("a semicolon");
    case '"': return QStringLiteral("a double quote");
    case '=': return QStringLiteral("an equals sign");
    case '\r':
    case '\n': return QStringLiteral("a line break");
    default: return QStringLiteral("a control character");
    }
}

} // namespace

bool isControlBeyondAscii(QChar c)
{
    // Besides the Other_Control category, the Unicode line and paragraph separators also count.
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString readerKeyword(const QString &text)
{
    static const QStringList keywords = [] {
        QStringList out;
        for (const char *keyword : kReaderKeywords)
            out << QLatin1String(keyword);
        return out;
    }();
    // The keywords are tried in table order, ignoring case, and the first one found is returned.
    for (const QString &keyword : keywords)
        if (TextSearch::containsIgnoringCase(text, keyword))
            return keyword;
    return {};
}

QString valueFlaw(const QString &value)
{
    // A bad character is reported before any keyword, and only the first one is reported.
    for (const QChar c : value)
        if (c == u';' || c == u'"' || isControl(c))
            return describe(c);
    const QString keyword = readerKeyword(value);
    return keyword.isEmpty() ? QString() : u'"' + keyword + u'"';
}

QString keywordExplanation(const char *field)
{
    return QStringLiteral("You may not use %1 or %2 in the %3")
        .arg(QLatin1String(kReaderKeywords[0]), QLatin1String(kReaderKeywords[1]), QLatin1String(field));
}

// Pairs are packed into lines in record order, and a new chunk starts when the next pair would
// pass kMaxLineBytes with the line's overhead. Since problem has refused any pair that cannot fit
// alone, each chunk gets at least one pair. Empty keys are skipped. An empty record still gives
// one line, "*QuasiSet0", with an empty quoted chunk.
QString make(const SettingsRecord &record)
{
    QStringList chunks{QString()};
    qsizetype chunkBytes = 0;
    for (qsizetype i = 0; i < record.count(); ++i) {
        if (record.key(i).isEmpty())
            continue;
        const QString pair = pairOf(record, i);
        const qsizetype pairBytes = pair.toUtf8().size();
        // Bytes, not characters: the limit is CUPS's line length.
        if (chunkBytes + pairBytes + kLineOverhead > kMaxLineBytes) {
            chunks.append(QString());
            chunkBytes = 0;
        }
        chunks.last() += pair;
        chunkBytes += pairBytes;
    }
    QString out;
    for (qsizetype n = 0; n < chunks.size(); ++n)
        out += kKeyword + QString::number(n) + QLatin1String(": ") + UtilityMod::spe + chunks.at(n)
               + UtilityMod::spe + UtilityMod::eol;
    return out;
}

QString problem(const SettingsRecord &record)
{
    for (qsizetype i = 0; i < record.count(); ++i) {
        const QString key = record.key(i);
        if (key.isEmpty())
            continue;
        // Only a key is refused for "=": a value may hold one, because a pair is split at its
        // first "=".
        const QString keyFlaw = key.contains(u'=') ? describe(u'=') : valueFlaw(key);
        if (!keyFlaw.isEmpty())
            return QStringLiteral("The setting name \"%1\" holds %2, which the printer's stored "
                                  "settings cannot hold.")
                .arg(key, keyFlaw);
        const QString flaw = valueFlaw(record.text(key));
        if (!flaw.isEmpty())
            return QStringLiteral("The setting \"%1\" holds %2, which the printer's stored "
                                  "settings cannot hold. Please remove it and try again.")
                .arg(key, flaw);
        const qsizetype bytes = pairOf(record, i).toUtf8().size();
        if (bytes + kLineOverhead > kMaxLineBytes)
            return QStringLiteral("The setting \"%1\" is too long to be stored: it takes %2 bytes, "
                                  "and at most %3 fit. Please shorten it and try again.")
                .arg(key)
                .arg(bytes)
                .arg(kMaxLineBytes - kLineOverhead);
    }
    return {};
}

void read(const QString &text, SettingsRecord &into)
{
    QString all = text;
    all.replace(u'\n', u'\r');
    const QStringList pieces = all.split(kKeyword);
    // Text before the first keyword is ignored, and so is each line's number. A line with no
    // opening quote gives an empty chunk, and one with no closing quote runs to the end of the
    // line.
    for (qsizetype p = 1; p < pieces.size(); ++p) {
        const QString line = pieces.at(p).section(u'\r', 0, 0);
        const qsizetype open = line.indexOf(u'"');
        const qsizetype close = open < 0 ? -1 : line.indexOf(u'"', open + 1);
        const QString chunk = open < 0   ? QString()
                              : close < 0 ? line.mid(open + 1)
                                          : line.mid(open + 1, close - open - 1);
        for (const QString &piece : chunk.split(u';')) {
            const qsizetype eq = piece.indexOf(u'=');
            // A piece without "=" is stored with an empty value; this includes the empty piece
            // after the last ";". A later key overwrites an earlier one.
            if (eq < 0)
                into.set(piece, QString());
            else
                into.set(piece.left(eq), piece.mid(eq + 1));
        }
    }
}

std::optional<Refusal> readExact(const QStringList &lines, SettingsRecord &into, int maxPairs)
{
    static const QRegularExpression settingsLine(QStringLiteral("^\\*QuasiSet([0-9]{1,4}): \"([^\"]*)\"$"));
    int pairs = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QRegularExpressionMatch line = settingsLine.match(lines.at(n));
        // The number must equal the line's index, so lines run from 0 without gaps; "01" is
        // refused because QString::number(1) is "1".
        if (!line.hasMatch() || line.captured(1) != QString::number(n))
            return Refusal{Refusal::NotSettings, {}};
        const QString chunk = line.captured(2);
        if (chunk.isEmpty())
            continue;
        if (!chunk.endsWith(u';'))
            return Refusal{Refusal::NotSettings, {}};
        for (const QString &pair : chunk.chopped(1).split(u';')) {
            const qsizetype eq = pair.indexOf(u'=');
            // The key must not be empty; the value may be empty or hold "=".
            if (eq <= 0)
                return Refusal{Refusal::NotSettings, {}};
            if (++pairs > maxPairs)
                return Refusal{Refusal::TooMany, {}};
            const QString key = pair.left(eq);
            // A key already in `into` before the call is refused as well. On any refusal, the
            // pairs read so far stay in `into`.
            if (into.hasKey(key))
                return Refusal{Refusal::Twice, key};
            into.set(key, pair.mid(eq + 1));
        }
    }
    return std::nullopt;
}

} // namespace QuasiSets

namespace UtilityMod {

QString MakeQuasiSets()
{
    return QuasiSets::make(printerVars);
}

} // namespace UtilityMod
