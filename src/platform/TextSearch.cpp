#include "platform/TextSearch.h"

#include <algorithm>

namespace TextSearch {

qsizetype indexOfIgnoringCase(QStringView text, QStringView needle, qsizetype from)
{
    // An ASCII needle is compared here: an ASCII character of the text lower-cased, any
    // other by its case folding (the Kelvin sign is a "k").
    bool letters = false;
    for (const QChar c : needle) {
        if (c.unicode() >= 0x80)
            return text.indexOf(needle, from, Qt::CaseInsensitive);
        letters = letters || c.isLetter();
    }
    if (!letters)
        return text.indexOf(needle, from, Qt::CaseSensitive);
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    const auto folded = [&lower](QChar c) { return c.unicode() < 0x80 ? lower(c.unicode()) : c.toCaseFolded().unicode(); };
    const auto matchesAt = [&](qsizetype at) {
        for (qsizetype k = 0; k < needle.size(); ++k) {
            if (folded(text[at + k]) != lower(needle[k].unicode()))
                return false;
        }
        return true;
    };
    // A negative start counts from the end, as in QString; before the start finds nothing.
    if (from < 0 && (from += text.size()) < 0)
        return -1;
    const qsizetype last = text.size() - needle.size();
    // A character of the needle that is no letter has no other case: the fast search
    // for it finds every place where the needle may stand.
    qsizetype anchor = 0;
    while (anchor < needle.size() && needle[anchor].isLetter())
        ++anchor;
    if (anchor < needle.size()) {
        for (qsizetype at = text.indexOf(needle[anchor], from + anchor); at >= 0 && at - anchor <= last;
             at = text.indexOf(needle[anchor], at + 1)) {
            if (matchesAt(at - anchor))
                return at - anchor;
        }
        return -1;
    }
    for (qsizetype at = from; at <= last; ++at) {
        if (matchesAt(at))
            return at;
    }
    return -1;
}

qsizetype wholeLinesWithin(QStringView text, qsizetype maxChars)
{
    const auto endsLine = [](QChar c) { return c == u'\n' || c == u'\r'; };
    if (text.size() <= maxChars || endsLine(text.at(maxChars)))
        return std::min(text.size(), maxChars);
    qsizetype end = maxChars;
    while (end > 0 && !endsLine(text.at(end - 1)))
        --end;
    return end;
}

} // namespace TextSearch
