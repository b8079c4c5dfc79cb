/*
 * Builds the printer's PPD file from a template that is read once per run. Each marker step
 * replaces its markers, ignoring letter case, in a fixed order. The stored-settings section and
 * the four size groups wait as tokens until the last step, so no step ever scans them. The
 * finished text is then split into pieces, checked for lines longer than CUPS accepts, and
 * streamed through SafeFile so that a failed write keeps the old file. Every refusal is reported
 * through Notifier before MakePPD returns false.
 */
#include "settings/PPDWriter.h"

#include "platform/FolderItem.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "platform/PlatformWords.h"
#include "platform/SafeFile.h"
#include "platform/TextSearch.h"
#include "settings/DecimalText.h"
#include "settings/HelperMod.h"
#include "settings/LabelSize.h"
#include "settings/PPDPageSizes.h"
#include "settings/PPDSteps.h"
#include "settings/QuasiSets.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <cmath>
#include <utility>

namespace x_zpl {

QString permaText;
bool loaded = false;

QString zpl()
{
    // Once loaded is set, the cached text is returned, even when it is empty because the read
    // failed.
    if (loaded)
        return permaText;
    loaded = true; // a failed load is not tried again in this run
    QFile file(Paths::resource(QStringLiteral("zpl.ppd")));
    if (!file.open(QIODevice::ReadOnly))
        return permaText;
    permaText = QString::fromUtf8(file.readAll());
    return permaText;
}

} // namespace x_zpl

namespace PPDSteps {

// Builds a new text only when the marker occurs; with no match, or an empty marker, doc is left as
// it was. Example: doc "a@!Xb@!x", marker "@!X" and value "1" give "a1b1".
void replaceMarker(QString &doc, const QString &marker, const QString &value)
{
    // Matches are replaced left to right, not overlapping, as QString::replace does.
    QString out;
    qsizetype from = 0;
    // The search resumes after each match, so a value that itself holds the marker is never
    // replaced again.
    for (qsizetype at; !marker.isEmpty() && (at = TextSearch::indexOfIgnoringCase(doc, marker, from)) >= 0;) {
        // out stays null until the first match, which is how the check after the loop knows
        // whether anything was found.
        if (out.isNull())
            out.reserve(doc.size() + value.size());
        out.append(QStringView(doc).sliced(from, at - from)).append(value);
        from = at + marker.size();
    }
    if (out.isNull())
        return;
    out.append(QStringView(doc).sliced(from));
    doc = out;
}

// Only the language code before the first "|" is matched, ignoring case; a code outside the list,
// or an empty one, gives "4".
QString cupsModelNumber(const SettingsRecord &r, bool *isFin)
{
    // Reset first, so the caller sees only this call's result.
    if (isFin)
        *isFin = false;
    const QString language = r.text(QStringLiteral("Language"));
    const QString code = language.section(u'|', 0, 0);
    const auto is = [&code](const char *c) { return code.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; };
    const auto headwidthValue = [&r] { return NumberText::leadingNumber(r.text(QStringLiteral("headwidth"))); };
    // Truncates toward zero, so 204.9 becomes "204".
    const auto whole = [](double n) { return QString::number(qint64(std::trunc(n))); };

    if (is("Z"))
        return QStringLiteral("76");
    if (is("E"))
        return QStringLiteral("4");
    if (is("TPCL"))
        return QStringLiteral("60");
    if (is("D"))
        return QStringLiteral("0");
    if (is("LP")) {
        // A head width of 1 or more is appended: 4 gives "1704", and 0 gives "17".
        const qint32 w = r.integer(QStringLiteral("headwidth"));
        return w >= 1 ? QLatin1String("170") + QString::number(w) : QStringLiteral("17");
    }
    if (is("ST"))
        return QStringLiteral("18");
    // The model page stores "BP" for Brother printers, whose number is BR's.
    if (is("BR") || is("BP"))
        return QStringLiteral("19");
    if (is("BL"))
        return QStringLiteral("20");
    if (is("CAB"))
        return QStringLiteral("21");
    if (is("DPC"))
        return QStringLiteral("16");
    if (is("TSPL"))
        return QStringLiteral("400");
    if (is("IPL"))
        return QStringLiteral("104");
    if (is("FIN")) {
        if (isFin)
            *isFin = true;
        return whole(headwidthValue() + 200);
    }
    // Uses the leading number of the language's second "|" field, not the head width.
    if (is("FPL"))
        return whole(NumberText::leadingNumber(language.section(u'|', 1, 1)) + 100);
    if (is("SPL"))
        return whole(headwidthValue() + 3000);
    if (is("EZ"))
        return QStringLiteral("44");
    if (is("THA"))
        return QStringLiteral("45");
    if (is("MP"))
        return QStringLiteral("70000");
    if (is("DY")) {
        const qint64 w = r.integer(QStringLiteral("headwidth"));
        const QString model = r.text(QStringLiteral("Model"));
        // A model name holding "4" wins over one holding "Twin". Head width 4 with a model "Twin"
        // gives 60000 + 40 + 1 = "60041".
        const int k = model.contains(u'4') ? 5 : model.contains(QLatin1String("Twin"), Qt::CaseInsensitive) ? 1 : 0;
        return QString::number(60000 + 10 * w + k);
    }
    return QStringLiteral("4");
}

// Each set flag adds its number and a "|", always in the order 1, 2, 3: with the first and third
// flags set the list is "1|3|", and with none set it is empty.
QString specialOptions(const SettingsRecord &r)
{
    QString list;
    if (r.flag(QStringLiteral("amazSpecial")))
        list += QLatin1String("1|");
    if (r.flag(QStringLiteral("forceExtrac")))
        list += QLatin1String("2|");
    if (r.flag(QStringLiteral("usePrinterSettings")))
        list += QLatin1String("3|");
    return list;
}

} // namespace PPDSteps

namespace UtilityMod {
namespace {

using PPDSteps::replaceMarker;

const QLatin1String kSupportLoc("/Library/Printers/Tolvane");
// The trailing "/" lets a filter name be appended directly.
const QLatin1String kFilterFolder("/Library/Printers/Tolvane/Filters/");
const QLatin1String kUtilityFolder("/Library/Printers/Tolvane/Utility/");

// The settings section and the size lists stand in the text under tokens until every
// marker step has run: a stored value or a size name that happens to hold a marker reads
// back as typed, and the marker steps scan only the template, whatever the number of sizes.
const QChar kTokenOpen(0xFDD0);
const QChar kTokenClose(0xFDD1);

// For example, token("SIZES2") is the open mark, "SIZES2" and the close mark.
QString token(const char *name)
{
    return kTokenOpen + QLatin1String(name) + kTokenClose;
}

// A stretch of the finished document: UTF-8 text of its own, or size group `group` (1 to 4).
struct Piece {
    QByteArray bytes;
    // 0 marks a piece of plain bytes; 1 to 4 mark a size group whose bytes are made only when
    // written.
    qint32 group = 0;
};

// The document as pieces, each token's piece in its place.
QList<Piece> fillTokens(const QString &doc, const QHash<QString, Piece> &texts)
{
    // A token that is not in texts stays in the text, marks included. An open mark with no close
    // mark after it ends the scan, and the rest becomes one plain piece. The result always ends
    // with a plain piece, which may be empty.
    QList<Piece> pieces;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = doc.indexOf(kTokenOpen, from);
        const qsizetype close = open < 0 ? -1 : doc.indexOf(kTokenClose, open + 1);
        if (close < 0)
            break;
        // The lookup key is the whole token, both marks included.
        const auto text = texts.constFind(doc.mid(open, close + 1 - open));
        pieces.append({QStringView(doc).mid(from, (text == texts.cend() ? close + 1 : open) - from).toUtf8()});
        if (text != texts.cend())
            pieces.append(*text);
        from = close + 1;
    }
    pieces.append({QStringView(doc).mid(from).toUtf8()});
    return pieces;
}

// Size groups are streamed straight into the writer, so the entries are never held whole.
void writePieces(const QList<Piece> &pieces, const PageSizeGroups &groups, SafeFile::Writer &out)
{
    for (const Piece &piece : pieces) {
        if (piece.group)
            groups.write(piece.group, out);
        else
            out.write(piece.bytes);
    }
}

// Whether a line of the document may be longer than CUPS accepts, told without making the
// size groups: each of their entries is one line whose length is known. True when that
// cannot be known so; the written bytes must tell then.
bool mayHoldLongLine(const QList<Piece> &pieces, const PageSizeGroups &groups)
{
    // length carries over from piece to piece, because a line can start in one piece and end in
    // the next.
    qsizetype length = 0;
    const auto fits = [&length](const QByteArray &bytes) {
        for (const char c : bytes) {
            if (c != '\r' && c != '\n') {
                ++length;
                continue;
            }
            // A line is measured when its line break is reached; CR LF counts as two breaks, with
            // an empty line between them.
            if (length > QuasiSets::kMaxLineBytes)
                return false;
            length = 0;
        }
        return true;
    };
    for (const Piece &piece : pieces) {
        if (!piece.group) {
            if (!fits(piece.bytes))
                return true;
            continue;
        }
        // The header ends with the line end, and so does each entry.
        const qsizetype longest = groups.longestEntryLine(piece.group);
        // Once the header's line end has set length back to 0, each entry is one whole line, so
        // its longest length stands for all of them. A -1 means the lines cannot be known this
        // way.
        if (!fits(groups.header(piece.group)) || longest < 0 || longest > QuasiSets::kMaxLineBytes)
            return true;
    }
    // The last line may have no line end after it.
    return length > QuasiSets::kMaxLineBytes;
}

// Returns false so that a caller can report and return in one statement.
bool fail(const QString &why)
{
    Notifier::message(why);
    return false;
}

// The first line of the UTF-8 document longer than CUPS accepts; empty when none is.
QString tooLongLine(const QByteArray &doc)
{
    qsizetype start = 0;
    // i runs up to size so that a last line without a line end is measured too. Lengths are in
    // UTF-8 bytes, not characters.
    for (qsizetype i = 0; i <= doc.size(); ++i) {
        if (i < doc.size() && doc[i] != '\r' && doc[i] != '\n')
            continue;
        if (i - start > QuasiSets::kMaxLineBytes)
            return QString::fromUtf8(doc.sliced(start, i - start));
        start = i + 1;
    }
    return {};
}

} // namespace

QString PPDFolder()
{
    return Paths::system(QStringLiteral("/Library/Printers/Tolvane/PPDS"));
}

QString PPDFileName(const QString &printerName)
{
    // ".PPD" is added before trimming, so " My Printer-1 " becomes "MyPrinter1.PPD".
    QString name = (printerName + QLatin1String(".PPD")).trimmed();
    name.remove(u' ');
    name.remove(u'-');
    name.remove(u':');
    return name;
}

std::optional<QString> PPDFilePath(const QString &printerName)
{
    const QString name = PPDFileName(printerName);
    // A "/" or a NUL character could reach outside the PPD folder, so such names get no path.
    if (name.contains(u'/') || name.contains(QChar(0)))
        return std::nullopt;
    return PPDFolder() + u'/' + name;
}

bool MakePPD(const std::function<void(const QString &folder)> &enableWriting)
{
    // The shared record is read and also changed here: the language on "FIN", DPIOpts, and PPDLoc
    // on success.
    SettingsRecord &r = printerVars;
    const QString templateText = x_zpl::zpl();
    if (templateText.isEmpty())
        return fail(QStringLiteral("The PPD template zpl.ppd could not be read from the application's "
                                   "Resources folder, so the printer's PPD file was not written."));
    // Every refusal that needs no document text (template, stored settings, name, sizes) comes
    // before any marker is filled.
    const QString problem = QuasiSets::problem(r);
    if (!problem.isEmpty())
        return fail(problem);
    const QString printerName = r.text(QStringLiteral("Name"));
    const std::optional<QString> path = PPDFilePath(printerName);
    if (!path)
        return fail(QStringLiteral("The printer name \"%1\" cannot name a PPD file, because it holds a \"/\". "
                                   "Please choose another name.")
                        .arg(printerName));
    QString badSize;
    // Building the groups reads the sizes and fills badSize with the first size that could not be
    // read back.
    const PageSizeGroups sizeGroups(&badSize);
    if (!badSize.isEmpty())
        return fail(badSize);

    QString doc = templateText;
    replaceMarker(doc, QStringLiteral("@!VERSION"), QCoreApplication::applicationVersion());
    replaceMarker(doc, QStringLiteral("@!PRNAME"), PPDFileName(printerName));
    const QString quasiSection = MakeQuasiSets(); // the record as it stands before this run
    replaceMarker(doc, QStringLiteral("@!!QUASISECT"), token("QUASISECT"));
    replaceMarker(doc, QStringLiteral("@!SUPPORTLOC"), Paths::system(kSupportLoc));
    replaceMarker(doc, QStringLiteral("@!MAKE"), r.text(QStringLiteral("Make")));
    replaceMarker(doc, QStringLiteral("@!MODEL"), r.text(QStringLiteral("Model")));

    bool isFin = false;
    replaceMarker(doc, QStringLiteral("@!CUPSMODEL"), PPDSteps::cupsModelNumber(r, &isFin));
    // The "@!LANGUAGE" step below reads the record after this change, so a code such as "fin|x"
    // goes into the file as "FIN".
    if (isFin)
        r.set(QStringLiteral("Language"), "FIN");

    const bool ostrel = r.text(QStringLiteral("Make")).compare(QLatin1String("Tolvane"), Qt::CaseInsensitive) == 0
                        && r.text(QStringLiteral("Model")).compare(QLatin1String("Ostrel 5"), Qt::CaseInsensitive) == 0;
    // Make and model are compared ignoring case; any other printer uses the filter named by
    // rasterName.
    replaceMarker(doc, QStringLiteral("@!FILTERLOC"),
                  Paths::system(ostrel ? kFilterFolder + QLatin1String("rastertotolvaneZ") : kFilterFolder + rasterName));
    // The installed copy, the one the driver installation keeps.
    replaceMarker(doc, QStringLiteral("@!APPLOC"),
                  Paths::system(kUtilityFolder + QLatin1String(PlatformWords::kApplicationName)));
    replaceMarker(doc, QStringLiteral("@!LANGUAGE"), r.text(QStringLiteral("Language")));
    replaceMarker(doc, QStringLiteral("@!RESOLUTION"),
                  r.text(QStringLiteral("DPI")).replace(u' ', u'x') + QLatin1String("dpi"));

    const QString dpiOpts = QStringLiteral("DPIOpts");
    // DPIOpts falls back to DPI when it is missing or empty, and that fallback is kept in the
    // record.
    if (!r.hasKey(dpiOpts) || r.text(dpiOpts).isEmpty())
        r.setValue(dpiOpts, r.value(QStringLiteral("DPI")));
    replaceMarker(doc, QStringLiteral("@!!RESOLUTIONS"), MakeDPIs(r.text(dpiOpts)));
    replaceMarker(doc, QStringLiteral("@!THERMALTYPE"),
                  r.flag(QStringLiteral("Ribbon")) ? QStringLiteral("1") : QStringLiteral("0"));
    QHash<QString, Piece> tokens{{token("QUASISECT"), {quasiSection.toUtf8()}}};
    // Markers "@!SIZES1" to "@!SIZES4" become tokens that map to the group pieces of kinds 1 to 4.
    for (qint32 kind = 1; kind <= 4; ++kind) {
        const QByteArray name = "SIZES" + QByteArray::number(kind);
        replaceMarker(doc, QLatin1String("@!") + QLatin1String(name), token(name.constData()));
        tokens.insert(token(name.constData()), {{}, kind});
    }
    replaceMarker(doc, QStringLiteral("@!DEFEDGE"), r.text(QStringLiteral("defEdge")));

    // These steps run in the order the writer fixes, after the path and size markers above.
    PPDSteps::fillRangeOptions(doc, r);
    PPDSteps::fillDeviceOptions(doc, r);
    PPDSteps::fillExtraction(doc, r);
    PPDSteps::fillDeviceOptionsTail(doc, r);
    replaceMarker(doc, QStringLiteral("@!speOpts"), PPDSteps::specialOptions(r));
    // Tokens are resolved only after the last marker step, so text inside them is never treated as
    // a marker.
    const QList<Piece> pieces = fillTokens(doc, tokens);

    QString longLine;
    // The whole document is joined only when the quick check cannot rule out a long line; even
    // then, tooLongLine may find none.
    if (mayHoldLongLine(pieces, sizeGroups)) {
        QByteArray whole; // only to find the line in
        for (const Piece &piece : pieces)
            whole += piece.group ? sizeGroups.bytes(piece.group) : piece.bytes;
        longLine = tooLongLine(whole);
    }
    if (!longLine.isEmpty())
        return fail(QStringLiteral("The printer's PPD file would hold a line longer than the %1 bytes CUPS "
                                   "accepts, so it was not written: %2")
                        .arg(QuasiSets::kMaxLineBytes)
                        .arg(longLine.left(80)));

    const QString folder = PPDFolder();
    // The folder's owner changes only once every check has passed, just before the write.
    enableWriting(folder);

    // Written beside the old file and renamed over it: a failed write keeps the old one.
    QString error;
    const auto fill = [&](SafeFile::Writer &out) { writePieces(pieces, sizeGroups, out); };
    if (!SafeFile::replace(*path, fill, &error))
        return fail(QStringLiteral("Could not write the PPD file %1: %2").arg(*path, error));

    // PPDLoc is set only after the new file has replaced the old one.
    r.set(QStringLiteral("PPDLoc"), *path);
    return true;
}

} // namespace UtilityMod
