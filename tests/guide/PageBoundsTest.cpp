#include "guide/PageBounds.h"

#include "PngBytes.h"

#include <QImage>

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

TEST(PageBounds, AWellFormedPageIsLaidOutAsItStands)
{
    const QString page = "<h1>UPS set-up</h1><p>Choose <b>4 x 6</b> &amp; print.</p><ul><li>one</li><li>two</li></ul>"
                         "<table><tr><td>a</td><td><img src=\"step.png\"></td></tr></table>";
    const Page bounded = bound(page);
    EXPECT_EQ(bounded.html, page);
    EXPECT_FALSE(bounded.cut);
    EXPECT_EQ(bounded.pictures, QStringList({"step.png"}));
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

TEST(PageBounds, ImpliedClosesDoNotDeepenThePage)
{
    // Unclosed paragraphs, items and cells, as hand-written pages have them.
    const QString page = repeated("<p>para", 200) + "<ul>" + repeated("<li>item", 200) + "</ul><table>"
                         + repeated("<tr><td>a<td>b", 200) + "</table>";
    const Page bounded = bound(page);
    EXPECT_FALSE(bounded.cut);
    EXPECT_EQ(bounded.html.count("<p>"), 200);
    EXPECT_EQ(bounded.html.count("<li>"), 200);
    EXPECT_EQ(bounded.html.count("<td>"), 400);
}

TEST(PageBounds, ABreakIsNeverPutInsideACharacterReference)
{
    const QString word = QString(kMaxWord - 2, u'a') + "&amp;" + QString(kMaxWord, u'b');
    const Page bounded = bound(word);
    EXPECT_TRUE(bounded.html.contains("&amp;"));
    EXPECT_LE(longestWord(QString(bounded.html).replace("&amp;", "&")), kMaxWord + 4);
    EXPECT_FALSE(bounded.cut);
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
    };
    for (const auto &c : cases) {
        qint64 used = c.pagePixels;
        const QImage picture = decodePicture(c.bytes, used);
        EXPECT_EQ(!picture.isNull(), c.shown) << c.name;
        EXPECT_EQ(used, c.pagePixels + (c.shown ? qint64(picture.width()) * picture.height() : 0)) << c.name;
    }
}

} // namespace
