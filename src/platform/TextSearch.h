#pragma once

#include <QStringView>

// Letter-case-blind search with the results of QString's Qt::CaseInsensitive search, but
// fast for the usual ASCII needle: QString folds every character of the text on the way.
namespace TextSearch {

// Where `needle` stands in `text` from `from` on; -1 when it does not.
qsizetype indexOfIgnoringCase(QStringView text, QStringView needle, qsizetype from = 0);

inline bool containsIgnoringCase(QStringView text, QStringView needle)
{
    return indexOfIgnoringCase(text, needle) >= 0;
}

// How much of the text a reader of at most maxChars characters takes: all of it within the
// bound, else up to the end of the last line (CR or LF ends one) the bound does not cut.
qsizetype wholeLinesWithin(QStringView text, qsizetype maxChars);

} // namespace TextSearch
