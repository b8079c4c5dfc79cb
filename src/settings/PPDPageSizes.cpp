#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/UtilityMod.h"

#include "settings/HelperMod.h"

#include <cstring>

namespace UtilityMod {
namespace {

const QLatin1String kGap(":               ");
const QLatin1String kExtractionKeyword("tolExtrac");

// The groups are written as UTF-8 straight into buffers of the right size: with
// thousands of sizes, building them string by string would be most of the writer's cost.
// What the four groups say of one size, worked out once for all four.
struct SizeEntry {
    QByteArray keyword;
    QByteArray name;
    QByteArray w;
    QByteArray h;
};

QList<SizeEntry> sizeEntries()
{
    QList<SizeEntry> entries;
    entries.reserve(sizes.size() + 1);
    for (const LabelSizeRef &size : sizes)
        entries.append({size->InternalName().toUtf8(), size->Name.toUtf8(),
                        QByteArray::number(HelperMod::InchesToPx(size->WidthInches())),
                        QByteArray::number(HelperMod::InchesToPx(size->HeightInches()))});
    const QString widthKey = QStringLiteral("extracPageWidth");
    const QString heightKey = QStringLiteral("extracPageHeight");
    entries.append({QByteArray(kExtractionKeyword.data(), kExtractionKeyword.size()), "Extract From Page",
                    printerVars.hasKey(widthKey) ? printerVars.text(widthKey).toUtf8() : "655",
                    printerVars.hasKey(heightKey) ? printerVars.text(heightKey).toUtf8() : "842"});
    return entries;
}

// Pieces of a group stay below the allocator's threshold for fresh mappings: with thousands
// of sizes, one buffer per group would be mapped and faulted in anew on every write.
constexpr qsizetype kPieceBytes = 64 * 1024;

QList<QByteArray> sizeGroup(qint32 kind, const QList<SizeEntry> &entries)
{
    static const char *const keywords[] = {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"};
    if (kind < 1 || kind > 4)
        return {};
    const QByteArray kw = keywords[kind - 1];
    const QByteArray gap(kGap.data(), kGap.size());
    const QByteArray quote = spe.toUtf8();
    const QByteArray lineEnd = eol.toUtf8();
    const QByteArray before = kind <= 2 ? "<</PageSize[" : kind == 3 ? "0.0 0.0 " : "";
    const QByteArray after = kind <= 2 ? "]/ImagingBBox null>>setpagedevice" : "";

    // With no size to name, the extraction page is the only choice and so the default.
    QByteArray defaultKeyword = entries.constLast().keyword;
    if (!printerVars.flag(QStringLiteral("extrac")) && !sizes.isEmpty()) {
        const qint32 index = effectiveDefaultSizeIndex();
        defaultKeyword = entries.at(index < 0 ? 0 : index).keyword;
    }
    const QByteArray header = "*Default" + kw + ": " + defaultKeyword + lineEnd;

    const qsizetype fixed = 1 + kw.size() + 1 + 1 + gap.size() + quote.size() + before.size() + 1 + after.size()
                            + quote.size() + lineEnd.size();
    const auto entryBytes = [&](const SizeEntry &e) {
        return fixed + e.keyword.size() + e.name.size() + e.w.size() + e.h.size();
    };

    // Each piece is filled in place in one buffer of its exact size.
    QList<QByteArray> pieces;
    qsizetype next = 0;
    bool first = true;
    while (first || next < entries.size()) {
        qsizetype total = first ? header.size() : 0;
        qsizetype end = next;
        while (end < entries.size() && (end == next || total + entryBytes(entries[end]) <= kPieceBytes))
            total += entryBytes(entries[end++]);
        QByteArray out(total, Qt::Uninitialized);
        char *p = out.data();
        const auto put = [&p](const QByteArray &piece) {
            std::memcpy(p, piece.constData(), size_t(piece.size()));
            p += piece.size();
        };
        if (first)
            put(header);
        for (; next < end; ++next) {
            const SizeEntry &e = entries[next];
            *p++ = '*';
            put(kw);
            *p++ = ' ';
            put(e.keyword);
            *p++ = '/';
            put(e.name);
            put(gap);
            put(quote);
            put(before);
            put(e.w);
            *p++ = ' ';
            put(e.h);
            put(after);
            put(quote);
            put(lineEnd);
        }
        Q_ASSERT(p == out.data() + out.size());
        pieces.append(out);
        first = false;
    }
    return pieces;
}

} // namespace

QString MakeSizes(qint32 kind)
{
    return kind < 1 || kind > 4 ? QString() : QString::fromUtf8(sizeGroup(kind, sizeEntries()).join());
}

QList<QList<QByteArray>> MakeAllSizesUtf8()
{
    const QList<SizeEntry> entries = sizeEntries();
    return {sizeGroup(1, entries), sizeGroup(2, entries), sizeGroup(3, entries), sizeGroup(4, entries)};
}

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
