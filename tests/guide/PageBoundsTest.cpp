#include "guide/PageBounds.h"

#include "DocumentShape.h"
#include "MadePictures.h"
#include "PngBytes.h"
#include "TrialPictures.h"

#include <QImage>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace PageBounds;

namespace {

QString repeated(const QString &part, int times)
{
    return part.repeated(times);
}

QString nestedTables(int depth, const QString &inner = "deep")
{
    return repeated("<table><tr><td>", depth) + inner + repeated("</td></tr></table>", depth);
}

// The longest run of characters between places to break (blanks, tags, added breaks).
int longestWord(const QString &html)
{
    int longest = 0;
    int run = 0;
    bool inTag = false;
    for (QChar c : html) {
        if (c == u'<')
            inTag = true;
        if (inTag || c.isSpace() || c == QChar(0x200B))
            run = 0;
        else
            longest = std::max(longest, ++run);
        if (c == u'>')
            inTag = false;
    }
    return longest;
}

struct Spans {
    int largest = 1;        // the widest or tallest span of a cell
    qint64 added = 0;       // grid cells the spans add beyond their cells
    QList<QSize> cells;     // each spanning cell's columns and rows, in document order
};

void collectSpans(QTextFrame *frame, Spans &spans)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue;   // covered by a span
                if (cell.columnSpan() > 1 || cell.rowSpan() > 1) {
                    spans.cells.append({cell.columnSpan(), cell.rowSpan()});
                    spans.largest = std::max({spans.largest, cell.columnSpan(), cell.rowSpan()});
                    spans.added += qint64(cell.columnSpan()) * cell.rowSpan() - 1;
                }
            }
        }
    }
    for (QTextFrame *child : frame->childFrames())
        collectSpans(child, spans);
}

// The spans Qt's rich text reads from the HTML.
Spans documentSpans(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    Spans spans;
    collectSpans(document.rootFrame(), spans);
    return spans;
}

TEST(PageBounds, AWellFormedPageIsLaidOutAsItStands)
{
    const QString page = "<h1>UPS set-up</h1><p>Choose <b>4 x 6</b> &amp; print.</p><ul><li>one</li><li>two</li></ul>"
                         "<table><tr><td>a</td><td><img src=\"step.png\"></td></tr></table>";
    const Page bounded = bound(page);
    EXPECT_EQ(bounded.html, page);
    EXPECT_FALSE(bounded.cut);
    EXPECT_EQ(bounded.pictures, QStringList({"step.png"}));
}

// Qt is given text blocks, headings, lists, tables, links, pictures, bold, italic, underline
// and line breaks; no style, size, margin, font or background.
TEST(PageBounds, APageIsWrittenFromWhatHelpPagesUse)
{
    const struct {
        const char *name;
        QString page;
        QString given;
    } cases[] = {
        {"margins", "<p style=\"margin-top:16000000px\" align=center>a</p><hr style=\"margin-top:20000000px\">",
         "<p align=\"center\">a</p>"},
        {"a style sheet", "<style>*{color:red}</style><link rel=stylesheet href=s.css><b class=c>x</b>", "<b>x</b>"},
        {"font size and family", "<span style=\"font-size:10000px\"><font face=f size=7>x</font><big>y</big></span>", "xy"},
        {"a table's sizes and backgrounds",
         "<table width=100000000 border=1 cellpadding=100000 bgcolor=red><tr height=9><td width=100000 background=b.png "
         "valign=Top align=\"1e8\">x</table>",
         "<table border=\"1\" cellpadding=\"8\"><tr><td valign=\"top\">x</td></tr></table>"},
        {"a picture's size", "<img src=\"p.png\" width=20000000 height=20000000 align=right>", "<img src=\"p.png\">"},
        {"links and line breaks", "<a href=\"b.html\" style=\"x\" target=_blank name=n>l</a><br clear=all>",
         "<a href=\"b.html\" name=\"n\">l</a><br>"},
        {"a page's head", "<html><head><title>t</title><meta charset=utf-8></head><body bgcolor=red><h2>h</h2></body></html>",
         "<h2>h</h2>"},
        {"ampersands", "a & b &amp; c&d", "a &amp; b &amp; c&amp;d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page bounded = bound(c.page);
        EXPECT_EQ(bounded.html, c.given);
        EXPECT_FALSE(bounded.cut);
    }
}

// Words as Qt reads them, a character reference one character: every run of kMaxWord gets a
// place to break.
TEST(PageBounds, EveryLongWordGetsPlacesToBreak)
{
    const struct {
        const char *name;
        QString page;
    } cases[] = {
        {"\"&\" and 30 letters", repeated("&" + QString(30, u'k'), 3000)},
        {"references", repeated("&amp;x", 3000)},
        {"numbered references", repeated("&#65;", 3000)},
        {"words across tags", repeated("<b>" + QString(50, u'k') + "</b>", 40)},
    };
    static const QRegularExpression reference(QStringLiteral("&[#A-Za-z0-9]+;"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString given = bound(c.page).html;
        EXPECT_LE(longestWord(QString(given).replace(reference, QStringLiteral("r"))), kMaxWord);
    }
}

// A list or table past its bounds ends there; the rest of its text follows it.
TEST(PageBounds, ListsAndTablesAreBoundByWhatQtBuildsOfThem)
{
    const struct {
        const char *name;
        QString page;
    } cases[] = {
        {"a long list", "<ul>" + repeated("<li>x", 3 * kMaxListItems) + "</ul>after"},
        {"loose items", repeated("<li>x", 3 * kMaxListItems) + "after"},
        {"a wide row", "<table><tr>" + repeated("<td>x", 3 * kMaxColumns) + "</table>after"},
        {"a wide row after many short ones",
         "<table>" + repeated("<tr><td>x", 200) + "<tr>" + repeated("<td>x", kMaxColumns) + "</table>after"},
        {"spans from rows above", "<table>" + repeated("<tr><td rowspan=50>x", 120) + "</table>after"},
        {"tables 6 deep", repeated("<table><tr><td>", 5) + "<table>" + repeated("<tr>" + repeated("<td>x", 10), 100)
                              + "</table>" + repeated("</table>", 5) + "after"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page bounded = bound(c.page);
        EXPECT_TRUE(bounded.cut);
        QTextDocument document;
        document.setHtml(bounded.html);
        const DocumentShape built = shapeOf(document);
        EXPECT_LE(built.longestList, kMaxListItems);
        EXPECT_LE(built.widestTable, kMaxColumns);
        EXPECT_LE(built.cells, kMaxCells);
        EXPECT_TRUE(document.toPlainText().contains("after"));
    }
}

TEST(PageBounds, HostilePagesAreCutToTheBounds)
{
    const struct {
        const char *name;
        QString page;
        std::function<void(const Page &)> check;
    } cases[] = {
        {"tables nested 25 deep", nestedTables(25),
         [](const Page &p) {
             EXPECT_EQ(p.html.count("<table>"), kMaxTableDepth);
             EXPECT_EQ(p.html.count("</table>"), kMaxTableDepth);
             EXPECT_TRUE(p.html.contains("deep")) << "the text stays";
         }},
        {"tables nested 3000 deep", nestedTables(3000),
         [](const Page &p) { EXPECT_EQ(p.html.count("<table>"), kMaxTableDepth); }},
        {"divs nested 100000 deep", repeated("<div>", 100000) + "deep",
         [](const Page &p) {
             EXPECT_EQ(p.html.count("<div>"), kMaxDepth);
             EXPECT_EQ(p.html.count("</div>"), kMaxDepth);
         }},
        {"a word of 256 KiB", "<p>" + QString(256 * 1024, u'q') + "</p>",
         [](const Page &p) {
             EXPECT_LE(longestWord(p.html), kMaxWord);
             EXPECT_EQ(p.html.count(u'q'), kMaxText);
         }},
        {"1 MiB of text", repeated("word ", 1024 * 1024 / 5),
         [](const Page &p) { EXPECT_EQ(p.html.count("word") * 5, kMaxText); }},
        {"50000 elements", repeated("<b>x</b>", 25000) + "<i>after</i>",
         [](const Page &p) {
             EXPECT_EQ(p.html.count("<b>"), kMaxElements / 2);
             EXPECT_FALSE(p.html.contains("after"));
         }},
        {"100000 stray closing tags", repeated("</b>", 100000) + "after",
         [](const Page &p) {
             EXPECT_FALSE(p.html.contains("</b>"));
             EXPECT_FALSE(p.html.contains("after"));
         }},
        {"40 pictures", repeated("<img src=\"p.png\">", 40),
         [](const Page &p) {
             EXPECT_EQ(p.pictures.size(), kMaxPictures);
             EXPECT_EQ(p.html.count("<img"), kMaxPictures);
         }},
        {"a tag of 1 MiB", "<p title=\"" + QString(1024 * 1024, u't') + "\">text</p>",
         [](const Page &p) { EXPECT_LT(p.html.size(), 1000); }},
        {"an unfinished tag", "<p>before<b class=\"" + QString(4096, u'x'),
         [](const Page &p) { EXPECT_TRUE(p.html.startsWith("<p>before</p>")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page bounded = bound(c.page);
        EXPECT_TRUE(bounded.cut);
        EXPECT_TRUE(bounded.html.endsWith(cutNoteHtml()));
        c.check(bounded);
    }
}

TEST(PageBounds, TableSpansAreBoundPerCellAndPerPage)
{
    const QString atBound = QStringLiteral("<td colspan=%1 rowspan=%1>").arg(kMaxSpan);
    const QString rows = repeated("<tr><td>y", kMaxSpan - 1);   // for the span's rows to end in
    const struct {
        const char *name;
        QString page;
        bool cut;
        QList<QSize> cells;   // the spanning cells the document gets; empty: only checked against the bounds
    } cases[] = {
        {"30 cells spanning 1000 x 1000", "<table>" + repeated("<tr><td colspan=1000 rowspan=1000>x</td></tr>", 30) + "</table>",
         true, {QSize(kMaxSpan, 30)}},   // Qt ends a row span at the table's last row
        {"50 cells spanning 100000 x 100000",
         "<table>" + repeated("<tr><td colspan=100000 rowspan=100000>x</td></tr>", 50) + "</table>", true,
         {QSize(kMaxSpan, 50)}},
        {"a cell at the span's bound", "<table><tr>" + atBound + "x<td>y" + rows + "</table>", false,
         {QSize(kMaxSpan, kMaxSpan)}},
        {"one column past it", QStringLiteral("<table><tr><td colspan=%1 rowspan=2>x<tr><td>y</table>").arg(kMaxSpan + 1),
         true, {QSize(kMaxSpan, 2)}},
        {"the page's span cells spent in two tables",
         "<table><tr>" + atBound + "x" + rows + "</table><table><tr><td colspan=3>y<tr><td>z</table>", true,
         {QSize(kMaxSpan, kMaxSpan)}},
        {"spans in the forms Qt reads",
         "<table><tr><TH \"COLSPAN\"=5000>a<td rowspan='5000' class=\"c\">b<td colspan=7 colspan=9000>c"
         "<td col&#115;pan=5000>d<td colspan=\" 40 \">e</tr></table>",
         true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page bounded = bound(c.page);
        EXPECT_EQ(bounded.cut, c.cut);
        EXPECT_EQ(bounded.html.endsWith(cutNoteHtml()), c.cut);
        const Spans spans = documentSpans(bounded.html);
        EXPECT_LE(spans.largest, kMaxSpan);
        EXPECT_LE(spans.added, kMaxSpanCells);
        if (!c.cells.isEmpty()) {
            EXPECT_EQ(spans.cells, c.cells);
        }
    }
}

// The characters of the document's text, each counted twice per table around it: Qt lays a
// table's text out again for each table it lies within.
qint64 weightedText(const QTextFrame *frame, int tables = 0)
{
    qint64 weighted = 0;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame())
            weighted += weightedText(child, tables + (qobject_cast<const QTextTable *>(child) ? 1 : 0));
        else
            weighted += qint64(it.currentBlock().length() - 1) << tables;
    }
    return weighted;
}

// `unit` repeated to `characters` characters.
QString filled(const QString &unit, int characters)
{
    return unit.repeated(characters / unit.size() + 1).left(characters);
}

QString words(int characters)
{
    return filled(QStringLiteral("lorem ipsum "), characters);
}

TEST(PageBounds, TextIsWeightedByTheTablesAroundIt)
{
    QString grid = "<table>";
    for (int row = 0; row < 200; ++row)
        grid += "<tr>" + repeated("<td>" + words(100), 5);
    const struct {
        const char *name;
        QString page;
    } cases[] = {
        {"99,000 characters in six tables", nestedTables(kMaxTableDepth, words(99000))},
        {"text at every depth", repeated("<table><tr><td>" + words(15000), kMaxTableDepth) + "end"},
        {"a 200 x 5 table of 100,000 characters", grid + "</table>"},
        {"the same in a cell", nestedTables(1, grid + "</table>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page bounded = bound(c.page);
        EXPECT_TRUE(bounded.cut);
        QTextDocument document;
        document.setHtml(bounded.html);
        EXPECT_LE(weightedText(document.rootFrame()), kMaxText + QString(kCutNote).size());
        EXPECT_TRUE(document.toPlainText().contains("lorem ipsum lorem"));
    }
}

// The runs Qt's layout shapes and orders apart (of one direction and script, and the blanks
// between runs of different directions), and the lines, which end runs too.
struct Runs {
    qint64 runs = 0;
    qint64 lines = 0;
};

Runs layoutRuns(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(600);
    (void)document.documentLayout()->documentSize();
    Runs runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        runs.lines += layout->lineCount();
        for (int i = 0; i < layout->lineCount(); ++i)
            runs.runs += layout->lineAt(i).glyphRuns().size();
    }
    return runs;
}

// A character that starts a run costs Qt as much as kRunWeight within one: a page holds at
// most kMaxText / kRunWeight runs besides its lines'.
TEST(PageBounds, TextIsWeightedByTheRunsQtLaysItOutIn)
{
    const struct {
        const char *name;
        QString page;
        bool cut;
    } cases[] = {
        {"direction changing at every letter", filled("a\u05D0", kMaxText), true},
        {"digits between right-to-left letters", filled("\u05D01", kMaxText), true},
        {"a script for every letter", filled("a\u0430\u03B1\u05D0\u0627\u0905\u0E01", kMaxText), true},
        {"words of both directions", filled("hello \u05E9\u05DC\u05D5\u05DD 123 abc ", kMaxText), true},
        {"letters and digits", filled("a1b2 c3 ", kMaxText), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page bounded = bound(c.page);
        EXPECT_EQ(bounded.cut, c.cut);
        const Runs runs = layoutRuns(bounded.html);
        EXPECT_LE(runs.runs, kMaxText / kRunWeight + runs.lines);
    }
}

// The weights in figures: a page of 100,000, a character starting a run weighs five, and a
// table doubles what lies within it.
TEST(PageBounds, LettersChangingDirectionFillThePageAtAFifthOfItsText)
{
    const struct {
        const char *name;
        QString page;
        int kept;   // right-to-left letters kept
    } cases[] = {
        // "a" goes on the page's own run, at one; each letter after it starts a run.
        {"a Latin letter first", QString("a\u05D0").repeated(15000), 10000},
        {"digits after Hebrew letters", QString("\u05D0" "1").repeated(15000), 10000},
        {"the same in a table", "<table><tr><td>" + QString("a\u05D0").repeated(15000), 5000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page bounded = bound(c.page);
        EXPECT_TRUE(bounded.cut);
        EXPECT_EQ(bounded.html.count(QChar(0x05D0)), c.kept);
    }
}

TEST(PageBounds, ImpliedClosesDoNotDeepenThePage)
{
    // Unclosed paragraphs, items and cells, as hand-written pages have them.
    const QString page = repeated("<p>para", 200) + "<ul>" + repeated("<li>item", kMaxListItems) + "</ul><table>"
                         + repeated("<tr><td>a<td>b", 200) + "</table>";
    const Page bounded = bound(page);
    EXPECT_FALSE(bounded.cut);
    EXPECT_EQ(bounded.html.count("<p>"), 200);
    EXPECT_EQ(bounded.html.count("<li>"), kMaxListItems);
    EXPECT_EQ(bounded.html.count("<td>"), 400);
}

int tableDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = std::max(deepest, tableDepth(child));
    return deepest + (qobject_cast<QTextTable *>(frame) ? 1 : 0);
}

// Qt makes a table of a cell or row it finds outside one, places what stands in a row
// outside a cell in ways of its own, and a "/" can close an element at once: the tables Qt
// reads from the cut page are the ones the cutter counted.
TEST(PageBounds, TablesAPageLeavesImpliedAreCounted)
{
    const struct {
        const char *name;
        QString page;
        int depth;   // as Qt reads the cut page
    } cases[] = {
        {"cells with rows closed at once, 40 times", repeated("<td><tr/><td></tr>", 40) + "x", 1},
        {"the same with blanks and attributes", repeated("<td><tr x/><td></tr><th><tr / ><th>", 40) + "x", 1},
        {"a row group inside a cell", repeated("<table><tr><td>a<tbody><td>", 40) + "x", kMaxTableDepth},
        {"a list between cells, then tables", "<td></td><ul><table><td></ul>" + repeated("<table><td>", 40),
         kMaxTableDepth},
        {"a lone cell", "<td>a", 1},
        {"a lone heading cell", "<th>a", 1},
        {"cells and rows as pages leave them", "<table><td>a<td>b<tr><td>c</table>", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        document.setHtml(bound(c.page).html);
        EXPECT_EQ(tableDepth(document.rootFrame()), c.depth);
    }
}

TEST(PageBounds, ABreakIsNeverPutInsideACharacterReference)
{
    const QString word = QString(kMaxWord - 2, u'a') + "&amp;" + QString(kMaxWord, u'b');
    const Page bounded = bound(word);
    EXPECT_TRUE(bounded.html.contains("&amp;"));
    EXPECT_LE(longestWord(QString(bounded.html).replace("&amp;", "&")), kMaxWord + 4);
    EXPECT_FALSE(bounded.cut);
}

// "0061 FFFD 0062": a lone surrogate shows in a failure as it is.
std::string codeUnits(const QString &text)
{
    QStringList units;
    for (const QChar c : text)
        units.append(QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    return units.join(u' ').toStdString();
}

// The characters Qt's rich text gives a meaning of its own: a block, a line, an object in the
// text, the beginning and end of a frame (U+FDD0 and U+FDD1, no public constants), the end of
// a string; and the other noncharacters and lone surrogates beside them. None reaches the
// document as written: the separators read as a blank between words, the others as U+FFFD.
TEST(PageBounds, CharactersQtReadsAsStructureAreReplaced)
{
    const QChar blank(u' ');
    const QChar replacement(QChar::ReplacementCharacter);
    const struct {
        char32_t character;
        QChar shown;
    } characters[] = {{QChar::ParagraphSeparator, blank},
                      {QChar::LineSeparator, blank},
                      {QChar::ObjectReplacementCharacter, replacement},
                      {QChar::Null, replacement},
                      {0xFDD0, replacement},   // the beginning of a frame
                      {0xFDD1, replacement},   // its end
                      {0xFDEF, replacement},
                      {0xFFFE, replacement},
                      {0x1FFFF, replacement},
                      {QChar::LastValidCodePoint, replacement},
                      {0xD800, replacement},   // a high surrogate with no low one after it
                      {0xDFFF, replacement}};  // a low one alone
    for (const auto &[c, shown] : characters) {
        // A lone surrogate as it stands in a string; fromUcs4() would replace it itself.
        const QString character = c < 0x10000 ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
        const uint code = c;
        const struct {
            const char *name;
            QString written;
        } forms[] = {
            {"as text", character},
            {"decimal", QStringLiteral("&#%1;").arg(code)},
            {"hexadecimal", QStringLiteral("&#x%1;").arg(code, 0, 16)},
            {"upper-case X and a zero", QStringLiteral("&#X0%1;").arg(code, 0, 16).toUpper()},
        };
        for (const auto &form : forms) {
            SCOPED_TRACE(QStringLiteral("U+%1 %2").arg(code, 4, 16, QLatin1Char('0')).arg(form.name).toStdString());
            const Page bounded = bound("<ol><li>" + repeated("x" + form.written, 500));
            EXPECT_FALSE(bounded.cut);
            QTextDocument document;
            document.setHtml(bounded.html);
            document.setTextWidth(600);
            EXPECT_GT(document.size().height(), 0);
            EXPECT_EQ(document.blockCount(), 1);
            const QString text = document.toRawText();
            EXPECT_FALSE(text.contains(character));
            EXPECT_EQ(text.count(u'x'), 500);

            QTextDocument between;
            between.setHtml(bound("a" + form.written + "b").html);
            EXPECT_EQ(codeUnits(between.toRawText()), codeUnits(QString("a") + shown + "b"));
        }
    }
}

// Whatever character a page holds, as text or as a reference, Qt makes of it neither a block
// nor a frame.
TEST(PageBounds, NoCharacterBecomesABlockOrAFrame)
{
    const auto check = [](const QString &page) {
        QTextDocument document;
        document.setHtml(bound(page).html);
        EXPECT_EQ(document.blockCount(), 1);
        EXPECT_TRUE(document.rootFrame()->childFrames().isEmpty());
    };
    constexpr char32_t kPart = 4096;
    for (char32_t from = 0; from < 0x10000; from += kPart) {
        SCOPED_TRACE(QStringLiteral("from U+%1").arg(uint(from), 4, 16, QLatin1Char('0')).toStdString());
        QString text;
        QString references;
        for (char32_t c = from; c < from + kPart; ++c) {
            if (c == u'<' || c == u'&' || QChar::isSurrogate(c))
                continue;
            text += QLatin1Char(' ') + QString::fromUcs4(&c, 1);
            references += QStringLiteral(" &#%1;").arg(uint(c));
        }
        check(text);
        check(references);
    }
}

// A break goes between grapheme clusters: never between the halves of a surrogate pair, nor
// between a letter and its marks or the parts of a joined emoji, wherever the word's
// kMaxWord-th character falls.
TEST(PageBounds, BreaksGoBetweenGraphemeClusters)
{
    const struct {
        const char *name;
        QString written;
        QString cluster;   // as the document holds it
    } cases[] = {
        {"an emoji", "\U0001F600", "\U0001F600"},
        {"a letter and its accent", "e\u0301", "e\u0301"},
        {"an accent given as a reference", "e&#x301;", "e\u0301"},
        {"a letter and two marks", "a\u0323\u0302", "a\u0323\u0302"},
        {"emoji joined", "\U0001F469\u200D\U0001F4BB", "\U0001F469\u200D\U0001F4BB"},
        {"emoji joined by a named reference", "\U0001F469&zwj;\U0001F4BB", "\U0001F469\u200D\U0001F4BB"},
        {"a flag", "\U0001F1E9\U0001F1EA", "\U0001F1E9\U0001F1EA"},
        {"a syllable in jamo", "\u1100\u1161\u11A8", "\u1100\u1161\u11A8"},
    };
    for (const auto &c : cases) {
        for (int before = kMaxWord - 4; before < kMaxWord; ++before) {
            SCOPED_TRACE(QStringLiteral("%1 after %2 letters").arg(QLatin1String(c.name)).arg(before).toStdString());
            const Page bounded = bound(QString(before, u'a') + c.written + QString(kMaxWord, u'b'));
            QTextDocument document;
            document.setHtml(bounded.html);
            const QString shown = document.toPlainText();
            EXPECT_TRUE(shown.contains(c.cluster));
            EXPECT_LE(longestWord(shown), kMaxWord + c.cluster.size());
        }
    }
}

QByteArray pictureBytes(int width, int height, const char *format)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    return encoded(picture, format);
}

TEST(PageBounds, PicturesGivenInThePageAreDropped)
{
    // Also when the tag is written anew from what Qt reads of it, or a character reference
    // could spell the address.
    const Page bounded = bound("<p>a</p><img src=\"DATA:image/svg+xml;base64,PHN2Zy8+\"><img src=' data:image/png,x'>"
                               "<img\x05\" src=\"data:image/png,x><img src=\"&#100;ata:image/png,x\">"
                               "<img src=\"step.png\">");
    EXPECT_EQ(bounded.pictures, QStringList({"step.png"}));
    EXPECT_EQ(bounded.html.count("<img"), 1);
    EXPECT_TRUE(bounded.cut);
}

// A JPEG with a comment segment put first: a decoder skips a segment by its length, so the
// scan markers its bytes may spell are no scans.
QByteArray jpegWithComment(const QByteArray &jpeg, const QByteArray &comment)
{
    const int length = int(comment.size()) + 2;
    return jpeg.left(2) + "\xff\xfe" + char(length >> 8) + char(length & 0xff) + comment + jpeg.mid(2);
}

TEST(PageBounds, PicturesAreDecodedOnlyWithinTheirPixelBounds)
{
    const struct {
        const char *name;
        QByteArray bytes;
        qint64 pagePixels;   // already used by the page
        bool shown;
    } cases[] = {
        {"a small picture", pngBytes(40, 20), 0, true},
        {"at the picture's bound", pngBytes(2048, 2048), 0, true},
        {"one row past it", pngBytes(2048, 2049), 0, false},
        {"5600 x 5600", pngBytes(5600, 5600), 0, false},
        {"past the page's bound", pngBytes(40, 20), kMaxPagePixels - 799, false},
        {"at the page's bound", pngBytes(40, 20), kMaxPagePixels - 800, true},
        {"no picture", QByteArray("<html>"), 0, false},
        {"a JPEG", pictureBytes(40, 20, "JPEG"), 0, true},
        {"a progressive JPEG", progressiveJpeg(0), 0, true},
        {"a JPEG of 32 scans", progressiveJpeg(32), 0, true},
        {"one of 33 scans", progressiveJpeg(33), 0, false},
        {"scan markers in a comment", jpegWithComment(progressiveJpeg(0), QByteArray("\xff\xda").repeated(kMaxJpegScans)),
         0, true},
        // Within the pixel bound; the PNG reader takes sides up to 1,000,000.
        {"a picture of 4 x 1,000,000", pngBytes(4, 1000000), 0, false},
        {"a GIF", QByteArray("GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 43),
         0, true},
        {"an SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"9\" height=\"9\"/></svg>",
         0, false},
        {"an SVG behind a PNG's signature", "\x89PNG\r\n\x1a\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"2\"/>",
         0, false},
    };
    for (const auto &c : cases) {
        qint64 used = c.pagePixels;
        const QImage picture = TestSupport::decodePicture(c.bytes, used);
        EXPECT_EQ(!picture.isNull(), c.shown) << c.name;
        EXPECT_EQ(used, c.pagePixels + (c.shown ? qint64(picture.width()) * picture.height() : 0)) << c.name;
    }
}

} // namespace
