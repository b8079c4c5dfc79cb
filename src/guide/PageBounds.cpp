#include "guide/PageBounds.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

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
        if (name == QLatin1String("img")) {
            if (dropping() || m_pictures.size() >= kMaxPictures) {
                m_cut = true;
                return;
            }
            m_pictures.append(pictureSource(tag));
            m_out += tag;
            return;
        }
        if (isVoid(name)) {
            if (dropping())
                m_cut = true;
            else
                m_out += tag;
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
            m_out += tag;
            if (table)
                ++m_tables;
        }
        m_stack.append({name, emitted});
        ++m_openCount[name];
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
            m_out += tag;
            m_out += QStringView(m_in).mid(m_pos, length);
            m_out += closeTag + QLatin1Char('>');
        }
        m_pos = closeEnd < 0 ? m_in.size() : closeEnd + 1;
    }

    void closeAll()
    {
        while (!m_stack.isEmpty())
            pop();
    }

    static QString pictureSource(const QString &tag)
    {
        static const QRegularExpression src(
            QStringLiteral(R"re((?:^|\s)src\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = src.match(tag);
        if (!m.hasMatch())
            return QString();
        QString value = m.captured(1) + m.captured(2) + m.captured(3);
        return value.replace(QLatin1String("&amp;"), QLatin1String("&")).trimmed();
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
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    if (!pictureFits(reader.size(), pagePixels))
        return QImage();
    QImage picture = reader.read();
    if (picture.isNull() || !pictureFits(picture.size(), pagePixels))
        return QImage();
    pagePixels += qint64(picture.width()) * picture.height();
    return picture;
}

} // namespace PageBounds
