/*
 * Checks how UtilityMod::GetPrinterModels fills UtilityMod::printerModels from an SQLite
 * catalogue: the rows whose make matches App::instance()->driverType, then generic models copied
 * from reference rows. The Catalogue fixture writes SQL into a new numbered database file in a
 * temporary directory and installs it with UtilityMod::setDb, so each call replaces the catalogue.
 * Failed loads must leave an empty list and exactly one "Could Not Open Database" message naming
 * the file and the cause. Further tests cover the generic-name table, that the load processes no
 * events, and the columns and extraction presets of the shipped catalogue.
 */
#include "SettingsFixture.h"

#include "platform/Paths.h"

#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// A small catalogue: three Argox reference models among others, one model of another
// make, and notes of every kind.
const char kFixture[] = R"SQL(
CREATE TABLE printers (make TEXT COLLATE NOCASE, model TEXT, notes TEXT, selectnotes TEXT, trylang TEXT,
  defResolution TEXT, headwidth INTEGER, extra TEXT);
INSERT INTO printers VALUES
 ('Argox', 'OS-2130D', '', '', '', '203', 4, 'x'),
 ('Argox', 'A-3140Z', 'Check the ribbon.', 'Pick this one.', 'zpl', '300', 4, NULL),
 ('Argox', 'a-3140', '', 'Selected', 'epl/zpl', '300', 4, ''),
 ('Argox', 'CP-2140', 'Notes', '', '', '203', 4, ''),
 ('Zebra', 'LP2844', '', '', '', '203', 4, '');
CREATE TABLE extractions (forSite TEXT, special INTEGER, name TEXT, rotation INTEGER, scale INTEGER,
  labelWidth INTEGER, labelHeight INTEGER, top INTEGER, "left" INTEGER, image TEXT, description TEXT);
)SQL";

class Catalogue : public SettingsFixture
{
protected:
    // Builds a database file from SQL text and makes it the catalogue.
    void useCatalogue(const char *sql)
    {
        // The pre-increment gives every call a new file name, so a test can build several
        // catalogues in one directory; count is shared with the text files made in
        // UnusableCatalogueShowsCouldNotOpen.
        const QString path = dir.filePath(QString("catalogue%1.db").arg(++count));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // The error text is copied before sqlite3_free releases it, and the handle is closed
        // before the assertion, because a failing ASSERT returns from useCatalogue at once and
        // would skip both.
        const std::string why = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << why;
        // The SqliteDatabase is handed over through a unique_ptr, so UtilityMod owns it from here
        // on.
        UtilityMod::setDb(std::make_unique<SqliteDatabase>(path));
    }

    QStringList names() const
    {
        QStringList out;
        // Model names in list order, which the tests compare against expected lists.
        for (const PrinterModelRef &m : UtilityMod::printerModels)
            out << m->Model;
        return out;
    }

    QTemporaryDir dir;
    int count = 0;
};

TEST_F(Catalogue, RowsOfTheMakeThenGenericModels)
{
    useCatalogue(kFixture);
    UtilityMod::GetPrinterModels();
    // The Zebra row is left out; "a-3140" sorts after "OS-2130D", as a byte-wise comparison puts
    // lower case after upper case. Each generic name follows from a reference row in the
    // genericModelNames table, here in the same order as those rows.
    EXPECT_EQ(names(), QStringList({"A-3140Z", "CP-2140", "OS-2130D", "a-3140", "Other PPLZ Argox Printer",
                                    "Other PPLB Argox Printer", "Other PPLA Argox Printer"}));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(Catalogue, GenericModelIsItsOwnCopyOfTheReferenceRow)
{
    useCatalogue(kFixture);
    UtilityMod::GetPrinterModels();
    // Index 3 is the row "a-3140", which still serves as the reference for PPLA although the table
    // spells it "A-3140"; index 6 is its generic model.
    const PrinterModelRef reference = UtilityMod::printerModels.at(3);
    const PrinterModelRef generic = UtilityMod::printerModels.at(6);
    ASSERT_EQ(generic->Model, "Other PPLA Argox Printer");
    // A different pointer with equal fields shows the generic is a copy, so changing one leaves
    // the other intact.
    EXPECT_NE(generic, reference);
    EXPECT_EQ(generic->options.text("model"), "a-3140");
    EXPECT_EQ(generic->options.text("DEFRESOLUTION"), "300");
    EXPECT_EQ(generic->SelectNotes, "Selected");
    // The trylang text "epl/zpl" is split at the slash.
    EXPECT_EQ(generic->TryLanguages, QStringList({"epl", "zpl"}));
}

TEST_F(Catalogue, EntryFieldsAndOptions)
{
    useCatalogue(kFixture);
    UtilityMod::GetPrinterModels();
    const PrinterModel &z = *UtilityMod::printerModels.at(0);
    EXPECT_EQ(z.Notes, "Check the ribbon.");
    EXPECT_EQ(z.SelectNotes, "Pick this one.");
    EXPECT_EQ(z.TryLanguages, QStringList{"zpl"});
    // Options keep the table's column order, and an INTEGER column such as headwidth reads as
    // text.
    EXPECT_EQ(z.options.keys(), QStringList({"make", "model", "notes", "selectnotes", "trylang", "defResolution",
                                             "headwidth", "extra"}));
    EXPECT_EQ(z.options.text("headwidth"), "4");
    EXPECT_EQ(z.options.text("extra"), "") << "NULL reads as the empty text";

    const PrinterModel &cp = *UtilityMod::printerModels.at(1);
    EXPECT_EQ(cp.Notes, "Notes");
    EXPECT_EQ(cp.SelectNotes, "");
    EXPECT_TRUE(cp.TryLanguages.isEmpty());
}

TEST_F(Catalogue, LoadingTwiceGivesTheSameList)
{
    useCatalogue(kFixture);
    UtilityMod::GetPrinterModels();
    const QStringList first = names();
    // A second load replaces the list instead of adding to it, so the names stay the same.
    UtilityMod::GetPrinterModels();
    EXPECT_EQ(names(), first);
}

TEST_F(Catalogue, MakeIsABoundValue)
{
    useCatalogue(kFixture);
    const struct {
        const char *make;
        int models;
    } cases[] = {{"Zebra", 2}, {"Dymo", 0}, {"x' OR '1'='1", 0}, {"argox", 7}};
    for (const auto &c : cases) {
        App::instance()->driverType = c.make;
        // A new message sink for each case, so a message from one case cannot pass the check of
        // another.
        messages.emplace();
        UtilityMod::GetPrinterModels();
        EXPECT_EQ(UtilityMod::printerModels.size(), c.models) << c.make;
        EXPECT_TRUE(messages->texts().isEmpty()) << c.make;
    }
    // The Zebra row LP2844 gives its generic model in a Zebra build.
    App::instance()->driverType = "Zebra";
    UtilityMod::GetPrinterModels();
    EXPECT_EQ(names(), QStringList({"LP2844", "Other EPL Zebra Printer"}));
}

TEST_F(Catalogue, UnusableCatalogueShowsCouldNotOpen)
{
    const struct {
        const char *what;
        const char *sql;       // nullptr: the file holds `contents` instead
        const char *contents;  // nullptr with no SQL: no file at all
        const char *cause;
    } cases[] = {
        {"missing file", nullptr, nullptr, "unable to open database file"},
        {"not a database", nullptr, "make,model\nArgox,OS-2130D\n", "file is not a database"},
        {"empty file (an empty database)", nullptr, "", "no such table: printers"},
        {"no printers table", "CREATE TABLE other (x TEXT);", nullptr, "no such table: printers"},
        {"no trylang column", "CREATE TABLE printers (make TEXT, model TEXT, notes TEXT, selectnotes TEXT);", nullptr,
         "lacks a model, notes, selectnotes or trylang column"},
    };
    for (const auto &c : cases) {
        // The list is filled with a stale entry first, so an empty list afterwards proves the
        // failed load cleared it.
        UtilityMod::printerModels = {std::make_shared<PrinterModel>("stale")};
        // The "absent" file is never created, which is the missing-file case.
        QString path = dir.filePath(QStringLiteral("absent"));
        if (c.sql) {
            useCatalogue(c.sql);
            path = UtilityMod::db().DatabaseFile();
        } else if (c.contents) {
            path = dir.filePath(QStringLiteral("text%1").arg(++count));
            TestSupport::writeFile(path, c.contents);
            UtilityMod::setDb(std::make_unique<SqliteDatabase>(path));
        } else {
            UtilityMod::setDb(std::make_unique<SqliteDatabase>(path));
        }
        messages.emplace();
        UtilityMod::GetPrinterModels();
        // The message is expected as two lines: the title, then the file path, ": " and the cause.
        const QStringList lines = messages->texts().value(0).split(u'\n');
        EXPECT_EQ(messages->texts().size(), 1) << c.what;
        EXPECT_EQ(lines.value(0), "Could Not Open Database") << c.what;
        EXPECT_TRUE(lines.value(1).startsWith(path + ": ")) << c.what << ": " << lines.value(1).toStdString();
        EXPECT_TRUE(lines.value(1).contains(QLatin1String(c.cause))) << c.what << ": " << lines.value(1).toStdString();
        EXPECT_TRUE(UtilityMod::printerModels.isEmpty()) << c.what;
    }
    // text1 is the not-a-database file written by the second case, the first to take a count;
    // connecting to it fails and leaves the database unconnected.
    SqliteDatabase text(dir.filePath(QStringLiteral("text1")));
    EXPECT_FALSE(text.Connect());
    EXPECT_FALSE(text.isConnected());
    // The missing-file case connected to "absent" earlier, so this checks that the failed
    // connection left no file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("absent"))) << "connecting creates no file";
}

TEST(GenericModels, Table)
{
    const struct {
        const char *make, *reference;
        QStringList names;
    } cases[] = {
        {"Argox", "A-3140", {"Other PPLA Argox Printer"}},
        {"Argox", "OS-2130D", {"Other PPLB Argox Printer"}},
        {"Argox", "A-3140Z", {"Other PPLZ Argox Printer"}},
        {"Intermec", "PX4i",
         {"Other IPL Intermec Printer", "Other Direct Protocol/Fingerprint Intermec Printer",
          "Other ESIM Intermec Printer"}},
        {"Datamax", "MP Compact 4  203 dpi", {"Other LabelPoint Printer"}},
        {"Datamax", "MP Compact 4 203 dpi", {}},
        {"Godex", "EZ-1200", {"Other Godex Printer"}},
        {"Dymo", "LabelWriter 450", {}},
        {"Zebra", "A-3140", {}},
    };
    // Reference names must match exactly apart from letter case: the Datamax name with two spaces
    // before 203 gives a generic model and the one with a single space gives none; a reference of
    // another make, as for Zebra, gives none.
    for (const auto &c : cases)
        EXPECT_EQ(UtilityMod::genericModelNames(c.make, c.reference), c.names) << c.make << " " << c.reference;
}

// Nothing else runs inside the load: an event posted before it is still waiting after it.
TEST_F(Catalogue, TheLoadYieldsToNoOtherEvent)
{
    useCatalogue(kFixture);
    qsizetype modelsWhenTheEventRan = -1;
    QObject receiver;
    // A queued call runs only when events are processed, so -1 after the load proves the load
    // processed none, and 7 afterwards proves the list was already complete.
    QMetaObject::invokeMethod(&receiver, [&] { modelsWhenTheEventRan = UtilityMod::printerModels.size(); },
                              Qt::QueuedConnection);
    UtilityMod::GetPrinterModels();
    EXPECT_EQ(modelsWhenTheEventRan, -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(modelsWhenTheEventRan, 7) << "the list is complete before anything else runs";
}

// The catalogue the application ships.
TEST_F(Catalogue, ShippedCatalogueOffersArgoxModels)
{
    // No useCatalogue here, so the database is the one the fixture leaves, which must be the
    // printersDB resource.
    EXPECT_EQ(UtilityMod::db().DatabaseFile(), Paths::resource("printersDB"));
    UtilityMod::GetPrinterModels();
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join(", ").toStdString();
    const QStringList models = names();
    ASSERT_GE(models.size(), 15);
    // The last three entries must be the generic models, in this order.
    EXPECT_EQ(models.mid(models.size() - 3),
              QStringList({"Other PPLA Argox Printer", "Other PPLZ Argox Printer", "Other PPLB Argox Printer"}));
    EXPECT_FALSE(models.contains("LP2844"));

    // Every column the model page copies is there, with values of the expected forms.
    const char *columns[] = {"defResolution", "resolution", "slowdown", "bufsize", "defLanguage", "type",
                             "defSpeed", "minSpeed", "maxSpeed", "defTemp", "minTemp", "maxTemp", "defGap",
                             "minGap", "maxGap", "defBarOff", "minBarOff", "maxBarOff", "cutter", "peeler",
                             "rewinder", "defReverse", "defBlackMark", "minBlackMark", "maxBlackMark", "rfid",
                             "printerRot", "prinSpec", "headwidth"};
    for (const PrinterModelRef &m : UtilityMod::printerModels) {
        SCOPED_TRACE(m->Model.toStdString());
        for (const char *column : columns)
            EXPECT_TRUE(m->options.hasKey(column)) << column;
        const QString dpi = m->options.text("defResolution");
        EXPECT_TRUE(dpi == "203" || dpi == "300");
        // For each model the defaults must lie within their ranges: minSpeed ≤ defSpeed ≤ maxSpeed
        // and minTemp ≤ defTemp ≤ maxTemp, compared as integers.
        EXPECT_LE(m->options.text("minSpeed").toInt(), m->options.text("defSpeed").toInt());
        EXPECT_LE(m->options.text("defSpeed").toInt(), m->options.text("maxSpeed").toInt());
        EXPECT_LE(m->options.text("minTemp").toInt(), m->options.text("defTemp").toInt());
        EXPECT_LE(m->options.text("defTemp").toInt(), m->options.text("maxTemp").toInt());
        EXPECT_EQ(m->options.text("cutter"), "0");
    }
}

// 21000 by 29700 is A4's 210 by 297 mm in hundredths of a millimetre; a rotation of 90 or 270
// swaps the page's width and height, and each preset's left plus width and top plus height must
// fit inside the page.
TEST_F(Catalogue, ShippedExtractionPresetsLieOnAnA4Page)
{
    SqliteDatabase &db = UtilityMod::db();
    ASSERT_TRUE(db.Connect());
    const auto presets = db.select("SELECT * from extractions");
    ASSERT_TRUE(presets.has_value()) << db.errorMessage().toStdString();
    ASSERT_GE(presets->rows.size(), 3);
    for (const char *column : {"forSite", "special", "name", "rotation", "scale", "labelWidth", "labelHeight",
                               "top", "left", "image", "description"})
        EXPECT_GE(presets->column(column), 0) << column;
    for (qsizetype row = 0; row < presets->rows.size(); ++row) {
        // Reads an integer cell of the current row by column name.
        const auto at = [&](const char *column) { return presets->integer(row, presets->column(column)); };
        const bool turned = at("rotation") == 90 || at("rotation") == 270;
        const qint64 pageWidth = turned ? 29700 : 21000;
        const qint64 pageHeight = turned ? 21000 : 29700;
        EXPECT_LE(at("left") + at("labelWidth"), pageWidth) << row;
        EXPECT_LE(at("top") + at("labelHeight"), pageHeight) << row;
    }
}

} // namespace
