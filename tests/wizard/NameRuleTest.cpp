/*
 * Tests the rules that judge and tidy the text typed as a printer's name or location.
 * NameRule::check gives a verdict for a name, and tooLongMessage words the refusal of a queue name
 * that is too long. NameRule::apply and LocationRule::apply work on a line edit: they may rewrite
 * its text, show a message through the fixture's recorder, and return whether the page may go on.
 * LocationRule::tidy strips control characters and cuts the text to maxBytes, and the result is
 * checked against QuasiSets::problem on the shared printer record.
 */
#include "WizardFixture.h"

#include "settings/EntryRules.h"
#include "settings/QuasiSets.h"
#include "widgets/RuleFields.h"

#include <QLineEdit>

namespace {

class NameRuleTest : public WizardFixture
{
protected:
    // Line edit that each apply test fills and then reads back, because apply cleans its text in
    // place.
    QLineEdit field;
};

TEST_F(NameRuleTest, Verdicts)
{
    using V = NameRule::Verdict;
    // Tabs and blanks alone count as Blank, while a tab between letters is an invalid character.
    // The reserved word matches in any case, but not with spaces inside it. Storage limit: n, 231
    // hyphens and n make 233 characters, and 5 for "Name=" plus 233 plus 1 for ";" is 239 bytes,
    // so the name passes. With 232 hyphens it is 240 bytes. Queue limit: 60 n, " - " and 67 n
    // leave 127 once blanks and hyphens go, but " @ " keeps its "@" and gives 129.
    const std::pair<QString, V> cases[] = {
        {"Label Printer 2", V::Accepted},
        {"Front Desk @ 2-B", V::Accepted},
        {"  My Printer  ", V::Accepted},
        {"", V::Blank},
        {"   ", V::Blank},
        {"\t \t", V::Blank},
        {"Printer_1", V::InvalidCharacters},
        {"Printer.1", V::InvalidCharacters},
        {"B\u00fcro 1", V::InvalidCharacters},
        {"a\tb", V::InvalidCharacters},
        {"###", V::InvalidCharacters},
        {"DefaultPageSize", V::ReservedWord},
        {"My defaultPAGEsize 2", V::ReservedWord},
        {"Default Page Size", V::Accepted},
        // "Name=", the name and ";" within a stored settings line's 239 bytes (hyphens keep
        // the queue name short).
        {u'n' + QString(231, u'-') + u'n', V::Accepted},
        {u'n' + QString(232, u'-') + u'n', V::TooLong},
        {u'n' + QString(298, u'-') + u'n', V::TooLong},
        // The queue name, the name without blanks and hyphens, within CUPS's 127 bytes.
        {QString(127, u'n'), V::Accepted},
        {QString(128, u'n'), V::TooLong},
        {QString(135, u'n'), V::TooLong},
        {u' ' + QString(60, u'n') + " - " + QString(67, u'n') + u' ', V::Accepted},
        {QString(64, u'n') + " @ " + QString(64, u'n'), V::TooLong},
    };
    // The name is streamed on failure so the failing case can be identified.
    for (const auto &[name, verdict] : cases)
        EXPECT_EQ(NameRule::check(name), verdict) << name.toStdString();
}

// Bytes, not characters, are what CUPS counts in a queue name.
TEST_F(NameRuleTest, QueueNameIsMeasuredInBytes)
{
    // Every refused case measures exactly 128 bytes: 128 letters, 64 two-byte characters, or 42
    // three-byte characters (126) plus "nn" once the blank is dropped. The last case is 31
    // four-byte characters (124) plus three letters, which is 127.
    const QString tooLong = "The printer name is too long: without its blanks and hyphens it may have at most 127 "
                            "characters, and it has 128. Please choose a shorter name.";
    const struct {
        QString name;
        QString message;
    } cases[] = {
        {QString(127, u'n'), ""},
        {QString(128, u'n'), tooLong},
        {QString(63, QChar(0x00e9)) + u'n', ""},      // 127 bytes
        {QString(64, QChar(0x00e9)), tooLong},       // 64 characters, 128 bytes
        {QString(42, QChar(0x20ac)) + "n n", tooLong}, // 126 bytes and "nn"
        {QString::fromUtf8("\xf0\x9f\x96\xa8").repeated(31) + "nnn", ""}, // 4 bytes each, 127 bytes
    };
    // An empty message means the name is accepted.
    for (const auto &c : cases)
        EXPECT_EQ(NameRule::tooLongMessage(c.name), c.message) << c.name.toStdString();
}

TEST_F(NameRuleTest, ForbiddenCharactersShowTheDialogAndLeaveTheCleanedName)
{
    // Next shows the Invalid characters dialog, returns false and leaves the field holding the
    // name without its forbidden characters.
    field.setText("Printer_1");
    EXPECT_FALSE(NameRule::apply(&field));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown().at(0).text, "Invalid characters");
    EXPECT_EQ(messages->shown().at(0).explanation,
              "You may only use characters A-Z, 0-9, @, - and spaces in the printer name");
    EXPECT_EQ(field.text(), "Printer1");

    // emplace gives a new, empty record, so the second call can be checked to show nothing; the
    // cleaned text then passes.
    messages.emplace();
    EXPECT_TRUE(NameRule::apply(&field)) << "the cleaned name passes on the next Next";
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(NameRuleTest, BlankNameShowsItsMessageAndKeepsTheField)
{
    // A blank name is refused without touching the field, so the blanks stay.
    field.setText("   ");
    EXPECT_FALSE(NameRule::apply(&field));
    EXPECT_EQ(messages->texts(), QStringList({"You must enter a name for the printer"}));
    EXPECT_EQ(field.text(), "   ");
}

TEST_F(NameRuleTest, NameOfForbiddenCharactersOnlyBecomesBlank)
{
    // Removing every character of "###" empties the field. The first call reports invalid
    // characters and the second, now seeing a blank name, reports the missing name, so the two
    // messages build up in that order.
    field.setText("###");
    EXPECT_FALSE(NameRule::apply(&field));
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(NameRule::apply(&field));
    EXPECT_EQ(messages->texts(), QStringList({"Invalid characters", "You must enter a name for the printer"}));
}

TEST_F(NameRuleTest, LocationIsTidiedAndCappedToOneStoredLine)
{
    // tidy drops carriage return, line feed, tab, the bell character and U+0085 but keeps
    // apostrophes; an empty string stays empty.
    EXPECT_EQ(LocationRule::tidy("Velko's Room"), "Velko's Room");
    EXPECT_EQ(LocationRule::tidy("Shelf\r\n2\t\u0007\u0085b"), "Shelf2b");
    EXPECT_EQ(LocationRule::tidy(""), "");

    const QString longAscii(400, u'x');
    EXPECT_EQ(LocationRule::tidy(longAscii).toUtf8().size(), LocationRule::maxBytes());
    // Cut at a character's end, never inside one.
    const QString wide = QString(400, QChar(0x00e9));   // two bytes each
    // Two-byte characters cannot fill an odd maxBytes exactly, so the cut may stop one byte short.
    // Decoding back to cut.size()/2 copies shows that no character was split.
    const QByteArray cut = LocationRule::tidy(wide).toUtf8();
    EXPECT_LE(cut.size(), LocationRule::maxBytes());
    EXPECT_GE(cut.size(), LocationRule::maxBytes() - 1);
    EXPECT_EQ(QString::fromUtf8(cut), QString(cut.size() / 2, QChar(0x00e9)));

    // The longest location still fits the stored settings.
    UtilityMod::printerVars.set("Location", LocationRule::tidy(longAscii));
    // An empty problem means the record can be stored. A location of maxBytes passes and one of
    // maxBytes + 1 does not, so maxBytes is the exact limit.
    EXPECT_EQ(QuasiSets::problem(UtilityMod::printerVars), "");
    UtilityMod::printerVars.set("Location", longAscii.left(LocationRule::maxBytes() + 1));
    EXPECT_NE(QuasiSets::problem(UtilityMod::printerVars), "") << "one byte more would not";
}

TEST_F(NameRuleTest, LocationRefusesSemicolonsAndQuotesLikeTheNameRule)
{
    // Quotes and the semicolon bring the Invalid characters dialog, and the trailing newline goes
    // as well. The cleaned "Room A shelf 2" then passes a second apply.
    field.setText("Room \"A\"; shelf 2\n");
    EXPECT_FALSE(LocationRule::apply(&field));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown().at(0).text, "Invalid characters");
    EXPECT_EQ(field.text(), "Room A shelf 2");
    EXPECT_TRUE(LocationRule::apply(&field));

    // Control characters alone are stripped with no dialog, and apply returns true at once. An
    // empty location is accepted, and the count stays at the one earlier dialog.
    field.setText("Back\toffice");
    EXPECT_TRUE(LocationRule::apply(&field)) << "control characters go without a question";
    EXPECT_EQ(field.text(), "Backoffice");
    field.setText("");
    EXPECT_TRUE(LocationRule::apply(&field));
    EXPECT_EQ(messages->shown().size(), 1u);
}

} // namespace
