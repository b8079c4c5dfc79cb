/*
 * Strips line-breaking characters from network text and caps its length; hasControl and clean
 * share the isControl test.
 */
#include "discovery/NetworkText.h"

namespace NetworkText {
namespace {

bool isControl(QChar c)
{
    // The control category takes in tab, CR and LF as well as the Unicode line and paragraph
    // separators.
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

bool hasControl(const QString &text)
{
    for (QChar c : text) {
        if (isControl(c))
            return true;
    }
    return false;
}

QString clean(const QString &text, qsizetype maxLength)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isControl(c))
            out.append(c);
    }
    out = out.trimmed();
    if (out.size() > maxLength) {
        qsizetype cut = maxLength;
        // Example: with a limit of 127, if the character at index 126 is a high surrogate, the cut
        // falls at 126, so the pair is dropped whole instead of split.
        if (cut > 0 && out.at(cut - 1).isHighSurrogate())
            --cut;
        // Trimmed again, because the cut can leave a blank at the end.
        out = out.left(cut).trimmed();
    }
    return out;
}

} // namespace NetworkText
