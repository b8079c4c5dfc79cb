/*
 * Tests how the main window fills its print-from list from a SQLite catalogue of extraction
 * presets. Each test builds a catalogue file in a temporary folder through useCatalogue and makes
 * it the window's database with UtilityMod::setDb. It then calls loadPrintFromList and reads back
 * both window->extractions and the first column of printFromLst. Messages the code reports are
 * captured, so a test can check that none, or exactly one given failure text, came out. TearDown
 * drops the database before the base fixture tears the window down.
 */
#include "WindowFixture.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include "widgets/WindowLayout.h"
#include "settings/PrinterModel.h"
#include "settings/SqliteDatabase.h"
#include "wizard/PrintFromPage.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

class PrintFromList : public MainWindowTest
{
protected:
    void TearDown() override
    {
        // Dropped first so no later test reads this test's catalogue, whose file lives in dir and
        // is removed with the fixture.
        UtilityMod::setDb(nullptr);
        MainWindowTest::TearDown();
    }

    // A catalogue holding the statements' tables, made the window's catalogue.
    void useCatalogue(const QStringList &statements)
    {
        const QString file = dir.filePath(QStringLiteral("printersDB"));
        // An empty file is where SQLite starts an empty database, so the statements below create
        // every table from nothing.
        TestSupport::writeFile(file, QByteArray());
        {
            SqliteDatabase db(file);
            // A failed ASSERT returns only from this helper, not from the calling test.
            ASSERT_TRUE(db.Connect());
            for (const QString &sql : statements)
                ASSERT_TRUE(db.execute(sql)) << sql.toStdString() << ": " << db.errorMessage().toStdString();
        }
        UtilityMod::setDb(std::make_unique<SqliteDatabase>(file));
    }

    QStringList listRows() const
    {
        // Reads column 0 of each row; a row without an item reads as "<no item>", so a missing
        // cell differs from an empty site name in the joined comparison.
        const ListBox *list = window->printFromPage()->printFromLst;
        QStringList rows;
        for (int r = 0; r < list->rowCount(); ++r)
            rows << (list->item(r, 0) ? list->item(r, 0)->text() : QStringLiteral("<no item>"));
        return rows;
    }

    // The left column is quoted because LEFT is an SQL keyword.
    static QString table()
    {
        return QStringLiteral("CREATE TABLE extractions (forSite TEXT, special INTEGER, name TEXT, rotation INTEGER, "
                              "scale INTEGER, labelWidth INTEGER, labelHeight INTEGER, top INTEGER, \"left\" INTEGER, "
                              "image TEXT, description TEXT)");
    }
    // Every other column is fixed, so cases differ only by site and name; row("UPS") inserts
    // ('UPS', 0, 'preset', 90, 100, ...).
    static QString row(const QString &site, const QString &name = QStringLiteral("preset"))
    {
        return QStringLiteral("INSERT INTO extractions VALUES ('%1', 0, '%2', 90, 100, 10160, 15240, 1000, 1200, "
                              "'page.jpg', 'text')")
            .arg(site, name);
    }

    QTemporaryDir dir;
    TestSupport::CapturedMessages messages;
};

// Sites are compared without letter case and keep their first spelling, so "UPS", "ebay", "ups",
// "UPS" lists UPS and ebay. An empty site is kept as a row. With no presets, not even the two
// fixed rows appear. The extractions still hold one entry per table row, duplicates included.
TEST_F(PrintFromList, SitesAreListedOnceInTheirFirstSpellingThenTheTwoOtherRows)
{
    const struct {
        const char *name;
        QStringList sites;
        QStringList rows;
    } cases[] = {
        {"no presets", {}, {}},
        {"one preset", {"UPS"}, {"UPS", "Other Website", "Other Application"}},
        {"letter case", {"UPS", "ebay", "ups", "UPS"}, {"UPS", "ebay", "Other Website", "Other Application"}},
        {"apart", {"DPD", "UPS", "DPD"}, {"DPD", "UPS", "Other Website", "Other Application"}},
        {"empty sites", {"", "UPS", ""}, {"", "UPS", "Other Website", "Other Application"}},
    };
    for (const auto &c : cases) {
        // Each case starts from a new window, so the list is checked as a first load fills it.
        delete Window1::existing();
        window = Window1::instance();
        QStringList statements = {table()};
        for (const QString &site : c.sites)
            statements << row(site);
        useCatalogue(statements);
        window->loadPrintFromList();
        EXPECT_EQ(window->extractions.size(), c.sites.size()) << c.name;
        EXPECT_EQ(listRows().join(u'|').toStdString(), c.rows.join(u'|').toStdString()) << c.name;
        // Without this, the next case's CREATE TABLE would fail on the table already in the file.
        QFile::remove(dir.filePath(QStringLiteral("printersDB")));
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Scale 95 and special 3 differ from every other value in the row, so a read by position rather
// than by name would show in the checks below.
TEST_F(PrintFromList, ColumnsAreReadByNameWhateverTheirOrderAndOtherColumns)
{
    useCatalogue({QStringLiteral("CREATE TABLE extractions (description TEXT, extra TEXT, \"left\" INTEGER, top INTEGER, "
                                 "labelHeight INTEGER, labelWidth INTEGER, scale INTEGER, rotation INTEGER, "
                                 "name TEXT, special INTEGER, forSite TEXT, image TEXT)"),
                  QStringLiteral("INSERT INTO extractions VALUES ('about it', 'x', 1200, 1000, 15240, 10160, 95, 90, "
                                 "'4 x 6', 3, 'Parcel Direct', 'page.jpg')")});
    window->loadPrintFromList();
    ASSERT_EQ(window->extractions.size(), 1);
    const extracSetting &p = window->extractions.first();
    EXPECT_EQ(p.forSite, QStringLiteral("Parcel Direct"));
    EXPECT_EQ(p.special, 3);
    EXPECT_EQ(p.name, QStringLiteral("4 x 6"));
    EXPECT_EQ(p.rotation, 90);
    EXPECT_EQ(p.scale, 95);
    EXPECT_EQ(p.labelWidth, 10160);
    EXPECT_EQ(p.labelHeight, 15240);
    EXPECT_EQ(p.top, 1000);
    EXPECT_EQ(p.left, 1200);
    EXPECT_EQ(p.image, QStringLiteral("page.jpg"));
    EXPECT_EQ(p.description, QStringLiteral("about it"));
}

// Both a missing file and a file that is not SQLite are reported as "Could Not Open Database",
// then the path, then SQLite's own cause.
TEST_F(PrintFromList, ACatalogueThatCannotBeOpenedIsReportedAndLoadsNothing)
{
    const QString notADatabase = dir.filePath(QStringLiteral("notes.txt"));
    TestSupport::writeFile(notADatabase, "forSite,name\nParcel Direct,4 x 6\n");
    const struct {
        QString file, cause;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing")), QStringLiteral("unable to open database file")},
        {notADatabase, QStringLiteral("file is not a database")},
    };
    for (const auto &c : cases) {
        UtilityMod::setDb(std::make_unique<SqliteDatabase>(c.file));
        // Only the messages added by this case's load are compared, since the list keeps growing
        // across cases.
        const qsizetype before = messages.texts().size();
        window->loadPrintFromList();
        EXPECT_EQ(messages.texts().mid(before), QStringList({"Could Not Open Database\n" + c.file + ": " + c.cause}));
        EXPECT_TRUE(window->extractions.isEmpty());
        EXPECT_TRUE(listRows().isEmpty());
    }
}

// A catalogue without the extractions table reports nothing and leaves the list empty.
TEST_F(PrintFromList, ACatalogueWithoutTheTableLoadsNothingQuietly)
{
    useCatalogue({QStringLiteral("CREATE TABLE printers (make TEXT)")});
    window->loadPrintFromList();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(listRows().isEmpty());
}

// Uses the catalogue the fixture's window already has; whatever its sites, the list ends with the
// two fixed rows.
TEST_F(PrintFromList, TheBuildsCatalogueListsItsSites)
{
    window->loadPrintFromList();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(window->extractions.isEmpty());
    const QStringList rows = listRows();
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.mid(rows.size() - 2), QStringList({QStringLiteral("Other Website"), QStringLiteral("Other Application")}));
}

} // namespace
