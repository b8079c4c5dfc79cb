// The settings file on its own: what an export writes comes back whole, and what an import
// refuses leaves the state as it was.
#include "../settings/SettingsFixture.h"

#include "maintenance/SettingsExport.h"
#include "settings/QuasiSets.h"

#include <QRandomGenerator>

namespace {

using SettingsExport::importProblem;
using SettingsExport::importSettings;

struct Size {
    QString name;
    double width, height;
    bool operator==(const Size &) const = default;
};

std::ostream &operator<<(std::ostream &out, const QList<Size> &sizes)
{
    for (const auto &s : sizes)
        out << s.name.toStdString() << " " << s.width << " x " << s.height << "; ";
    return out;
}

class SettingsFile : public SettingsFixture
{
protected:

    static QList<Size> sizesNow()
    {
        QList<Size> out;
        for (const LabelSizeRef &s : std::as_const(UtilityMod::sizes))
            out << Size{s->Name, s->WidthInches(), s->HeightInches()};
        return out;
    }

    // An export of the default record with these texts over it and these sizes.
    static QByteArray exportOf(std::initializer_list<std::pair<const char *, const char *>> pairs,
                               const QList<Size> &sizes = {})
    {
        UtilityMod::SetPrintSetDefaults();
        setTexts(pairs);
        UtilityMod::sizes.clear();
        for (const Size &s : sizes)
            addSize(s.name, s.width, s.height);
        return SettingsExport::exportText().toUtf8();
    }
};

// Names holding the separator, numbers too small for a plain "g" text, the largest size:
// what was exported is what comes back.
TEST_F(SettingsFile, ExportThenImportGivesBackTheSizes)
{
    const QList<Size> cases[] = {
        {{"x!-!9!-!9", 4, 6}},
        {{"Label!-", 4, 6}, {"!-!", 1, 1}, {"a!", 2, 1}, {" -!x ", 3, 2}},
        {{"Tiny", 0.000005, 0.00002}},
        {{"Largest", 39.370079, 39.370079}, {"Shipping 4 x 6.25", 4, 6.25}},
    };
    for (const QList<Size> &sizes : cases) {
        const QByteArray text = exportOf({{"Name", "Round"}}, sizes);
        UtilityMod::sizes.clear();
        ASSERT_EQ(importSettings("Round.PPrf", text), 0) << text.toStdString() << messages->texts().join("|").toStdString();
        EXPECT_EQ(sizesNow(), sizes) << text.toStdString();
        EXPECT_EQ(SettingsExport::exportText().toUtf8(), text);
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
}

// The size editor's rule: a name it can carry, each side above 0 and up to 1000 mm.
TEST_F(SettingsFile, SizesTheEditorRefusesAreRefused)
{
    const struct {
        const char *line;
        const char *why;
    } cases[] = {
        {"Zero!-!0!-!0", "the label size \"Zero\" is not above 0 and at most 1000 mm wide and high"},
        {"Below!-!0.0000004!-!1", "the label size \"Below\" is not above 0"},
        {"Over!-!39.37008!-!1", "the label size \"Over\" is not above 0"},
        {"Negative!-!-2!-!1", "the label size \"Negative\" has a side that is not a number"},
        {"Exponent!-!5e-06!-!1", "the label size \"Exponent\" has a side that is not a number"},
        {"Quote\"d!-!2!-!1", "the name of the label size \"Quote\"d\" holds a double quote"},
        {"Colon: 2!-!2!-!1", "holds a colon"},
        {"  !-!2!-!1", "a label size has no name"},
        {"No separators", "it is not a printer settings file"},
    };
    for (const auto &c : cases) {
        const QByteArray text = QuasiSets::make(UtilityMod::PrintSetDefaults()).toUtf8() + "\r\r" + c.line + "\r";
        const auto problem = importProblem("Sizes.PPrf", text);
        ASSERT_TRUE(problem) << c.line;
        EXPECT_TRUE(problem->startsWith("The settings file \"Sizes.PPrf\" cannot be imported: ")) << problem->toStdString();
        EXPECT_TRUE(problem->contains(c.why)) << problem->toStdString();
    }
}

// A file of at most 256 KB holding at most 1000 settings (the defaults it is loaded over
// counted) is read; one byte or one setting more is refused unread.
TEST_F(SettingsFile, BoundsOfTheFile)
{
    QByteArray atBound = exportOf({{"Name", "Bound"}}, {{"Label", 2, 1}});
    atBound += QByteArray(SettingsExport::kMaxFileBytes - atBound.size(), '\r');
    ASSERT_EQ(atBound.size(), SettingsExport::kMaxFileBytes);
    EXPECT_EQ(importProblem("Bound.PPrf", atBound).value_or(""), "");
    EXPECT_EQ(importProblem("Bound.PPrf", atBound + "\r").value_or(""),
              "The settings file \"Bound.PPrf\" cannot be imported: it is larger than 256 KB.");

    UtilityMod::SetPrintSetDefaults();
    for (int n = 0; UtilityMod::printerVars.count() < SettingsExport::kMaxSettings; ++n)
        UtilityMod::printerVars.set(QStringLiteral("extra%1").arg(n), QStringLiteral("%1").arg(n));
    const QByteArray most = UtilityMod::MakeQuasiSets().toUtf8() + "\r\r";
    EXPECT_EQ(importSettings("Many.PPrf", most), 0) << messages->texts().join("|").toStdString();
    SettingsRecord loaded = UtilityMod::printerVars;
    loaded.remove(QString()); // the reader's entry of the empty key, which no file holds
    EXPECT_EQ(loaded.count(), SettingsExport::kMaxSettings);
    UtilityMod::printerVars.set("oneMore", "1");
    EXPECT_EQ(importProblem("Many.PPrf", UtilityMod::MakeQuasiSets().toUtf8() + "\r\r").value_or(""),
              "The settings file \"Many.PPrf\" cannot be imported: it holds more than 1000 settings.");
}

// Hostile files: each refused with a message naming the file and what it refused; the
// record, the sizes and the default size stay as they were.
TEST_F(SettingsFile, HostileFilesAreRefusedAndLeaveTheStateAsItWas)
{
    const QByteArray good = exportOf({{"Name", "Good"}, {"Location", "Desk"}}, {{"Label", 2, 1}});
    QByteArray random(3000, '\0');
    QRandomGenerator generator(33);
    for (char &byte : random)
        byte = char(generator.bounded(256));
    QByteArray tenMB;
    for (int n = 0; tenMB.size() < 10 * 1024 * 1024; ++n)
        tenMB += "*QuasiSet" + QByteArray::number(n) + ": \"k" + QByteArray::number(n) + "=1;\"\r";

    const struct {
        const char *file;
        QByteArray bytes;
        const char *refused;
    } cases[] = {
        {"x.PPrf", random, "it is not a printer settings file"},
        {"empty.PPrf", "", "it holds no settings"},
        {"blank.PPrf", " \r\r\n ", "it holds no settings"},
        {"cut.PPrf", good.left(40), "it is not a printer settings file"},
        {"cutsize.PPrf", good.left(good.size() - 2), "the label size \"Label\" has a side that is not a number"},
        {"heat.PPrf", exportOf({{"defHeat", "999999999999"}}), "the value of \"defHeat\""},
        {"maxheat.PPrf", exportOf({{"maxHeat", "999999999"}}), "the value of \"maxHeat\""},
        {"baroff.PPrf", exportOf({{"maxBarOff", "999999999"}}), "the value of \"maxBarOff\""},
        {"gap.PPrf", exportOf({{"minGap", "-999999999"}}), "the value of \"minGap\""},
        {"range.PPrf", exportOf({{"maxSpeed", "1001"}}), "the value of \"maxSpeed\""},
        {"quote.PPrf", exportOf({{"Name", "a\"b"}}), "it is not a printer settings file"},
        {"break.PPrf", exportOf({{"Name", "a\rb"}}), "it is not a printer settings file"},
        {"feed.PPrf", exportOf({{"Location", "a\nb"}}), "it is not a printer settings file"},
        {"twice.PPrf", "*QuasiSet0: \"Name=A;Location=B;name=C;\"\r\r\r", "the setting \"name\" is given twice"},
        {"nokey.PPrf", "*QuasiSet0: \"Name=A;=B;\"\r\r\r", "it is not a printer settings file"},
        {"gapped.PPrf", "*QuasiSet0: \"Name=A;\"\r*QuasiSet2: \"Model=B;\"\r\r\r", "it is not a printer settings file"},
        {"keyword.PPrf", exportOf({{"Location", "x DefaultPageSize"}}), "\"Location\" holds \"DefaultPageSize\""},
        {"after.PPrf", good + "\r\rLater!-!2!-!1\r", "it is not a printer settings file"},
        {"big.PPrf", tenMB, "it is larger than 256 KB"},
        {"latin1.PPrf", "*QuasiSet0: \"Name=Caf\xe9;\"\r\r\r", "it is not a printer settings file"},
    };
    for (const auto &c : cases) {
        exportOf({{"Name", "Before"}, {"Location", "Shelf"}}, {{"Kept", 3, 2}});
        UtilityMod::defaultSizeIndex = 0;
        const SettingsRecord before = UtilityMod::printerVars;
        messages.emplace();
        EXPECT_EQ(importSettings(c.file, c.bytes), 1) << c.file;
        ASSERT_EQ(messages->texts().size(), 1) << c.file;
        const QString message = messages->texts().first();
        EXPECT_TRUE(message.startsWith(QStringLiteral("The settings file \"%1\" cannot be imported").arg(c.file)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.refused))) << message.toStdString();
        EXPECT_TRUE(UtilityMod::printerVars == before) << c.file;
        EXPECT_EQ(sizesNow(), QList<Size>({{"Kept", 3, 2}})) << c.file;
        EXPECT_EQ(UtilityMod::defaultSizeIndex, 0) << c.file;
    }
}

// The debug numbers an import brings must be whole numbers in range, the pause as well;
// the message names the file as it is, "%" and all.
TEST_F(SettingsFile, DebugNumbersAreWholeNumbers)
{
    for (const char *key : {"slowdown", "bufsize", "slowPage"}) {
        for (const char *value : {"-5", "1e9", "5&x", "100000000"}) {
            const auto problem = importProblem("Debug %1 %2.PPrf", exportOf({{key, value}}));
            ASSERT_TRUE(problem) << key << "=" << value;
            EXPECT_EQ(*problem, QStringLiteral("The setting \"") + key
                                    + "\" of the settings file \"Debug %1 %2.PPrf\" must be a whole number from 0 "
                                      "to 99999999.")
                << problem->toStdString();
        }
        EXPECT_FALSE(importProblem("Debug.PPrf", exportOf({{key, "99999999"}}))) << key;
    }
}

// An import starts from the defaults: nothing of the record loaded before reaches it,
// nor the default size chosen for another printer.
TEST_F(SettingsFile, AnImportCarriesNothingOfAnEarlierRecord)
{
    const QByteArray file = "*QuasiSet0: \"Name=Fresh;Model=OS-2140;\"\r\r\rA!-!2!-!1\rB!-!3!-!2\r";
    exportOf({{"Name", "Earlier"}, {"Location", "Earlier desk"}, {"defHeat", "3"}, {"extrac", "True"},
              {"headwidth", "6"}});
    UtilityMod::defaultSizeIndex = 1;
    ASSERT_EQ(importSettings("Fresh.PPrf", file), 0);
    SettingsRecord expected = UtilityMod::PrintSetDefaults();
    expected.set("Name", "Fresh");
    expected.set("Model", "OS-2140");
    expected.set(QString(), QString()); // the reader's entry of the empty key
    EXPECT_TRUE(UtilityMod::printerVars == expected) << QuasiSets::make(UtilityMod::printerVars).toStdString();
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);
}

} // namespace
