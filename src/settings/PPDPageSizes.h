#pragma once

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace UtilityMod {

// The four page-size groups of the PPD (1 PageSize, 2 PageRegion, 3 ImageableArea,
// 4 PaperDimension). What they say of each size is worked out once for all four, and the
// groups are written straight to where their bytes go: with thousands of sizes they are
// never held whole.
class PageSizeGroups
{
public:
    // Reads the label sizes and the extraction page. With `problem`, also checks that each
    // size can be written so that it reads back, and says there why not (the first size
    // that cannot: a name its entry cannot carry, a PageRegion entry past CUPS's limit, or
    // a dimension out of range); the groups must not be written then.
    explicit PageSizeGroups(QString *problem = nullptr);

    // The group's first line, naming the default size, with its line end.
    QByteArray header(qint32 kind) const;
    // The longest entry line of the group, its line end not counted; -1 when an entry holds
    // a line break of its own or the line end is more than line breaks (then only the
    // written bytes tell where lines end).
    qsizetype longestEntryLine(qint32 kind) const;

    void write(qint32 kind, SafeFile::Writer &out) const;
    QByteArray bytes(qint32 kind) const;

private:
    struct Entry {
        qsizetype keywordAt, keywordSize, nameAt, nameSize, wAt, wSize, hAt, hSize;
    };
    struct Group {
        QByteArray keyword;
        // What an entry says besides its own texts: before the keyword, between the name
        // and the width, and after the height.
        QByteArray lead, middle, tail;
        qsizetype fixed;
    };

    template <class Out>
    void writeTo(qint32 kind, Out &out) const;
    void addExtractionPage();

    QByteArray mText; // the entries' texts, one after the other
    QList<Entry> mEntries;
    Group mGroups[4];
    QByteArray mLineEnd, mDefaultKeyword;
    qsizetype mLongestTexts = 0;
    bool mPlain = true;
};

} // namespace UtilityMod
