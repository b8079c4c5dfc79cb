#include "guide/InstructionsPackage.h"
#include "guide/WebInstructions.h"

#include "LoopbackHttpServer.h"
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "settings/SqliteDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::LoopbackHttpServer;

namespace {

// A package file built entry by entry, as the maker's tools would.
class PackageFile
{
public:
    // Members are built in declaration order: m_dir first, then m_path inside it, then m_db on
    // that path, so the initializer list depends on that order.
    PackageFile()
        : m_path(m_dir.filePath("helper.tolva"))
        , m_db(m_path)
    {
        TestSupport::writeFile(m_path, QByteArray());   // SQLite takes an empty file as an empty database
        EXPECT_TRUE(m_db.Connect());
        EXPECT_TRUE(m_db.execute(InstructionsPackage::kSchema));
        // Every guide folder hangs under this instructions entry, whose id later calls use as
        // parent.
        instructions = folder(InstructionsPackage::kRoot, "instructions");
    }
    QString path() const { return m_path; }

    qint64 folder(qint64 parent, const QString &name) { return add(parent, name, true, {}); }
    qint64 file(qint64 parent, const QString &name, const QByteArray &data) { return add(parent, name, false, data); }
    // A guide folder with its main.json.
    qint64 guide(const QString &name, const QString &extraction, const QList<QPair<QString, QString>> &steps)
    {
        QJsonArray sections;
        for (const auto &[title, image] : steps)
            sections.append(QJsonObject{{"title", title}, {"image", image}});
        const QJsonObject json{{"contents", QJsonObject{{"extraction", extraction}, {"sections", sections}}}};
        const qint64 id = folder(instructions, name);
        file(id, "main.json", QJsonDocument(json).toJson());
        return id;
    }
    // Returns nullopt when no entry has that parent and name, so a picture that was never stored
    // reads as false in the tests.
    std::optional<QByteArray> data(qint64 parent, const QString &name)
    {
        const auto found = m_db.select("SELECT data FROM entries WHERE parent = ? AND name = ?", {parent, name});
        if (!found || found->rows.isEmpty())
            return std::nullopt;
        return found->rows.at(0).at(0).toByteArray();
    }
    qint64 count()
    {
        // integer(0, 0) reads the first column of the first row, the count itself.
        return m_db.select("SELECT count(*) FROM entries")->integer(0, 0);
    }

    qint64 instructions = 0;

private:
    // A folder gets a null data value and a file its bytes; the new row's id is returned so it can
    // be the parent of later entries.
    qint64 add(qint64 parent, const QString &name, bool dir, const QByteArray &data)
    {
        EXPECT_TRUE(m_db.execute("INSERT INTO entries (parent, name, is_dir, data) VALUES (?, ?, ?, ?)",
                                 {parent, name, dir ? 1 : 0, dir ? QVariant() : QVariant(data)}));
        return m_db.select("SELECT last_insert_rowid()")->integer(0, 0);
    }

    QTemporaryDir m_dir;
    QString m_path;
    SqliteDatabase m_db;
};

// server comes before base because base reads server.base() when it is built.
struct Instructions : ::testing::Test {
    LoopbackHttpServer server;
    TestSupport::ScopedEnv base{"TOLVANE_WEB_BASE", server.base().toUtf8()};
    TestSupport::CapturedMessages messages;
    PackageFile package;
    QList<webSetupInstruction> loaded;

    QString load() { return WebInstructions::loadInstructions(package.path(), loaded); }
};

// The cases accept exactly two parts joined by one "/", such as "ups/step1.png". They refuse an
// empty part, a part starting with a dot, more or fewer parts, a backslash, a space, "%" and "?".
TEST(WebInstructionsNames, OnlyTwoPlainNamesMakeAPicture)
{
    const struct {
        const char *image;
        bool ok;
    } cases[] = {
        {"ups/step1.png", true},   {"a-b_c/x.y.jpg", true}, {"x/..", false},       {"../a", false},
        {"x/.hidden", false},      {"x/", false},           {"/x", false},         {"x", false},
        {"a/b/c", false},          {"a\\b/c", false},       {"a/b\\c", false},     {"a/b c", false},
        {"a/%2e%2e", false},       {"", false},             {"./x", false},        {"a/b?x=1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebInstructions::pictureNames(c.image).has_value(), c.ok) << c.image;
    EXPECT_EQ(*WebInstructions::pictureNames("ups/step1.png"), QStringList({"ups", "step1.png"}));
}

// "ups" already holds one.png, so only two.png and dpd's login.png are requested. The fetched
// bytes land under their guide's folder, and the stray file and the folder without main.json give
// no guide.
TEST_F(Instructions, GuidesComeInEntryOrderAndOnlyMissingPicturesAreFetched)
{
    const qint64 ups = package.guide("ups", "1", {{"Open the site", "ups/one.png"}, {"Print", "ups/two.png"}});
    package.file(ups, "one.png", "already here");
    package.file(package.instructions, "stray.txt", "not a guide");
    package.folder(package.instructions, "empty");   // no main.json
    const qint64 dpd = package.guide("dpd", "0", {{"Log in", "dpd/login.png"}});
    server.route("/tolvane-driver/images/ups/two.png", LoopbackHttpServer::page("\x89PNG two", "image/png"));
    server.route("/tolvane-driver/images/dpd/login.png", LoopbackHttpServer::page("\x89PNG login", "image/png"));

    EXPECT_EQ(load(), "");
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].extraction, "1");
    EXPECT_EQ(loaded[0].titles, QStringList({"Open the site", "Print"}));
    EXPECT_EQ(loaded[0].imageLocs.size(), 2);
    EXPECT_EQ(loaded[1].extraction, "0");
    EXPECT_EQ(loaded[1].titles, QStringList({"Log in"}));
    EXPECT_EQ(server.requests("/tolvane-driver/images/ups/one.png"), 0) << "a picture in the package is not fetched";
    EXPECT_EQ(server.requests("/tolvane-driver/images/ups/two.png"), 1);
    EXPECT_EQ(package.data(ups, "two.png"), QByteArray("\x89PNG two"));
    EXPECT_EQ(package.data(dpd, "login.png"), QByteArray("\x89PNG login"));
    auto opened = InstructionsPackage::open(package.path());
    ASSERT_TRUE(opened);
    // imageLocs point into the package: the second location reads back the bytes just stored.
    EXPECT_EQ(opened->read(loaded[0].imageLocs[1]), QByteArray("\x89PNG two"));
    EXPECT_TRUE(messages.texts().isEmpty());

    // Loading again appends the guides again and fetches nothing.
    EXPECT_EQ(load(), "");
    EXPECT_EQ(loaded.size(), 4);
    // Still two requests in all, because the first load stored both missing pictures.
    EXPECT_EQ(server.requestedPaths().size(), 2);
}

// Three pictures fail: one unrouted, one cut off, one answering 500. Each gives one "Error"
// message and stores nothing, while the guide itself is still returned and the good picture is
// stored.
TEST_F(Instructions, AFailedDownloadStoresNothingAndSaysError)
{
    const qint64 guide = package.guide("fedex", "1", {{"Missing", "fedex/missing.png"},
                                                      {"Cut off", "fedex/cut.png"},
                                                      {"Server error", "fedex/broken.png"},
                                                      {"Good", "fedex/good.png"}});
    server.route("/tolvane-driver/images/fedex/cut.png", LoopbackHttpServer::cutOff(QByteArray(10000, 'p')));
    server.route("/tolvane-driver/images/fedex/broken.png", LoopbackHttpServer::status(500));
    server.route("/tolvane-driver/images/fedex/good.png", LoopbackHttpServer::page("good", "image/png"));

    EXPECT_EQ(load(), "");
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].titles.size(), 4) << "the guide is still read";
    EXPECT_EQ(messages.texts(), QStringList({"Error", "Error", "Error"}));
    for (const char *name : {"missing.png", "cut.png", "broken.png"})
        EXPECT_FALSE(package.data(guide, name)) << name;
    EXPECT_EQ(package.data(guide, "good.png"), QByteArray("good"));

    // Nothing partial stayed behind: the next load asks again, for that picture only.
    const int cutAsked = server.requests("/tolvane-driver/images/fedex/cut.png");
    EXPECT_GE(cutAsked, 1);
    load();
    // The cut-off picture is asked for again because nothing was stored, while good.png, now in
    // the package, is not.
    EXPECT_GT(server.requests("/tolvane-driver/images/fedex/cut.png"), cutAsked);
    EXPECT_EQ(server.requests("/tolvane-driver/images/fedex/good.png"), 1);
}

// A picture of 20 MiB is stored; one byte more is refused like a failed download.
TEST_F(Instructions, APictureOfAtMostTwentyMebibytesIsStored)
{
    // 20 MiB is the largest picture stored, so cap + 1 bytes must be refused.
    const qint64 cap = 20 * 1024 * 1024;
    const qint64 guide = package.guide("ebay", "1", {{"At the cap", "ebay/cap.png"}, {"Past it", "ebay/past.png"}});
    server.route("/tolvane-driver/images/ebay/cap.png", LoopbackHttpServer::page(QByteArray(cap, 'c'), "image/png"));
    server.route("/tolvane-driver/images/ebay/past.png", LoopbackHttpServer::page(QByteArray(cap + 1, 'p'), "image/png"));

    EXPECT_EQ(load(), "");
    ASSERT_EQ(loaded.size(), 1);
    // Only the stored picture gets a location, so two sections give one imageLoc here.
    EXPECT_EQ(loaded[0].imageLocs.size(), 1);
    EXPECT_EQ(package.data(guide, "cap.png").value_or(QByteArray()).size(), cap);
    EXPECT_FALSE(package.data(guide, "past.png"));
    EXPECT_EQ(messages.texts(), QStringList({"Error"}));
}

// None of these names splits into two plain parts: no request is sent, no entry is added, and each
// of the four sections gives a message while its title is kept.
TEST_F(Instructions, UnsafePictureNamesFetchAndWriteNothing)
{
    package.guide("ebay", "1", {{"Up", "x/.."}, {"Out", "../a"}, {"Deep", "a/b/c"}, {"Back", "a\\b"}});
    const qint64 before = package.count();
    EXPECT_EQ(load(), "");
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].titles.size(), 4);
    EXPECT_TRUE(server.requestedPaths().isEmpty());
    EXPECT_EQ(package.count(), before);
    EXPECT_EQ(messages.texts().size(), 4);
}

// "object" comes first in entry order. Its sections are an object, not a list, so it has no steps,
// and its boolean extraction reads as "True".
TEST_F(Instructions, SectionsThatAreNoListGiveNoSteps)
{
    const qint64 object = package.folder(package.instructions, "object");
    package.file(object, "main.json", R"({"contents": {"extraction": true, "sections": {"title": "x"}}})");
    package.guide("none", "2", {});
    EXPECT_EQ(load(), "");
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_TRUE(loaded[0].titles.isEmpty());
    EXPECT_EQ(loaded[0].extraction, "True");
    EXPECT_TRUE(loaded[1].titles.isEmpty());
}

// Each bad main.json sits between two good guides in a fresh package. Loading returns a non-empty
// error at it, keeps "first" and never reads "after".
TEST(WebInstructionsErrors, AGuideThatIsNotOneEndsLoadingWithAnError)
{
    const struct {
        const char *name;
        const char *json;
    } bad[] = {
        {"not json", "{"},
        {"no object", "[1]"},
        {"no contents", R"({"x": 1})"},
        {"no sections", R"({"contents": {"extraction": 1}})"},
        {"no extraction", R"({"contents": {"sections": []}})"},
        {"sections a number", R"({"contents": {"extraction": 1, "sections": 3}})"},
        {"section without image", R"({"contents": {"extraction": 1, "sections": [{"title": "t"}]}})"},
        {"section no object", R"({"contents": {"extraction": 1, "sections": ["t"]}})"},
    };
    for (const auto &c : bad) {
        PackageFile fresh;
        fresh.guide("first", "1", {});
        const qint64 broken = fresh.folder(fresh.instructions, "broken");
        fresh.file(broken, "main.json", c.json);
        fresh.guide("after", "1", {});
        QList<webSetupInstruction> into;
        EXPECT_FALSE(WebInstructions::loadInstructions(fresh.path(), into).isEmpty()) << c.name;
        EXPECT_EQ(into.size(), 1) << c.name << ": the guides before stay, the rest are not read";
    }
}

// A missing file, a file that is no SQLite database and a folder each return "" with nothing
// loaded and no message. The text file is left unchanged.
TEST_F(Instructions, NoPackageOrNoInstructionsFolderIsSilent)
{
    QTemporaryDir dir;
    TestSupport::writeFile(dir.filePath("not-sqlite"), "just some text, no database at all");
    PackageFile withoutFolder;
    for (const QString &file : {dir.filePath("absent.tolva"), dir.filePath("not-sqlite"), dir.filePath(".")}) {
        EXPECT_EQ(WebInstructions::loadInstructions(file, loaded), "") << file.toStdString();
    }
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(TestSupport::readFile(dir.filePath("not-sqlite")), "just some text, no database at all");
}

// A main.json's bounds, in a package: kMaxGuideBytes bytes and kMaxSteps sections are read
// whole; one byte or one section more is refused like a main.json that is no guide.
TEST(WebInstructionsBounds, AGuideAtItsBoundsIsReadAndOnePastIsRefused)
{
    const auto sections = [](qsizetype count) {
        QJsonArray out;
        for (qsizetype n = 0; n < count; ++n)
            out.append(QJsonObject{{"title", QString("Step %1").arg(n)}, {"image", "big/one.png"}});
        return QJsonDocument(QJsonObject{{"contents", QJsonObject{{"extraction", "1"}, {"sections", out}}}}).toJson();
    };
    // Pads with spaces up to size bytes, so the JSON must be shorter than size.
    const auto padded = [](const QByteArray &json, qsizetype size) { return json + QByteArray(size - json.size(), ' '); };
    const qsizetype cap = WebInstructions::kMaxGuideBytes;
    const qsizetype most = WebInstructions::kMaxSteps;
    const struct {
        const char *what;
        QByteArray json;
        qsizetype steps;
        QString error;
    } cases[] = {
        {"kMaxGuideBytes bytes", padded(sections(1), cap), 1, ""},
        {"one byte more", padded(sections(1), cap + 1), 0, QString("main.json of big: more than %1 bytes").arg(cap)},
        {"kMaxSteps sections", sections(most), most, ""},
        {"one section more", sections(most + 1), 0, QString("main.json of big: more than %1 sections").arg(most)},
    };
    for (const auto &c : cases) {
        PackageFile fresh;
        fresh.guide("first", "1", {});
        const qint64 big = fresh.folder(fresh.instructions, "big");
        fresh.file(big, "main.json", c.json);
        fresh.file(big, "one.png", "\x89PNG one");
        fresh.guide("after", "1", {});
        QList<webSetupInstruction> into;
        // The expected error names the guide folder, "big", and the bound it passed.
        EXPECT_EQ(WebInstructions::loadInstructions(fresh.path(), into), c.error) << c.what;
        if (!c.error.isEmpty()) {
            EXPECT_EQ(into.size(), 1) << c.what << ": the guides before stay, the rest are not read";
            continue;
        }
        // Three guides: "first", "big", then "after"; into[1] is "big", whose last title is "Step
        // <steps - 1>".
        ASSERT_EQ(into.size(), 3) << c.what;
        EXPECT_EQ(into[1].titles.size(), c.steps) << c.what;
        EXPECT_EQ(into[1].titles.last(), QString("Step %1").arg(c.steps - 1)) << c.what;
        EXPECT_EQ(into[1].imageLocs.size(), c.steps) << c.what;
    }
}

} // namespace
