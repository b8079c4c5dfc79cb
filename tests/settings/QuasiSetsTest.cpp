/*
 * Checks QuasiSets, which stores a settings record in a PPD as numbered *QuasiSetN lines of
 * "key=value;" pairs and reads them back. make() packs the pairs into lines of at most 255 bytes,
 * problem() names a setting that cannot be stored, read() merges whatever it finds into a record,
 * readExact() accepts only text shaped as make() writes it, and readerKeyword() finds the words
 * the reader relies on.
 */
#include "SettingsFixture.h"

#include "settings/QuasiSets.h"

namespace {

using StoredSettings = SettingsFixture;

TEST_F(StoredSettings, EmptyRecordGivesOneEmptyLine)
{
    SettingsRecord r;
    EXPECT_EQ(QuasiSets::make(r), "*QuasiSet0: \"\"\r");
    r.set("", "");
    EXPECT_EQ(QuasiSets::make(r), "*QuasiSet0: \"\"\r");
}

TEST_F(StoredSettings, PairsInRecordOrder)
{
    SettingsRecord r;
    // A false flag is written as "False" and the integer as its digits, while '=' inside a value
    // is written as it stands.
    r.set("Ribbon", false);
    r.set("over", qint32(3));
    r.set("k", "a=b");
    EXPECT_EQ(QuasiSets::make(r), "*QuasiSet0: \"Ribbon=False;over=3;k=a=b;\"\r");
}

// A pair joins the current line while chunk + pair + 16 stays within 255 bytes.
TEST_F(StoredSettings, ChunksBreakAtTheLineLimit)
{
    // The byte count covers the whole pair, its '=' and ';' included, hence the 2 subtracted.
    const auto pairOf = [](const QString &key, qsizetype bytes) {
        return std::make_pair(key, QString(bytes - key.size() - 2, u'v'));
    };
    const struct {
        qsizetype second;
        int lines;
    } cases[] = {{39, 1}, {40, 2}};
    for (const auto &c : cases) {
        SettingsRecord r;
        const auto a = pairOf("a", 200);
        const auto b = pairOf("b", c.second);
        r.set(a.first, a.second);
        r.set(b.first, b.second);
        const QString block = QuasiSets::make(r);
        EXPECT_EQ(block.count(u'\r'), c.lines) << c.second;
        for (const QString &line : block.split(u'\r', Qt::SkipEmptyParts))
            EXPECT_LE(line.toUtf8().size(), 255);
    }
}

TEST_F(StoredSettings, BytesNotCharactersDecideTheBreak)
{
    SettingsRecord r;
    r.set("a", QString(197, u'v'));       // 200 bytes as a pair
    r.set("Location", QString(15, u'ü')); // 25 characters, 40 bytes
    // The Location pair is 8 + 2 + 30 = 40 bytes, so 200 + 40 + 16 = 256 forces a break, though
    // counting its 25 characters would give 241 and fit.
    EXPECT_EQ(QuasiSets::make(r).count(u'\r'), 2);
}

TEST_F(StoredSettings, AnOverlongFirstPairStandsAloneAfterAnEmptyLine)
{
    SettingsRecord r;
    r.set("big", QString(300, u'x'));
    r.set("small", "1");
    const QStringList lines = QuasiSets::make(r).split(u'\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), "*QuasiSet0: \"\"");
    EXPECT_TRUE(lines.at(1).startsWith("*QuasiSet1: \"big=xxx"));
    EXPECT_EQ(lines.at(2), "*QuasiSet2: \"small=1;\"");
    EXPECT_FALSE(QuasiSets::problem(r).isEmpty());
}

TEST_F(StoredSettings, LineNumbersHaveNoLeadingZeros)
{
    SettingsRecord r;
    for (int i = 0; i < 12; ++i)
        r.set(QString("k%1").arg(i), QString(230, u'x'));
    const QString block = QuasiSets::make(r);
    EXPECT_TRUE(block.contains("\r*QuasiSet9: \""));
    EXPECT_TRUE(block.contains("\r*QuasiSet10: \""));
    EXPECT_TRUE(block.contains("\r*QuasiSet11: \""));
}

TEST_F(StoredSettings, ProblemsNameTheSetting)
{
    // 230 x's make a Location pair of 240 bytes, and 240 + 16 = 256 is too long; 120 'ü' are 240
    // bytes, too long as well, while 100 'ü' are 200 and fit. A key holding ';' or '=' cannot be
    // stored either.
    const struct {
        const char *key;
        QString value;
        const char *expect; // empty: storable
    } cases[] = {
        {"Location", "Shop; back room", "\"Location\" holds a semicolon"},
        {"Location", "Desk \"A\"", "\"Location\" holds a double quote"},
        {"Address", "host\r", "\"Address\" holds a line break"},
        {"Address", "host\n", "\"Address\" holds a line break"},
        {"Location", QString(230, u'x'), "\"Location\" is too long"},
        {"Location", QString(120, u'ü'), "\"Location\" is too long"}, // 120 characters, 240 bytes
        {"Location", "a=b", ""},
        {"Location", QString(100, u'ü'), ""},
        {"bad;key", "1", "setting name \"bad;key\""},
        {"bad=key", "1", "setting name \"bad=key\""},
    };
    for (const auto &c : cases) {
        SettingsRecord r;
        r.set(c.key, c.value);
        const QString problem = QuasiSets::problem(r);
        if (*c.expect)
            EXPECT_TRUE(problem.contains(c.expect)) << c.key << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    // The default record must always be storable.
    EXPECT_TRUE(QuasiSets::problem(UtilityMod::printerVars).isEmpty());
}

// Keywords are found ignoring letter case as Qt folds it, in text of any length.
TEST_F(StoredSettings, ReaderKeywordsAreFoundInAnyLetterCase)
{
    // A space inside the phrase or a missing '*' prevents a match, while a keyword at the end of
    // 300 characters is still found.
    const struct {
        QString text;
        const char *keyword; // empty: none
    } cases[] = {
        {"Shelf defaultPAGEsize", "DefaultPageSize"},
        {"x*QUASISET", "*QuasiSet"},
        {"Default Page Size", ""},
        {"QuasiSet without star", ""},
        {QString(300, u'x') + "*quasiset", "*QuasiSet"},
        {QString(300, u'x'), ""},
        {QString::fromUtf8("Étiquette DefaultPageSize"), "DefaultPageSize"},
        {QString::fromUtf8("DefaultPage\u017Fize"), "DefaultPageSize"}, // long s folds to s
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuasiSets::readerKeyword(c.text), QLatin1String(c.keyword)) << c.text.toStdString();
}

TEST_F(StoredSettings, ReaderTakesChunksBetweenQuotesAndMerges)
{
    SettingsRecord r;
    r.set("kept", "old");
    r.set("Name", "old");
    // Text may come before the first line and lines may end in "\r\n". Later pairs overwrite
    // earlier ones, so Name ends as Lab2; keys absent from the text keep their values; values stay
    // text that flag() and integer() interpret.
    QuasiSets::read("x\n*QuasiSet0: \"Name=Lab1;k=a=b;over=2;\"\r\n*QuasiSet1: \"Ribbon=True;Name=Lab2;\"\r", r);
    EXPECT_EQ(r.text("kept"), "old");
    EXPECT_EQ(r.text("Name"), "Lab2");
    EXPECT_EQ(r.text("k"), "a=b");
    EXPECT_TRUE(std::holds_alternative<QString>(r.value("Ribbon")));
    EXPECT_TRUE(r.flag("Ribbon"));
    EXPECT_EQ(r.integer("over"), 2);
    EXPECT_TRUE(r.hasKey("")); // the piece after the last ";"
}

TEST_F(StoredSettings, ReaderCutsValuesAtSemicolonAndQuote)
{
    SettingsRecord r;
    // A value ends at the first ';', so "b" becomes a key of its own; the quote after "x" ends the
    // chunk, so "lost" is never read.
    QuasiSets::read("*QuasiSet0: \"k=a;b;\"\r*QuasiSet1: \"q=x\"y;lost=1;\"\r", r);
    EXPECT_EQ(r.text("k"), "a");
    EXPECT_TRUE(r.hasKey("b"));
    EXPECT_EQ(r.text("q"), "x");
    EXPECT_FALSE(r.hasKey("lost"));
}

TEST_F(StoredSettings, TextWithoutSettingsChangesNothing)
{
    const SettingsRecord before = UtilityMod::printerVars;
    QuasiSets::read("*PPD-Adobe: \"4.3\"\r*DefaultPageSize: w144h72\r", UtilityMod::printerVars);
    // The record is compared whole, order and values included.
    EXPECT_TRUE(UtilityMod::printerVars == before);
}

TEST_F(StoredSettings, WholeDefaultRecordReadsBackAsText)
{
    const QString block = UtilityMod::MakeQuasiSets();
    SettingsRecord back;
    QuasiSets::read(block, back);
    // The empty key comes from the piece after the final ';' and is not part of the record.
    back.remove("");
    const SettingsRecord &r = UtilityMod::printerVars;
    ASSERT_EQ(back.count(), r.count());
    for (qsizetype i = 0; i < r.count(); ++i)
        EXPECT_EQ(back.text(r.key(i)), r.text(r.key(i))) << r.key(i).toStdString();
}

// What make() writes reads back exactly; anything else is refused, saying what.
TEST_F(StoredSettings, ExactReadingTakesOnlyWhatMakeWrites)
{
    QStringList written = UtilityMod::MakeQuasiSets().split(u'\r');
    // Splitting on '\r' leaves an empty piece after the final line end.
    written.removeLast();
    ASSERT_GT(written.size(), 1) << "the defaults span lines";
    SettingsRecord back;
    // 1000 is the cap on pairs, set above the default record's count.
    EXPECT_EQ(QuasiSets::readExact(written, back, 1000), std::nullopt);
    EXPECT_EQ(back.count(), UtilityMod::printerVars.count());
    for (qsizetype i = 0; i < back.count(); ++i)
        EXPECT_EQ(back.text(back.key(i)), UtilityMod::printerVars.text(back.key(i)));

    using R = QuasiSets::Refusal;
    // Numbering that does not start at 0 or that repeats, a missing final ';', a pair without '=',
    // an empty key and anything after the closing quote are all NotSettings. More pairs than the
    // cap is TooMany, and a key seen on two lines is Twice, naming that key.
    const struct {
        QStringList lines;
        int maxPairs;
        R::Kind kind;
        QString key;
    } cases[] = {
        {{"*QuasiSet1: \"a=1;\""}, 10, R::NotSettings, ""},
        {{"*QuasiSet0: \"a=1;\"", "*QuasiSet0: \"b=1;\""}, 10, R::NotSettings, ""},
        {{"*QuasiSet0: \"a=1\""}, 10, R::NotSettings, ""},
        {{"*QuasiSet0: \"a;\""}, 10, R::NotSettings, ""},
        {{"*QuasiSet0: \"=1;\""}, 10, R::NotSettings, ""},
        {{"*QuasiSet0: \"a=1;\" "}, 10, R::NotSettings, ""},
        {{"*QuasiSet0: \"a=1;b=2;\""}, 1, R::TooMany, ""},
        {{"*QuasiSet0: \"a=1;\"", "*QuasiSet1: \"b=2;a=3;\""}, 10, R::Twice, "a"},
    };
    for (const auto &c : cases) {
        SettingsRecord r;
        const std::optional<R> refusal = QuasiSets::readExact(c.lines, r, c.maxPairs);
        ASSERT_TRUE(refusal.has_value()) << c.lines.join(" | ").toStdString();
        EXPECT_EQ(refusal->kind, c.kind) << c.lines.join(" | ").toStdString();
        EXPECT_EQ(refusal->key, c.key) << c.lines.join(" | ").toStdString();
    }
}

} // namespace
