#include "guide/PageBounds.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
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

bool among(QStringView name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [name](const char *n) { return name == QLatin1String(n); });
}

bool isVoid(QStringView name)
{
    return among(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                        "source", "track", "wbr"});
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

// The tag as written, or written anew from what Qt reads of it when Qt could read it
// otherwise than this cutter: a "<" or ">" (which Qt, unlike the quotes this cutter honours,
// may take for the tag's end), a "/" (which may close the element at once, as this cutter
// never does) or a name that does not end where this cutter ends it.
QString plainTag(const QString &name, const QString &tag)
{
    const QStringView inner = QStringView(tag).mid(1, tag.size() - 2);
    const QChar afterName = inner.size() > name.size() ? inner.at(name.size()) : QChar(u' ');
    if (!inner.contains(u'<') && !inner.contains(u'>') && !inner.contains(u'/') && isSpace(afterName))
        return tag;
    QString out = QLatin1Char('<') + name;
    for (const Attribute &a : attributesOf(tag, 1 + name.size()))
        if (std::all_of(a.name.begin(), a.name.end(), isNameChar))
            out += QLatin1Char(' ') + a.name + QLatin1String("=\"") + escapedValue(a.value) + QLatin1Char('"');
    return out + QLatin1Char('>');
}

bool isSpanName(const QString &name)
{
    return name == QLatin1String("colspan") || name == QLatin1String("rowspan");
}

struct Open {
    QString name;
    bool emitted = false;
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
                text(m_in.at(m_pos++));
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

    void text(QChar c)
    {
        if (m_text >= kMaxText) {
            end();
            return;
        }
        if (isSpace(c)) {
            m_word = 0;
            m_inEntity = false;
        } else {
            // No break between "&" and the ";" that ends a character reference.
            if (m_word >= kMaxWord && !m_inEntity && c != u'&') {
                m_out += QChar(kBreak);
                m_word = 0;
            }
            ++m_word;
            if (c == u'&') {
                m_inEntity = true;
                m_entityLength = 0;
            } else if (m_inEntity && (c == u';' || ++m_entityLength > 32)) {
                m_inEntity = false;
            }
        }
        if (c == u'<')
            m_out += QLatin1String("&lt;");
        else
            m_out += c;
        ++m_text;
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
            text(m_in.at(m_pos++));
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
            m_out += plainTag(name, tag);
            return;
        }
        if (isVoid(name)) {
            if (dropping())
                m_cut = true;
            else
                m_out += plainTag(name, tag);
            return;
        }
        if (isRawText(name)) {
            rawText(name, tag);
            return;
        }
        const bool table = name == QLatin1String("table");
        const bool emitted = !dropping() && emittedDepth() < kMaxDepth && !(table && m_tables >= kMaxTableDepth);
        if (!emitted && !dropping()) {
            m_dropFrom = int(m_stack.size());
            m_cut = true;
        }
        if (emitted) {
            m_out += name == QLatin1String("td") || name == QLatin1String("th") ? cellTag(name, tag) : plainTag(name, tag);
            if (table)
                ++m_tables;
        }
        m_stack.append({name, emitted});
        ++m_openCount[name];
    }

    // A cell's tag with its spans within kMaxSpan and the page's kMaxSpanCells. A tag that
    // names a span (or a name spelled with a character reference, which could be one) is
    // written anew from what Qt would read of it; others stay as written.
    QString cellTag(const QString &name, const QString &tag)
    {
        const QList<Attribute> attributes = attributesOf(tag, 1 + name.size());
        const bool rewrite = std::any_of(attributes.begin(), attributes.end(), [](const Attribute &a) {
            return isSpanName(a.name) || a.name.contains(u'&');
        });
        if (!rewrite)
            return plainTag(name, tag);
        int columns = 1;
        int rows = 1;
        QString out = QLatin1Char('<') + name;
        for (const Attribute &a : attributes) {
            if (isSpanName(a.name)) {
                // Qt takes the last value it reads as a number, at least 1.
                bool ok = false;
                const int value = a.value.contains(u'&') ? 0 : a.value.toInt(&ok);
                if (ok)
                    (a.name == QLatin1String("colspan") ? columns : rows) = std::max(1, value);
            } else if (std::all_of(a.name.begin(), a.name.end(), isNameChar)) {
                out += QLatin1Char(' ') + a.name + QLatin1String("=\"") + escapedValue(a.value) + QLatin1Char('"');
            } else {
                m_cut = true;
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
        if (top.emitted) {
            m_out += QLatin1String("</") + top.name + QLatin1Char('>');
            if (top.name == QLatin1String("table"))
                --m_tables;
        }
        if (m_dropFrom == int(m_stack.size()))
            m_dropFrom = -1;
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

    // script, style, title, textarea: the content up to the closing tag, counted as text.
    void rawText(const QString &name, const QString &tag)
    {
        const QString closeTag = QLatin1String("</") + name;
        const qsizetype close = m_in.indexOf(closeTag, m_pos, Qt::CaseInsensitive);
        const qsizetype contentEnd = close < 0 ? m_in.size() : close;
        const qsizetype closeEnd = close < 0 ? m_in.size() : m_in.indexOf(u'>', close);
        const qsizetype length = contentEnd - m_pos;
        if (length > kMaxText - m_text) {
            end();
            return;
        }
        m_text += int(length);
        if (dropping()) {
            m_cut = true;
        } else {
            m_out += plainTag(name, tag);
            // Qt may read tags within a title or text area: a "<" there stays text.
            m_out += QStringView(m_in).mid(m_pos, length).toString().replace(u'<', QLatin1String("&lt;"));
            m_out += closeTag + QLatin1Char('>');
        }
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
    int m_dropFrom = -1;    // stack index of the first element whose tags are dropped
    int m_tags = 0;
    qint64 m_spanCells = 0; // grid cells the spans written add
    int m_text = 0;
    int m_word = 0;         // characters since the last place to break
    bool m_inEntity = false;
    int m_entityLength = 0;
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

bool pictureFits(const QSize &size, qint64 pagePixels)
{
    if (!size.isValid() || size.isEmpty())
        return false;
    const qint64 pixels = qint64(size.width()) * size.height();
    return pixels <= kMaxPicturePixels && pagePixels + pixels <= kMaxPagePixels;
}

QImage decodePicture(const QByteArray &bytes, qint64 &pagePixels)
{
    // The format is taken from the signature, and only its reader is tried.
    const char *format = bytes.startsWith("\x89PNG\r\n\x1a\n")                         ? "png"
                         : bytes.startsWith("\xff\xd8\xff")                               ? "jpeg"
                         : bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a") ? "gif"
                                                                                  : nullptr;
    if (!format)
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    if (!pictureFits(reader.size(), pagePixels))
        return QImage();
    QImage picture = reader.read();
    if (picture.isNull() || !pictureFits(picture.size(), pagePixels))
        return QImage();
    pagePixels += qint64(picture.width()) * picture.height();
    return picture;
}

} // namespace PageBounds
