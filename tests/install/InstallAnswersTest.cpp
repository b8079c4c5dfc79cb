// The decisions behind the answers of the install pages.
#include "install/InstallAnswers.h"

#include "settings/PrinterModel.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

using namespace InstallAnswers;

// USB with no earlier try gets the support message and tries goes to 1; a second try (tries 1)
// gets support again and resets tries to 0. Network connections, an empty one included, get the
// network message on the first try, and only Bonjour from the test label goes back to the
// connection page. "usb" in lower case counts as USB.
TEST(InstallAnswers, NoAnswers)
{
    const QString support = supportMessage();
    const QString network = kNetworkMessage;
    const struct {
        qint32 tries;
        const char *connection;
        bool fromTest;
        QString message;
        qint32 triesAfter;
        bool toConnectionPage;
    } cases[] = {
        {0, "USB", false, support, 1, false},
        {0, "usb", true, support, 1, false},
        {1, "USB", false, support, 0, false},
        {0, "TCP-IP LPR/LPD", false, network, 1, false},
        {0, "Bonjour", true, network, 1, true},
        {1, "TCP-IP IPP", true, support, 0, false},
        {0, "", false, network, 1, false},
    };
    for (const auto &c : cases) {
        const NoAnswer a = noAnswer(c.tries, c.connection, c.fromTest);
        EXPECT_EQ(a.message, c.message) << c.tries << " " << c.connection << " " << c.fromTest;
        EXPECT_EQ(a.tries, c.triesAfter) << c.tries << " " << c.connection;
        EXPECT_EQ(a.toConnectionPage, c.toConnectionPage) << c.tries << " " << c.connection << " " << c.fromTest;
    }
    // The support message is fixed text around the address to write to.
    EXPECT_TRUE(support.startsWith("There appears to be a problem communicating with the printer, please email us at "));
    EXPECT_TRUE(support.endsWith(" for assistance"));
}

// Only the first language counts, in any case: "epl" first gives "Z", "zpl" first gives "E", and
// anything else first, or an empty list, gives no language, as {"dpl", "zpl"} shows.
TEST(InstallAnswers, OtherLanguage)
{
    const struct {
        QStringList languages;
        std::optional<QString> language;
    } cases[] = {
        {{"epl", "zpl"}, "Z"}, {{"EPL"}, "Z"}, {{"zpl", "epl"}, "E"}, {{"Zpl"}, "E"},
        {{"dpl", "zpl"}, std::nullopt}, {{}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(otherLanguage(c.languages), c.language) << c.languages.join("/").toStdString();
}

// A model is plain when it has neither Notes nor TryLanguages; no model at all also counts as
// plain.
TEST(InstallAnswers, PlainModels)
{
    PrinterModel plain("GK420d");
    PrinterModel withNotes("LP2844");
    withNotes.Notes = "Set the DIP switches first.";
    PrinterModel withLanguages("TLP2844");
    withLanguages.TryLanguages = {"epl", "zpl"};
    EXPECT_TRUE(isPlainModel(&plain));
    EXPECT_FALSE(isPlainModel(&withNotes));
    EXPECT_FALSE(isPlainModel(&withLanguages));
    EXPECT_TRUE(isPlainModel(nullptr));

    // A test from the Maintenance tab asks for every model: no language probe follows it.
    for (const PrinterModel *model : {&plain, &withNotes, &withLanguages, static_cast<PrinterModel *>(nullptr)}) {
        EXPECT_TRUE(InstallAnswers::asksWhetherPrinted(model, true));
        // From elsewhere the question is asked only for plain models.
        EXPECT_EQ(InstallAnswers::asksWhetherPrinted(model, false), isPlainModel(model));
    }
}

} // namespace
