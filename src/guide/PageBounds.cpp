#include "guide/PageBounds.h"

#include "pagetrial/PictureReader.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace PageBounds {
namespace {

// An implied close looks this far down the open elements, so a long run of unclosed
// elements costs no more than this per tag.
constexpr int kImpliedReach = 64;

// Gives a long word a place to break; it takes no room on the line.
constexpr char16_t kBreak = u'\u200B';

// The longest character reference read as one, "&" and ";" aside.
constexpr int kMaxReference = 32;

// The end of a word kept to tell whether a break may go after it: more than any grapheme
// cluster of text needs to be told apart.
constexpr int kClusterContext = 16;

bool among(QStringView name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [name](const char *n) { return name == QLatin1String(n); });
}

bool isVoid(QStringView name)
{
    return among(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                        "source", "track", "wbr"});
}

// The elements a help page is written with: text blocks, headings, lists, tables, links,
// pictures, bold, italic, underline and line breaks. Others' tags are dropped, their text kept.
bool isAllowed(QStringView name)
{
    return among(name, {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li", "dl", "dt", "dd",
                        "table", "thead", "tbody", "tfoot", "tr", "td", "th", "a", "img", "b", "strong", "i",
                        "em", "u", "br"});
}

// The attributes kept of an allowed element: none that sets a size, margin, font, colour,
// background or style sheet.
bool keepsAttribute(QStringView element, QStringView attribute)
{
    if (element == QLatin1String("a"))
        return among(attribute, {"href", "name"});
    if (element == QLatin1String("img"))
        return attribute == QLatin1String("src");
    if (among(element, {"td", "th"}))
        return among(attribute, {"align", "valign"});
    if (element == QLatin1String("table"))
        return among(attribute, {"border", "cellpadding", "cellspacing"});
    return among(element, {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6"}) && attribute == QLatin1String("align");
}

// Elements whose content is not markup.
bool isRawText(QStringView name)
{
    return among(name, {"script", "style", "title", "textarea"});
}

// Elements whose content is rows.
bool holdsRows(QStringView name)
{
    return among(name, {"table", "thead", "tbody", "tfoot"});
}

bool closesParagraph(QStringView name)
{
    return among(name, {"p", "div", "ul", "ol", "dl", "table", "h1", "h2", "h3", "h4", "h5", "h6", "pre",
                        "blockquote", "hr", "address", "center", "form", "li", "dt", "dd"});
}

// Characters Qt's rich text reads as structure rather than text: U+2029 and the frame marks
// U+FDD0 and U+FDD1 each make a block, U+2028 a line, U+FFFC an object, a null the end of a
// string; the other noncharacters, surrogates and numbers past Unicode are no text either.
bool isStructure(char32_t c)
{
    return c == QChar::Null || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
           || c == QChar::ObjectReplacementCharacter || QChar::isNonCharacter(c) || QChar::isSurrogate(c)
           || c > QChar::LastValidCodePoint;
}

// What a page shows in place of such a character: the separators stay blanks between words.
QChar shownFor(char32_t c)
{
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator ? QChar(u' ') : QChar(QChar::ReplacementCharacter);
}

// The character a numeric reference ("&#8233;", "&#x2029;") stands for, read as Qt reads it;
// none for a named one, since Qt names no such character.
std::optional<char32_t> referencedCharacter(QStringView reference)
{
    QStringView number = reference.mid(1, reference.size() - 2);
    if (!number.startsWith(u'#'))
        return std::nullopt;
    number = number.mid(1);
    int base = 10;
    if (number.startsWith(u'x') || number.startsWith(u'X')) {
        number = number.mid(1);
        base = 16;
    }
    bool ok = false;
    const uint code = number.toUInt(&ok, base);
    return ok ? std::optional<char32_t>(code) : std::nullopt;
}

// A character's direction as Qt's layout orders runs; none for one that takes its
// neighbours'. Digits after left-to-right letters stay in their run; an embedding or isolate
// mark opens one of its own.
enum class Direction { None, Left, Right, Number, Embedding };

Direction directionOf(char32_t c, Direction before)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return Direction::Left;
    case QChar::DirR:
    case QChar::DirAL:
        return Direction::Right;
    case QChar::DirEN:
        return before == Direction::Left ? Direction::None : Direction::Number;
    case QChar::DirAN:
        return Direction::Number;
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return Direction::Embedding;
    default:
        return Direction::None;
    }
}

// A run of text of one direction and script; a page starts in left-to-right Latin.
struct Run {
    Direction direction = Direction::Left;
    QChar::Script script = QChar::Script_Latin;
    bool operator==(const Run &) const = default;
};

// What Qt reads of a named reference, as far as grapheme clusters go: the joiners join; any
// other name Qt knows is a character of its own.
QString namedCharacter(QStringView reference)
{
    if (reference == u"&zwj;")
        return QString(QChar(0x200D));
    if (reference == u"&zwnj;")
        return QString(QChar(0x200C));
    return QString(QChar(QChar::ReplacementCharacter));
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// An attribute of a tag as Qt's rich text reads it; the value as written (entities kept).
struct Attribute {
    QString name;
    QString value;
};

// The attributes of a tag from `from` on, read the way Qt's HTML parser reads them: a name,
// then "=" and a value in quotes or up to a blank; a "/" ends them.
QList<Attribute> attributesOf(const QString &tag, qsizetype from)
{
    const qsizetype end = tag.endsWith(u'>') ? tag.size() - 1 : tag.size();
    qsizetype i = from;
    const auto skipSpace = [&] {
        while (i < end && tag.at(i).isSpace())
            ++i;
    };
    const auto word = [&] {
        const QChar first = tag.at(i);
        if (first == u'"' || first == u'\'') {
            const qsizetype close = tag.indexOf(first, i + 1);
            const qsizetype stop = close < 0 || close > end ? end : close;
            const QString quoted = tag.mid(i + 1, stop - i - 1);
            i = std::min(end, stop + 1);
            return quoted;
        }
        const qsizetype start = i;
        for (; i < end; ++i) {
            const QChar c = tag.at(i);
            if (c == u'<' || c == u'=' || c.isSpace() || (c == u'/' && i + 1 == end))
                break;
        }
        return tag.mid(start, i - start);
    };
    QList<Attribute> attributes;
    while (i < end) {
        skipSpace();
        if (i >= end || tag.at(i) == u'/')
            break;
        const QString name = word().toLower();
        if (name.isEmpty())
            break;
        skipSpace();
        QString value = QStringLiteral("1");
        if (i < end && tag.at(i) == u'=') {
            ++i;
            skipSpace();
            value = i < end ? word() : QString();
        }
        if (!value.isEmpty())
            attributes.append({name, value});
    }
    return attributes;
}

// A value as written, safe within double quotes and read by Qt as it was.
QString escapedValue(QString value)
{
    return value.replace(u'"', QLatin1String("&quot;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
}

// Caps the table's spacing, padding and border, which Qt reads in pixels, to a few pixels.
constexpr int kMaxTableSpacing = 8;

// A value as Qt reads it when it keeps it: alignments by name, the table's numbers within
// kMaxTableSpacing; empty when Qt could read it otherwise.
QString keptValue(QStringView attribute, const QString &value)
{
    if (attribute == QLatin1String("align") || attribute == QLatin1String("valign")) {
        const QString name = value.trimmed().toLower();
        return among(name, {"left", "right", "center", "justify", "top", "middle", "bottom"}) ? name : QString();
    }
    if (among(attribute, {"border", "cellpadding", "cellspacing"})) {
        bool ok = false;
        const int number = value.trimmed().toInt(&ok);
        return ok ? QString::number(std::clamp(number, 0, kMaxTableSpacing)) : QString();
    }
    return escapedValue(value);
}

// The tag written anew with the attributes kept of it, each at the last value Qt reads.
QString allowedTag(const QString &name, const QString &tag)
{
    QList<Attribute> kept;
    for (const Attribute &a : attributesOf(tag, 1 + name.size())) {
        if (!keepsAttribute(name, a.name))
            continue;
        kept.removeIf([&a](const Attribute &k) { return k.name == a.name; });
        kept.append({a.name, keptValue(a.name, a.value)});
    }
    QString out = QLatin1Char('<') + name;
    for (const Attribute &a : std::as_const(kept))
        if (!a.value.isEmpty())
            out += QLatin1Char(' ') + a.name + QLatin1String("=\"") + a.value + QLatin1Char('"');
    return out + QLatin1Char('>');
}

bool isSpanName(const QString &name)
{
    return name == QLatin1String("colspan") || name == QLatin1String("rowspan");
}

struct Open {
    QString name;
    bool emitted = false;
    int items = 0;   // of a list: its items written
};

// A table's grid as Qt makes it: as wide as its widest row, where a cell is placed after the
// columns that spans from the rows above take; each place of the grid no span covers is a
// cell Qt lays out, those a row leaves empty too.
struct Grid {
    int index = 0;          // the table's place on the stack of open elements
    int rows = 0;
    int width = 0;
    qint64 covered = 0;     // places covered by a span other than its cell's own
    int next = 0;           // the column of the open row a cell goes in next
    QList<int> busyUntil;   // per column, the row a span from above ends before

    qint64 cells() const { return qint64(rows) * width - covered; }

    void addRow()
    {
        next = 0;
        covered += std::count_if(busyUntil.cbegin(), busyUntil.cend(), [this](int until) { return until > rows; });
        ++rows;
    }
    // False when the cell would make the grid wider than kMaxColumns.
    bool addCell(int columns, int spannedRows)
    {
        const int row = std::max(0, rows - 1);
        while (next < busyUntil.size() && busyUntil.at(next) > row)
            ++next;
        const int end = next + columns;
        if (end > kMaxColumns)
            return false;
        if (busyUntil.size() < end)
            busyUntil.resize(end);
        std::fill(busyUntil.begin() + next, busyUntil.begin() + end, row + spannedRows);
        covered += columns - 1;
        width = std::max(width, end);
        next = end;
        return true;
    }
};

class Cutter
{
public:
    explicit Cutter(const QString &in)
        : m_in(in)
    {
        m_out.reserve(std::min<qsizetype>(in.size(), 2 * kMaxText) + 256);
    }

    Page run()
    {
        while (m_pos < m_in.size() && !m_ended) {
            if (m_in.at(m_pos) == u'<')
                markup();
            else
                text();
        }
        closeAll();
        if (m_cut)
            m_out += cutNoteHtml();
        return {m_out, m_pictures, m_cut};
    }

private:
    bool dropping() const { return m_dropFrom >= 0; }
    int emittedDepth() const { return dropping() ? m_dropFrom : int(m_stack.size()); }
    QChar at(qsizetype i) const { return i < m_in.size() ? m_in.at(i) : QChar(); }

    void end()
    {
        m_cut = true;
        m_ended = true;
    }

    // The length of the character reference at the read position; 0 when none starts there.
    qsizetype referenceLength() const
    {
        if (m_in.at(m_pos) != u'&')
            return 0;
        qsizetype i = m_pos + 1;
        while (i < m_in.size() && i - m_pos <= kMaxReference
               && (m_in.at(i) == u'#' || (m_in.at(i).unicode() < 128 && m_in.at(i).isLetterOrNumber())))
            ++i;
        return i > m_pos + 1 && at(i) == u';' ? i + 1 - m_pos : 0;
    }

    // One character of text: a character reference, a surrogate pair or a single unit, each
    // one character of a word. A character Qt reads as structure is replaced, and a "&" that
    // starts no reference is written as one, so that every word gets its places to break.
    void text()
    {
        const qsizetype reference = referenceLength();
        const QChar c = m_in.at(m_pos);
        const bool pair = reference == 0 && c.isHighSurrogate() && at(m_pos + 1).isLowSurrogate();
        const qsizetype length = reference > 0 ? reference : pair ? 2 : 1;
        const QStringView written = QStringView(m_in).mid(m_pos, length);
        const std::optional<char32_t> read = reference > 0 ? referencedCharacter(written)
                                             : pair          ? QChar::surrogateToUcs4(c, written.at(1))
                                                             : char32_t(c.unicode());
        const bool replaced = read && isStructure(*read);
        // A character that starts a run costs Qt more than one within it; and Qt lays a table's
        // text out again for each table it lies within, as it does its cells.
        const Run run = read && !replaced ? runAfter(*read) : m_run;
        const qint64 weighted = qint64(run == m_run ? length : length + kRunWeight - 1) << m_tables;
        if (m_text + weighted > kMaxText) {
            end();
            return;
        }
        m_run = run;
        if (replaced ? shownFor(*read) == u' ' : isSpace(c)) {
            m_word = 0;
            m_wordEnd.clear();
        } else {
            // What Qt reads here, for the grapheme clusters the break must not split.
            const QString character = replaced      ? QString(shownFor(*read))
                                      : !read         ? namedCharacter(written)
                                      : reference > 0 ? QString::fromUcs4(&*read, 1)
                                                      : written.toString();
            if (m_word >= kMaxWord && clusterEndsBefore(character)) {
                m_out += QChar(kBreak);
                m_word = 0;
                m_wordEnd.clear();
            }
            ++m_word;
            if (m_word > kMaxWord - kClusterContext)
                keepWordEnd(character);
        }
        if (replaced)
            m_out += shownFor(*read);
        else if (reference == 0 && c == u'&')
            m_out += QLatin1String("&amp;");
        else if (c == u'<')
            m_out += QLatin1String("&lt;");
        else
            m_out += written;
        m_text += weighted;
        m_pos += length;
    }

    // The run of Qt's layout the text is in after `c`: Qt itemizes, shapes and orders each run
    // of one direction and script apart.
    Run runAfter(char32_t c) const
    {
        const Direction direction = directionOf(c, m_run.direction);
        const QChar::Script script = QChar::script(c);
        return {direction == Direction::None ? m_run.direction : direction,
                script <= QChar::Script_Common ? m_run.script : script};
    }

    // Whether a grapheme cluster of the word ends before `next`, so that a break may go there.
    bool clusterEndsBefore(const QString &next) const
    {
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, m_wordEnd + next);
        clusters.setPosition(m_wordEnd.size());
        return clusters.isAtBoundary();
    }

    void keepWordEnd(const QString &character)
    {
        m_wordEnd += character;
        if (m_wordEnd.size() > 2 * kClusterContext) {
            qsizetype from = m_wordEnd.size() - kClusterContext;
            if (m_wordEnd.at(from).isLowSurrogate())
                --from;
            m_wordEnd.remove(0, from);
        }
    }

    void markup()
    {
        const QChar next = at(m_pos + 1);
        if (m_in.mid(m_pos, 4) == QLatin1String("<!--")) {
            const qsizetype close = m_in.indexOf(QLatin1String("-->"), m_pos + 4);
            m_pos = close < 0 ? m_in.size() : close + 3;
            return;
        }
        if (next == u'!' || next == u'?') {
            const qsizetype close = m_in.indexOf(u'>', m_pos);
            m_pos = close < 0 ? m_in.size() : close + 1;
            return;
        }
        const bool closing = next == u'/';
        if (!(closing ? at(m_pos + 2).isLetter() : next.isLetter())) {
            text();
            return;
        }
        // The tag runs to the first ">" outside quotes.
        qsizetype i = m_pos + 1;
        QChar quote;
        for (; i < m_in.size(); ++i) {
            const QChar c = m_in.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        if (i >= m_in.size()) {   // an unfinished tag: the page ends
            m_pos = m_in.size();
            m_cut = true;
            return;
        }
        const QString tag = m_in.mid(m_pos, i + 1 - m_pos);
        m_pos = i + 1;
        if (++m_tags > kMaxElements) {
            end();
            return;
        }
        if (tag.size() > kMaxTagLength) {
            m_cut = true;
            return;
        }
        qsizetype n = closing ? 2 : 1;
        while (n < tag.size() && isNameChar(tag.at(n)))
            ++n;
        const QString name = tag.mid(closing ? 2 : 1, n - (closing ? 2 : 1)).toLower();
        if (closing)
            closeTag(name);
        else
            openTag(name, tag);
    }

    void openTag(const QString &name, const QString &tag)
    {
        if (isRawText(name)) {
            skipRawText(name);
            return;
        }
        if (!isAllowed(name) || itemPastItsList(name))
            return;
        impliedCloses(name);
        if (!impliedStructure(name))
            return;
        if (name == QLatin1String("img")) {
            const std::optional<QString> source = pictureSource(attributesOf(tag, 1 + name.size()));
            if (dropping() || m_pictures.size() >= kMaxPictures || !source || isDataAddress(*source)) {
                m_cut = true;
                return;
            }
            m_pictures.append(*source);
            m_out += allowedTag(name, tag);
            return;
        }
        if (isVoid(name)) {
            if (dropping())
                m_cut = true;
            else
                m_out += allowedTag(name, tag);
            return;
        }
        const bool table = name == QLatin1String("table");
        const bool cell = name == QLatin1String("td") || name == QLatin1String("th");
        bool emitted = !dropping() && emittedDepth() < kMaxDepth
                       && !(table && (m_tables >= kMaxTableDepth || !cellsFit(m_tables + 1, 1)));
        QString written;
        if (emitted && cell) {
            int columns = 1;
            int rows = 1;
            written = cellTag(name, tag, columns, rows);
            emitted = placeInTable(false, columns, rows);
        } else if (emitted && name == QLatin1String("tr")) {
            written = allowedTag(name, tag);
            emitted = placeInTable(true);
        } else if (emitted) {
            written = allowedTag(name, tag);
        }
        if (!emitted && !dropping()) {
            m_dropFrom = int(m_stack.size());
            m_cut = true;
        }
        if (emitted) {
            m_out += written;
            if (table) {
                ++m_tables;
                m_grids.append(Grid());
                m_grids.last().index = int(m_stack.size());
            }
        }
        m_stack.append({name, emitted});
        ++m_openCount[name];
    }

    // Whether `cells` more cells within `depth` tables stay within the page's kMaxCells; a
    // cell counts once for each time Qt lays it out, twice per table it lies within.
    bool cellsFit(int depth, qint64 cells) const
    {
        return cells <= (kMaxCells - m_cells) >> (depth - 1);
    }

    // Adds a row, or a cell spanning `columns` and `rows` to the open row, to the innermost
    // table's grid. False, ending the table there, when the grid would pass kMaxColumns or the
    // page's kMaxCells.
    bool placeInTable(bool row, int columns = 1, int rows = 1)
    {
        if (m_grids.isEmpty())
            return true;
        Grid grid = m_grids.last();
        const bool fits = row ? (grid.addRow(), true) : grid.addCell(columns, rows);
        const qint64 added = grid.cells() - m_grids.last().cells();
        if (!fits || !cellsFit(int(m_grids.size()), added)) {
            endTable();
            return false;
        }
        m_cells += added * (qint64(1) << (m_grids.size() - 1));
        m_grids.last() = grid;
        return true;
    }

    // Closes the element at `index` of the stack where it stands, with all it holds; the
    // rest of its text follows it.
    void endAt(qsizetype index)
    {
        while (m_stack.size() > index + 1)
            pop();
        writeClose(m_stack.last());
        m_stack.last().emitted = false;
        m_dropFrom = int(index);
        m_cut = true;
    }

    void endTable() { endAt(m_grids.last().index); }

    // An item past its list's kMaxListItems ends the list.
    bool itemPastItsList(const QString &name)
    {
        if (name != QLatin1String("li"))
            return false;
        const qsizetype lowest = std::max<qsizetype>(0, m_stack.size() - kImpliedReach);
        for (qsizetype i = m_stack.size() - 1; i >= lowest; --i) {
            Open &list = m_stack[i];
            if (among(list.name, {"table", "td", "th"}))
                break;
            if (!among(list.name, {"ul", "ol"}))
                continue;
            if (!list.emitted || dropping())
                return false;
            if (list.items < kMaxListItems) {
                ++list.items;
                return false;
            }
            endAt(i);
            return true;
        }
        // An item outside a list counts against the page's.
        if (m_looseItems < kMaxListItems) {
            ++m_looseItems;
            return false;
        }
        m_cut = true;
        return true;
    }

    // A cell's tag with its spans within kMaxSpan and the page's kMaxSpanCells; `columns`
    // and `rows` are set to what it spans.
    QString cellTag(const QString &name, const QString &tag, int &columns, int &rows)
    {
        columns = 1;
        rows = 1;
        for (const Attribute &a : attributesOf(tag, 1 + name.size())) {
            if (isSpanName(a.name)) {
                // Qt takes the last value it reads as a number, at least 1.
                bool ok = false;
                const int value = a.value.contains(u'&') ? 0 : a.value.toInt(&ok);
                if (ok)
                    (a.name == QLatin1String("colspan") ? columns : rows) = std::max(1, value);
            }
        }
        if (columns > kMaxSpan || rows > kMaxSpan) {
            columns = std::min(columns, kMaxSpan);
            rows = std::min(rows, kMaxSpan);
            m_cut = true;
        }
        const qint64 added = qint64(columns) * rows - 1;
        if (added > kMaxSpanCells - m_spanCells) {
            columns = rows = 1;
            m_cut = true;
        } else {
            m_spanCells += added;
        }
        QString out = allowedTag(name, tag);
        out.chop(1);
        if (columns > 1)
            out += QStringLiteral(" colspan=\"%1\"").arg(columns);
        if (rows > 1)
            out += QStringLiteral(" rowspan=\"%1\"").arg(rows);
        return out + QLatin1Char('>');
    }

    void closeTag(const QString &name)
    {
        if (m_openCount.value(name) == 0)
            return;   // nothing to close
        while (!m_stack.isEmpty()) {
            const bool last = m_stack.last().name == name;
            pop();
            if (last)
                return;
        }
    }

    // Closes the element on top of the stack, writing its closing tag when its opening one
    // was written.
    void pop()
    {
        const Open top = m_stack.takeLast();
        --m_openCount[top.name];
        if (top.emitted)
            writeClose(top);
        if (m_dropFrom == int(m_stack.size()))
            m_dropFrom = -1;
    }

    void writeClose(const Open &element)
    {
        m_out += QLatin1String("</") + element.name + QLatin1Char('>');
        if (element.name == QLatin1String("table")) {
            --m_tables;
            m_grids.removeLast();
        }
    }

    // The closes HTML implies: a new item ends the open one of its list, a new cell or row
    // the open one of its table, a block the open paragraph.
    void impliedCloses(const QString &name)
    {
        if (name == QLatin1String("li"))
            closeNearest({"li"}, {"ul", "ol", "table", "td", "th"});
        else if (name == QLatin1String("dt") || name == QLatin1String("dd"))
            closeNearest({"dt", "dd"}, {"dl", "table", "td", "th"});
        else if (name == QLatin1String("tr"))
            closeNearest({"tr"}, {"table"});
        else if (name == QLatin1String("td") || name == QLatin1String("th"))
            closeNearest({"td", "th"}, {"tr", "table"});
        else if (among(name, {"thead", "tbody", "tfoot"}))
            closeNearest({"thead", "tbody", "tfoot"}, {"table"});
        else if (name == QLatin1String("option"))
            closeNearest({"option"}, {"select"});
        if (closesParagraph(name))
            closeNearest({"p"}, {"td", "th", "li", "dd", "div", "blockquote", "table", "body", "ul", "ol"});
    }

    // Qt makes a table of a cell, row or row group it finds outside one, nests it where it
    // stands, and places what stands in a row or table outside a cell in ways of its own:
    // the table, row and cell such a page leaves out are written, so that the page Qt reads
    // is nested as this cutter counts it. False when the page ends on them.
    bool impliedStructure(const QString &name)
    {
        const bool cell = name == QLatin1String("td") || name == QLatin1String("th");
        const bool row = name == QLatin1String("tr");
        const bool group = among(name, {"thead", "tbody", "tfoot"});
        bool needsTable = false;
        bool needsRow = false;
        bool needsCell = false;
        if (cell || row || group) {
            QStringView parent;
            const qsizetype lowest = std::max<qsizetype>(0, m_stack.size() - kImpliedReach);
            for (qsizetype i = m_stack.size() - 1; i >= lowest && parent.isNull(); --i) {
                if (holdsRows(m_stack.at(i).name) || among(m_stack.at(i).name, {"tr", "td", "th"}))
                    parent = m_stack.at(i).name;
            }
            const bool inTable = parent == QLatin1String("table");
            const bool inRows = holdsRows(parent);
            needsTable = cell ? parent != QLatin1String("tr") && !inRows : row ? !inRows : !inTable;
            needsRow = cell && parent != QLatin1String("tr");
        } else if (!m_stack.isEmpty() && name != QLatin1String("col") && name != QLatin1String("colgroup")) {
            // Anything else placed straight in a row or table gets a cell.
            const QString &parent = m_stack.last().name;
            needsCell = parent == QLatin1String("tr") || holdsRows(parent);
            needsRow = needsCell && parent != QLatin1String("tr");
        }
        for (const char *implied :
             {needsTable ? "table" : nullptr, needsRow ? "tr" : nullptr, needsCell ? "td" : nullptr}) {
            if (!implied)
                continue;
            if (++m_tags > kMaxElements) {
                end();
                return false;
            }
            const QString impliedName = QLatin1String(implied);
            openTag(impliedName, QLatin1Char('<') + impliedName + QLatin1Char('>'));
        }
        return true;
    }

    void closeNearest(std::initializer_list<const char *> targets, std::initializer_list<const char *> stops)
    {
        const qsizetype lowest = std::max<qsizetype>(0, m_stack.size() - kImpliedReach);
        for (qsizetype i = m_stack.size() - 1; i >= lowest; --i) {
            const QString &name = m_stack.at(i).name;
            if (among(name, targets)) {
                while (m_stack.size() > i)
                    pop();
                return;
            }
            if (among(name, stops))
                return;
        }
    }

    // script, style, title, textarea: left out up to their closing tag.
    void skipRawText(const QString &name)
    {
        const qsizetype close = m_in.indexOf(QLatin1String("</") + name, m_pos, Qt::CaseInsensitive);
        const qsizetype closeEnd = close < 0 ? -1 : m_in.indexOf(u'>', close);
        m_pos = closeEnd < 0 ? m_in.size() : closeEnd + 1;
    }

    void closeAll()
    {
        while (!m_stack.isEmpty())
            pop();
    }

    static bool isDataAddress(const QString &source)
    {
        return QUrl(source).scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0
               || source.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
    }

    // The picture's address as Qt reads it: the tag's last src. None when a character
    // reference other than "&amp;" could hide what the address is.
    static std::optional<QString> pictureSource(const QList<Attribute> &attributes)
    {
        static const QRegularExpression reference(QStringLiteral("&[#A-Za-z0-9]+;"));
        QString value;
        for (const Attribute &a : attributes)
            if (a.name == QLatin1String("src"))
                value = a.value;
        value.replace(QLatin1String("&amp;"), QLatin1String("&"));
        if (value.contains(reference))
            return std::nullopt;
        return value.trimmed();
    }

    const QString &m_in;
    qsizetype m_pos = 0;
    QString m_out;
    QStringList m_pictures;
    QList<Open> m_stack;
    QHash<QString, int> m_openCount;
    int m_tables = 0;       // written tables open
    QList<Grid> m_grids;    // of the written tables open, innermost last
    qint64 m_cells = 0;     // grid cells written, each counted as often as Qt lays it out
    int m_looseItems = 0;   // list items outside a list
    int m_dropFrom = -1;    // stack index of the first element whose tags are dropped
    int m_tags = 0;
    qint64 m_spanCells = 0; // grid cells the spans written add
    qint64 m_text = 0;      // characters of text, each counted twice per table around it
    Run m_run;              // of the text written last
    int m_word = 0;         // characters since the last place to break
    QString m_wordEnd;      // what Qt reads of the word's last characters, near a break
    bool m_cut = false;
    bool m_ended = false;
};

} // namespace

Page bound(const QString &html)
{
    return Cutter(html).run();
}

QString cutNoteHtml()
{
    return QStringLiteral("<p><i>%1</i></p>").arg(QLatin1String(kCutNote));
}

PictureReader::Bounds pictureBounds()
{
    return {kMaxPictureSide, kMaxPicturePixels, kMaxPagePixels, kMaxJpegScans};
}

bool pictureFits(const QSize &size, qint64 pagePixels)
{
    return PictureReader::fits(size, pictureBounds(), pagePixels);
}

} // namespace PageBounds
