/*
 * Builds the PageSize, PageRegion, ImageableArea and PaperDimension groups of a PPD from the label
 * sizes. The PageSizeGroups constructor checks and encodes every size once into one byte buffer,
 * recording each entry's offsets, and appends the extraction page last. writeTo then builds each
 * entry line from the group's fixed lead, middle and tail pieces and the entry's texts, writing
 * straight into the room the output hands out. kind picks the group, from 1 to 4, and MakeSizes
 * and MakeDPIs return such text as a QString.
 */
#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/UtilityMod.h"

#include "settings/HelperMod.h"
#include "settings/PPDPageSizes.h"
#include "settings/QuasiSets.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace UtilityMod {
namespace {

const QLatin1String kGap(":               ");
const QLatin1String kExtractionKeyword("tolExtrac");

// Copies the Latin-1 bytes unchanged; the constants passed here are ASCII, for which Latin-1 and
// UTF-8 agree.
QByteArray utf8(QLatin1String text)
{
    return QByteArray(text.data(), text.size());
}

// True when the bytes hold a carriage return or a line feed; such a byte in a fixed piece or a
// text clears mPlain.
bool holdsBreak(const char *data, qsizetype size)
{
    return std::memchr(data, '\r', size_t(size)) || std::memchr(data, '\n', size_t(size));
}

bool holdsBreak(const QByteArray &bytes)
{
    return holdsBreak(bytes.constData(), bytes.size());
}

// Appends the text as UTF-8, most names being ASCII, for which no buffer of their own is made.
void appendUtf8(QByteArray &to, const QString &text)
{
    // Grows the buffer by one byte per character and writes ASCII straight in. At the first
    // non-ASCII character the partial write is undone and the whole text is appended as UTF-8,
    // whose byte count can differ from the character count.
    const qsizetype at = to.size();
    to.resize(at + text.size());
    char *p = to.data() + at;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            to.truncate(at);
            to.append(text.toUtf8());
            return;
        }
        *p++ = char(c.unicode());
    }
}

// A group gathered in memory.
struct ByteOut {
    QByteArray bytes;
    // room grows the array by exactly the entry's size and returns where to write, so advance has
    // nothing left to do.
    char *room(qsizetype size)
    {
        const qsizetype at = bytes.size();
        bytes.resize(at + size);
        return bytes.data() + at;
    }
    void advance(qsizetype) {}
    void write(const QByteArray &b) { bytes.append(b); }
};

} // namespace

// With problem set, the first size with a bad name, an out-of-range side or a line too long stops
// the build with a message, returning before the extraction page and default are set. With problem
// null these checks are skipped.
PageSizeGroups::PageSizeGroups(QString *problem)
    : mLineEnd(eol.toUtf8())
{
    static const char *const keywords[] = {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"};
    const QByteArray quote = spe.toUtf8();
    for (int k = 0; k < 4; ++k) {
        Group &g = mGroups[k];
        g.keyword = keywords[k];
        g.lead = '*' + g.keyword + ' ';
        // PageSize and PageRegion wrap the sides in setpagedevice code, ImageableArea puts "0.0
        // 0.0 " before them to form a box, and PaperDimension states the bare sides.
        g.middle = utf8(kGap) + quote + (k <= 1 ? "<</PageSize[" : k == 2 ? "0.0 0.0 " : "");
        g.tail = (k <= 1 ? "]/ImagingBBox null>>setpagedevice" : "") + quote + mLineEnd;
        // fixed counts every byte of an entry besides its four texts: the lead, the '/' and ' '
        // written between texts, the middle and the tail.
        g.fixed = g.lead.size() + 1 + g.middle.size() + 1 + g.tail.size();
        // The tail is tested without its closing line end, which is meant to break the line.
        mPlain = mPlain && !holdsBreak(g.lead) && !holdsBreak(g.middle)
                 && !holdsBreak(g.tail.constData(), g.tail.size() - mLineEnd.size());
    }
    // The line end must be non-empty and made only of CR and LF, else longestEntryLine cannot give
    // one line's length.
    mPlain = mPlain && !mLineEnd.isEmpty()
             && std::all_of(mLineEnd.cbegin(), mLineEnd.cend(), [](char c) { return c == '\r' || c == '\n'; });

    // The bytes of a PageRegion entry, the longest of the four, besides its own texts.
    const qsizetype pageRegionFixed = mGroups[1].fixed - mLineEnd.size();
    mEntries.reserve(sizes.size() + 1);
    mText.reserve(sizes.size() * 40);
    // A choice keyword may stand once in an option: sizes of equal dimensions share the
    // entry of the first of them.
    QHash<quint64, qsizetype> entryOfDimensions;
    entryOfDimensions.reserve(sizes.size());
    // Width goes in the high 32 bits and height in the low, e.g. 144 x 72 gives (144 << 32) | 72.
    const auto dimensionsOf = [](qint32 width, qint32 height) {
        return (quint64(quint32(width)) << 32) | quint32(height);
    };
    // Room for "w", two numbers of up to eleven characters each and "h"; each to_chars call gets
    // 15 bytes.
    char keyword[32];
    for (const LabelSizeRef &size : sizes) {
        if (problem) {
            if (const QString flaw = LabelSize::nameFlaw(size->Name); !flaw.isEmpty()) {
                *problem = QStringLiteral("The label size name \"%1\" holds %2, which the printer's PPD file "
                                          "cannot hold. Please rename the size and try again.")
                               .arg(size->Name, flaw);
                return;
            }
            if (!LabelSize::inRange(size->WidthMM()) || !LabelSize::inRange(size->HeightMM())) {
                *problem = QStringLiteral("The label size \"%1\" is larger than %2 mm a side. Please remove it "
                                          "and try again.")
                               .arg(size->Name)
                               .arg(LabelSize::kMaxMM);
                return;
            }
        }
        // The keyword is "w" + width + "h" + height, the numbers the entries state.
        const qint32 width = HelperMod::InchesToPx(size->WidthInches());
        const qint32 height = HelperMod::InchesToPx(size->HeightInches());
        const quint64 dimensions = dimensionsOf(width, height);
        keyword[0] = 'w';
        // E.g. 4 x 6 inches gives 288 and 432 points and the keyword "w288h432"; the entry's width
        // and height texts point into that keyword, so they are stored only once.
        char *h = std::to_chars(keyword + 1, keyword + 16, width).ptr;
        *h = 'h';
        char *end = std::to_chars(h + 1, h + 16, height).ptr;
        const qsizetype wSize = h - keyword - 1;
        const qsizetype hSize = end - h - 1;
        Entry e;
        e.keywordAt = mText.size();
        e.keywordSize = 2 + wSize + hSize;
        e.wAt = e.keywordAt + 1;
        e.wSize = wSize;
        e.hAt = e.wAt + wSize + 1;
        e.hSize = hSize;
        mText.append(keyword, end - keyword);
        e.nameAt = mText.size();
        appendUtf8(mText, size->Name);
        e.nameSize = mText.size() - e.nameAt;
        // Tested before duplicates are dropped, so a name too long is refused even on a size whose
        // dimensions repeat an earlier one.
        if (problem && pageRegionFixed + e.keywordSize + e.nameSize + wSize + hSize > QuasiSets::kMaxLineBytes) {
            *problem = QStringLiteral("The label size name \"%1\" is too long for the printer's PPD file. Please "
                                      "shorten it and try again.")
                           .arg(size->Name);
            return;
        }
        // A later size with the same point dimensions is dropped and its bytes removed, so its
        // name is never written.
        if (entryOfDimensions.contains(dimensions)) {
            mText.truncate(e.keywordAt);
            continue;
        }
        // With problem set, names holding breaks were already refused by nameFlaw; without it,
        // such a name makes the output not plain.
        mPlain = mPlain && (problem || !holdsBreak(mText.constData() + e.nameAt, e.nameSize));
        mLongestTexts = std::max(mLongestTexts, e.keywordSize + e.nameSize + e.wSize + e.hSize);
        entryOfDimensions.insert(dimensions, mEntries.size());
        mEntries.append(e);
    }
    addExtractionPage();

    // With no size to name, the extraction page is the only choice and so the default.
    const Entry *byDefault = &mEntries.constLast();
    // The default size's entry is found by its dimensions, so it may be an earlier size of equal
    // dimensions; a negative index means the first size. With extraction on, the extraction page
    // stays the default.
    if (!printerVars.flag(QStringLiteral("extrac")) && !sizes.isEmpty()) {
        const qint32 index = effectiveDefaultSizeIndex();
        const LabelSize &size = *sizes.at(index < 0 ? 0 : index);
        byDefault = &mEntries.at(entryOfDimensions.value(
            dimensionsOf(HelperMod::InchesToPx(size.WidthInches()), HelperMod::InchesToPx(size.HeightInches()))));
    }
    mDefaultKeyword = mText.mid(byDefault->keywordAt, byDefault->keywordSize);
}

// Always the last entry, with the fixed keyword tolExtrac and sides from extracPageWidth and
// extracPageHeight, or 655 and 842 when a key is absent. Its texts are not length-checked here; a
// break in them clears mPlain.
void PageSizeGroups::addExtractionPage()
{
    const QString widthKey = QStringLiteral("extracPageWidth");
    const QString heightKey = QStringLiteral("extracPageHeight");
    const auto add = [this](const QByteArray &text, qsizetype &at, qsizetype &size) {
        at = mText.size();
        size = text.size();
        mText.append(text);
        mPlain = mPlain && !holdsBreak(text);
    };
    Entry e;
    add(utf8(kExtractionKeyword), e.keywordAt, e.keywordSize);
    add("Extract From Page", e.nameAt, e.nameSize);
    add(printerVars.hasKey(widthKey) ? printerVars.text(widthKey).toUtf8() : "655", e.wAt, e.wSize);
    add(printerVars.hasKey(heightKey) ? printerVars.text(heightKey).toUtf8() : "842", e.hAt, e.hSize);
    mLongestTexts = std::max(mLongestTexts, e.keywordSize + e.nameSize + e.wSize + e.hSize);
    mEntries.append(e);
}

// kind counts from 1: 1 PageSize, 2 PageRegion, 3 ImageableArea, 4 PaperDimension; e.g. header(1)
// may give "*DefaultPageSize: w288h432" and the line end.
QByteArray PageSizeGroups::header(qint32 kind) const
{
    return "*Default" + mGroups[kind - 1].keyword + ": " + mDefaultKeyword + mLineEnd;
}

// -1 when a line break could sit inside an entry, since no single line length can then be given.
qsizetype PageSizeGroups::longestEntryLine(qint32 kind) const
{
    return mPlain ? mGroups[kind - 1].fixed - mLineEnd.size() + mLongestTexts : -1;
}

// Asks out for exactly the entry's size, fills it piece by piece and then calls advance with the
// same size; the size sum must match the bytes put, or the writes overrun or leave gaps.
template <class Out>
void PageSizeGroups::writeTo(qint32 kind, Out &out) const
{
    const Group &g = mGroups[kind - 1];
    out.write(header(kind));
    const char *text = mText.constData();
    for (const Entry &e : mEntries) {
        const qsizetype size = g.fixed + e.keywordSize + e.nameSize + e.wSize + e.hSize;
        char *p = out.room(size);
        const auto put = [&p](const char *data, qsizetype n) {
            std::memcpy(p, data, size_t(n));
            p += n;
        };
        put(g.lead.constData(), g.lead.size());
        put(text + e.keywordAt, e.keywordSize);
        *p++ = '/';
        put(text + e.nameAt, e.nameSize);
        put(g.middle.constData(), g.middle.size());
        put(text + e.wAt, e.wSize);
        *p++ = ' ';
        put(text + e.hAt, e.hSize);
        put(g.tail.constData(), g.tail.size());
        out.advance(size);
    }
}

void PageSizeGroups::write(qint32 kind, SafeFile::Writer &out) const
{
    writeTo(kind, out);
}

QByteArray PageSizeGroups::bytes(qint32 kind) const
{
    ByteOut out;
    writeTo(kind, out);
    return out.bytes;
}

// A fresh PageSizeGroups without a problem pointer, so no size is refused; a kind outside 1 to 4
// gives an empty string.
QString MakeSizes(qint32 kind)
{
    return kind < 1 || kind > 4 ? QString() : QString::fromUtf8(PageSizeGroups().bytes(kind));
}

// Items are split on commas. An item without a blank serves both axes; otherwise x is the text
// before the first blank and y the next word. E.g. "300 600" gives the keyword "300x600dpi", the
// label "300 600 DPI" and HWResolution[300 600].
QString MakeDPIs(const QString &list)
{
    if (list.isEmpty())
        return {};
    QString out;
    for (const QString &item : list.split(u',')) {
        QString x = item;
        QString y = item;
        const qsizetype blank = item.indexOf(u' ');
        if (blank >= 0) {
            x = item.left(blank);
            y = item.mid(blank + 1).section(u' ', 0, 0);
        }
        QString keyword = item;
        keyword.replace(u' ', u'x');
        out += QLatin1String("*Resolution ") + keyword + QLatin1String("dpi/") + item + QLatin1String(" DPI: ")
               + spe + QLatin1String("<</HWResolution[") + x + u' ' + y + QLatin1String("]>>setpagedevice")
               + spe + eol;
    }
    return out;
}

} // namespace UtilityMod
