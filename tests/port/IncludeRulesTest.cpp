// The include lines of src/: the folders stand in the rows of the README's layout, and each
// includes only from the rows below it, in whatever form the include is written; pages and
// windows reach the main window through port/, so no folder but app/ (and main.cpp) includes
// app/, no folder includes another folder's page; no two folders include each other, through
// any number of others; and the bottom layers (platform/, settings/) hold no window, so they
// include no widget header.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Include {
    QString file;        // relative to src/, "wizard/StartPage.cpp"
    QString folder;      // "wizard"; "main.cpp" for the executable's file
    QString target;      // the header as found under src/ ("app/Window1.h", also when written
                         // "../app/Window1.h" or "Window1.h" from app/), else as written ("QWidget")
    bool system = false; // the header is not under src/ (Qt, the C++ library, gtest, ...)
};

QString sourceRoot()
{
    return QDir::cleanPath(qEnvironmentVariable("TOLVANE_TEST_SUPPORT") + QStringLiteral("/../../src"));
}

// The header an include names, relative to `root`, as the compiler finds it: a quoted name
// beside the including file first, then under src/ (the libraries' include folder), where
// an angled one is looked up too. Empty when it is not under src/.
QString headerUnder(const QString &root, const QString &file, const QString &written, bool quoted)
{
    const QDir dir(root);
    QStringList tries;
    if (quoted)
        tries << QFileInfo(dir.filePath(file)).dir().filePath(written);
    tries << dir.filePath(written);
    for (const QString &path : tries) {
        const QString relative = QDir::cleanPath(dir.relativeFilePath(QDir::cleanPath(path)));
        if (!relative.startsWith(QLatin1String("../")) && QFileInfo(path).isFile())
            return relative;
    }
    return {};
}

QList<Include> includesOf(const QString &root)
{
    static const QRegularExpression line(QStringLiteral(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re"));
    QList<Include> found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = QDir(root).relativeFilePath(path);
        const QString folder = file.contains(u'/') ? file.section(u'/', 0, 0) : file;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const auto m = line.match(QString::fromUtf8(raw));
            if (!m.hasMatch())
                continue;
            const QString under = headerUnder(root, file, m.captured(2), m.captured(1) == QLatin1String("\""));
            found.append({file, folder, under.isEmpty() ? m.captured(2) : under, under.isEmpty()});
        }
    }
    return found;
}

QSet<QString> foldersOf(const QString &root)
{
    const QStringList dirs = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(dirs.begin(), dirs.end());
}

using Graph = QMap<QString, QSet<QString>>;

// Folder -> folders it includes from (only folders of src/).
Graph folderGraph(const QList<Include> &includes, const QSet<QString> &folders)
{
    Graph graph;
    for (const Include &inc : includes) {
        const QString to = inc.target.section(u'/', 0, 0);
        if (!inc.system && inc.target.contains(u'/') && folders.contains(to) && to != inc.folder)
            graph[inc.folder].insert(to);
    }
    return graph;
}

// A path from `from` to `to` ("a -> b -> c"), or empty when there is none.
QStringList pathBetween(const Graph &graph, const QString &from, const QString &to)
{
    QMap<QString, QString> cameFrom;
    QStringList queue{from};
    QSet<QString> seen{from};
    while (!queue.isEmpty()) {
        const QString at = queue.takeFirst();
        for (const QString &next : graph.value(at)) {
            if (seen.contains(next))
                continue;
            seen.insert(next);
            cameFrom[next] = at;
            if (next == to) {
                QStringList path{to};
                for (QString p = to; p != from;) {
                    p = cameFrom[p];
                    path.prepend(p);
                }
                return path;
            }
            queue.append(next);
        }
    }
    return {};
}

// The cycles through `folder`, one per folder it meets (duplicates dropped), as "folder -> ... -> folder".
QStringList cyclesThrough(const Graph &graph, const QString &folder)
{
    QStringList cycles;
    QSet<QString> all;
    for (auto it = graph.begin(); it != graph.end(); ++it) {
        all.insert(it.key());
        all.unite(it.value());
    }
    for (const QString &other : all) {
        if (other == folder)
            continue;
        const QStringList there = pathBetween(graph, folder, other);
        const QStringList back = pathBetween(graph, other, folder);
        if (!there.isEmpty() && !back.isEmpty())
            cycles << (there + back.mid(1)).join(QStringLiteral(" -> "));
    }
    cycles.removeDuplicates();
    return cycles;
}

// Every cycle of the graph, one per pair of folders that reach each other.
QStringList allCycles(const Graph &graph)
{
    QStringList cycles;
    for (auto it = graph.begin(); it != graph.end(); ++it) {
        for (const QString &cycle : cyclesThrough(graph, it.key())) {
            // "a -> b -> a" and "b -> a -> b" are one cycle: keep the form that starts at
            // its least folder.
            QStringList ring = cycle.split(QStringLiteral(" -> "));
            ring.removeLast();
            const auto least = std::min_element(ring.begin(), ring.end());
            std::rotate(ring.begin(), least, ring.end());
            ring.append(ring.first());
            cycles << ring.join(QStringLiteral(" -> "));
        }
    }
    cycles.removeDuplicates();
    cycles.sort();
    return cycles;
}

// Whether the include names a Qt Widgets header: widgets/..., <QtWidgets/...>, or a
// header that Qt Widgets installs (<QWidget>, <QLineEdit>, ...).
bool isWidgetHeader(const Include &inc, const QSet<QString> &widgetHeaders)
{
    if (!inc.system)
        return inc.target.startsWith(QLatin1String("widgets/"));
    if (inc.target.startsWith(QLatin1String("QtWidgets")))
        return true;
    return widgetHeaders.contains(inc.target);
}

QSet<QString> qtWidgetHeaders()
{
    const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    const QStringList names = dir.entryList(QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// The rows of the README's layout drawing, top row first: {"main.cpp"}, {"app"}, ...,
// {"platform"}; a row's folders lose their "/". Empty when the drawing is not found.
using Rows = QList<QStringList>;

Rows layoutRows(const QString &readmePath)
{
    QFile f(readmePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    const qsizetype heading = lines.indexOf(QStringLiteral("## Layout"));
    if (heading < 0)
        return {};
    Rows rows;
    bool inDrawing = false;
    for (qsizetype i = heading + 1; i < lines.size() && !lines[i].startsWith(QLatin1String("## ")); ++i) {
        if (lines[i].startsWith(QLatin1String("```"))) {
            if (inDrawing)
                return rows;
            inDrawing = true;
            continue;
        }
        if (!inDrawing)
            continue;
        QStringList row = lines[i].split(u' ', Qt::SkipEmptyParts);
        for (QString &folder : row)
            if (folder.endsWith(u'/'))
                folder.chop(1);
        if (!row.isEmpty())
            rows << row;
    }
    return {};
}

QString readmePath(const QString &root)
{
    return QDir::cleanPath(root + QStringLiteral("/../README.md"));
}

// Each include from one folder into another that does not stand on a lower row, as
// "file: header (why)". A folder the drawing leaves out (pdfpages/, a program of its own)
// stands alone: it includes no other folder and none includes it. `allowed` holds known
// edges as "file: header".
QStringList layerFaults(const QList<Include> &includes, const QSet<QString> &folders, const Rows &rows,
                        const QSet<QString> &allowed = {})
{
    QHash<QString, qsizetype> rowOf; // 0 for the top row
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (const QString &folder : rows[r])
            rowOf.insert(folder, r);
    QStringList faults;
    for (const Include &inc : includes) {
        const QString to = inc.target.contains(u'/') ? inc.target.section(u'/', 0, 0) : inc.target;
        if (inc.system || to == inc.folder || !(folders.contains(to) || rowOf.contains(to)))
            continue;
        const QString edge = inc.file + QStringLiteral(": ") + inc.target;
        if (allowed.contains(edge))
            continue;
        if (!rowOf.contains(inc.folder) || !rowOf.contains(to))
            faults << edge + QStringLiteral(" (%1 has no row in the layout)").arg(rowOf.contains(to) ? inc.folder : to);
        else if (rowOf[to] == rowOf[inc.folder])
            faults << edge + QStringLiteral(" (%1 stands on the same row)").arg(to);
        else if (rowOf[to] < rowOf[inc.folder])
            faults << edge + QStringLiteral(" (%1 stands above %2)").arg(to, inc.folder);
    }
    faults.sort();
    return faults;
}

struct TreeFaults {
    QStringList layers; // from layerFaults
    QStringList cycles; // from allCycles
};

// The include rules over a source tree: the real src/ or a copy of it.
TreeFaults checkTree(const QString &root, const Rows &rows, const QSet<QString> &allowed = {})
{
    const QList<Include> includes = includesOf(root);
    const QSet<QString> folders = foldersOf(root);
    return {layerFaults(includes, folders, rows, allowed), allCycles(folderGraph(includes, folders))};
}


class IncludeRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = sourceRoot();
        ASSERT_TRUE(QFileInfo(root + QStringLiteral("/app/Window1.h")).isFile()) << root.toStdString();
        includes = includesOf(root);
        folders = foldersOf(root);
    }

    QString root;
    QList<Include> includes;
    QSet<QString> folders;
};

TEST_F(IncludeRules, OnlyTheApplicationIncludesApp)
{
    QStringList offenders;
    for (const Include &inc : includes) {
        if (!inc.system && inc.target.startsWith(QLatin1String("app/")) && inc.folder != QLatin1String("app")
            && inc.folder != QLatin1String("main.cpp"))
            offenders << inc.file + QStringLiteral(": ") + inc.target;
    }
    EXPECT_TRUE(offenders.isEmpty()) << "use port/MainWindowPort.h or port/AppState.h instead:\n"
                                     << offenders.join(u'\n').toStdString();
}

TEST_F(IncludeRules, NoFolderIncludesAnotherFoldersPage)
{
    static const QRegularExpression page(QStringLiteral(R"(^([^/]+)/[^/]*Page\.h$)"));
    QStringList offenders;
    for (const Include &inc : includes) {
        const auto m = page.match(inc.target);
        if (!inc.system && m.hasMatch() && m.captured(1) != inc.folder && inc.folder != QLatin1String("app")
            && inc.folder != QLatin1String("main.cpp"))
            offenders << inc.file + QStringLiteral(": ") + inc.target;
    }
    EXPECT_TRUE(offenders.isEmpty()) << "ask the main window through its port instead:\n"
                                     << offenders.join(u'\n').toStdString();
}

TEST_F(IncludeRules, AppStandsInNoIncludeCycle)
{
    const QStringList cycles = cyclesThrough(folderGraph(includes, folders), QStringLiteral("app"));
    EXPECT_TRUE(cycles.isEmpty()) << cycles.join(u'\n').toStdString();
}

TEST_F(IncludeRules, NoTwoFoldersReachEachOther)
{
    const QStringList cycles = allCycles(folderGraph(includes, folders));
    EXPECT_TRUE(cycles.isEmpty()) << "folders depend one way; these include each other:\n"
                                  << cycles.join(u'\n').toStdString();
}

TEST_F(IncludeRules, EachFolderIncludesOnlyFromTheRowsBelowIt)
{
    const QStringList faults = layerFaults(includes, folders, layoutRows(readmePath(root)));
    EXPECT_TRUE(faults.isEmpty()) << "each folder includes only from the rows below it in the README's layout:\n"
                                  << faults.join(u'\n').toStdString();
}

// The drawing the rule is read from: rows top to bottom, each naming what is in src/.
TEST_F(IncludeRules, TheReadmeDrawsTheRowsOfSrc)
{
    const Rows rows = layoutRows(readmePath(root));
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.first(), QStringList{"main.cpp"});
    EXPECT_EQ(rows.last(), (QStringList{"platform", "pdfpages", "pagetrial"}));
    QStringList drawn;
    for (const QStringList &row : rows)
        drawn << row;
    for (const QString &folder : drawn)
        EXPECT_TRUE(QFileInfo::exists(root + u'/' + folder)) << folder.toStdString() << " is not in src/";
    EXPECT_EQ(drawn.size(), QSet<QString>(drawn.begin(), drawn.end()).size()) << drawn.join(u' ').toStdString();
}

TEST_F(IncludeRules, PlatformAndSettingsIncludeNoWidgetHeader)
{
    const QSet<QString> widgetHeaders = qtWidgetHeaders();
    ASSERT_TRUE(widgetHeaders.contains(QStringLiteral("QWidget"))) << "Qt Widgets' headers not found";
    QStringList offenders;
    for (const Include &inc : includes) {
        if ((inc.folder == QLatin1String("platform") || inc.folder == QLatin1String("settings"))
            && isWidgetHeader(inc, widgetHeaders))
            offenders << inc.file + QStringLiteral(": ") + inc.target;
    }
    EXPECT_TRUE(offenders.isEmpty()) << "platform/ and settings/ hold no window:\n"
                                     << offenders.join(u'\n').toStdString();
}

// The cycle search itself, on small graphs.
TEST(IncludeCycles, FoundThroughAnyNumberOfFolders)
{
    const QSet<QString> folders{"app", "a", "b", "c"};
    const struct {
        const char *name;
        QList<Include> includes;
        QStringList cycles;
    } cases[] = {
        {"none", {{"app/W.cpp", "app", "a/P.h"}, {"a/P.cpp", "a", "b/X.h"}}, {}},
        {"direct", {{"app/W.cpp", "app", "a/P.h"}, {"a/P.cpp", "a", "app/W.h"}}, {"app -> a -> app"}},
        {"through two",
         {{"app/W.cpp", "app", "a/P.h"}, {"a/P.cpp", "a", "b/X.h"}, {"b/X.cpp", "b", "app/App.h"}},
         {"app -> a -> b -> app"}},
        {"own folder and outside src", {{"app/W.cpp", "app", "app/W.h"}, {"a/P.cpp", "a", "gtest/gtest.h"}}, {}},
    };
    for (const auto &c : cases) {
        QStringList found = cyclesThrough(folderGraph(c.includes, folders), "app");
        found.sort();
        QStringList expected = c.cycles;
        expected.sort();
        EXPECT_EQ(found, expected) << c.name;
    }
}

TEST(IncludeCycles, EveryCycleOfTheTreeIsFound)
{
    const QSet<QString> folders{"platform", "settings", "port", "widgets", "install"};
    const struct {
        const char *name;
        QList<Include> includes;
        QStringList cycles;
    } cases[] = {
        {"layers one way",
         {{"settings/R.cpp", "settings", "platform/P.h"}, {"port/F.h", "port", "settings/R.h"},
          {"widgets/W.cpp", "widgets", "settings/R.h"}, {"install/I.cpp", "install", "port/F.h"},
          {"install/I.cpp", "install", "widgets/W.h"}},
         {}},
        {"planted: the bottom reaches the top",
         {{"settings/R.cpp", "settings", "platform/P.h"}, {"port/F.h", "port", "settings/R.h"},
          {"install/I.cpp", "install", "port/F.h"}, {"platform/P.cpp", "platform", "install/I.h"}},
         {"install -> port -> settings -> platform -> install"}},
        {"two apart",
         {{"settings/R.cpp", "settings", "port/F.h"}, {"port/F.h", "port", "settings/R.h"},
          {"widgets/W.cpp", "widgets", "install/I.h"}, {"install/I.cpp", "install", "widgets/W.h"}},
         {"install -> widgets -> install", "port -> settings -> port"}},
        {"a system header of the same name is no folder",
         {{"settings/R.cpp", "settings", "port/F.h"}, {"port/F.h", "port", "settings/R.h", true}},
         {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(allCycles(folderGraph(c.includes, folders)), c.cycles) << c.name;
}

TEST(IncludeCycles, APlantedCycleInACopyOfTheTreeIsFound)
{
    QSet<QString> folders;
    for (const QString &d : QDir(sourceRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders.insert(d);
    QList<Include> includes = includesOf(sourceRoot());
    ASSERT_TRUE(allCycles(folderGraph(includes, folders)).isEmpty());
    includes.append({"platform/Paths.cpp", "platform", "app/App.h"});
    const QStringList cycles = allCycles(folderGraph(includes, folders));
    EXPECT_FALSE(cycles.isEmpty());
    for (const QString &cycle : cycles)
        EXPECT_TRUE(cycle.contains(QLatin1String("app -> ")) && cycle.contains(QLatin1String("platform")))
            << cycle.toStdString();
}

TEST(IncludeCycles, WidgetHeadersAreToldApart)
{
    const QSet<QString> widgetHeaders{"QWidget", "QLineEdit"};
    const struct {
        Include include;
        bool widget;
    } cases[] = {
        {{"settings/A.cpp", "settings", "QWidget", true}, true},
        {{"settings/A.cpp", "settings", "QtWidgets/QLineEdit", true}, true},
        {{"settings/A.cpp", "settings", "widgets/Sheet.h", false}, true},
        {{"settings/A.cpp", "settings", "QString", true}, false},
        {{"settings/A.cpp", "settings", "settings/QWidget", false}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isWidgetHeader(c.include, widgetHeaders), c.widget) << c.include.target.toStdString();
}

// The row rule itself, on a small drawing.
TEST(IncludeLayers, OnlyEdgesToALowerRowPass)
{
    const Rows rows{{"main.cpp"}, {"app"}, {"a", "b"}, {"base"}};
    const QSet<QString> folders{"app", "a", "b", "base", "alone"};
    const struct {
        Include include;
        QString fault; // empty: allowed
    } cases[] = {
        {{"main.cpp", "main.cpp", "app/App.h"}, ""},
        {{"app/App.cpp", "app", "base/B.h"}, ""},
        {{"a/A.cpp", "a", "base/B.h"}, ""},
        {{"a/A.cpp", "a", "a/A.h"}, ""},
        {{"base/B.cpp", "base", "QString", true}, ""},
        {{"base/B.cpp", "base", "app/App.h", true}, ""},
        {{"base/B.cpp", "base", "a/A.h"}, "base/B.cpp: a/A.h (a stands above base)"},
        {{"app/App.cpp", "app", "main.cpp"}, "app/App.cpp: main.cpp (main.cpp stands above app)"},
        {{"a/A.cpp", "a", "b/B.h"}, "a/A.cpp: b/B.h (b stands on the same row)"},
        {{"alone/main.cpp", "alone", "base/B.h"}, "alone/main.cpp: base/B.h (alone has no row in the layout)"},
        {{"a/A.cpp", "a", "alone/X.h"}, "a/A.cpp: alone/X.h (alone has no row in the layout)"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(layerFaults({c.include}, folders, rows).join(u'\n').toStdString(), c.fault.toStdString())
            << c.include.file.toStdString() << ": " << c.include.target.toStdString();
    }
    EXPECT_TRUE(layerFaults({{"base/B.cpp", "base", "a/A.h"}}, folders, rows, {"base/B.cpp: a/A.h"}).isEmpty());
}

// The checker run on a copy of src/ with include lines planted in it.
class PlantedTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        copy = dir.filePath(QStringLiteral("src"));
        const QDir from(sourceRoot());
        QDirIterator it(sourceRoot(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = copy + u'/' + from.relativeFilePath(path);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
        }
        rows = layoutRows(readmePath(sourceRoot()));
        ASSERT_FALSE(rows.isEmpty());
        ASSERT_TRUE(checkTree(copy, rows).layers.isEmpty());
    }

    void plant(const QString &file, const QString &line)
    {
        QFile f(copy + u'/' + file);
        ASSERT_TRUE(f.exists()) << file.toStdString();
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_GT(f.write(QStringLiteral("\n%1\n").arg(line).toUtf8()), 0);
    }

    QTemporaryDir dir;
    QString copy;
    Rows rows;
};

TEST_F(PlantedTree, AnEdgeUpOrAcrossIsFoundInEveryForm)
{
    const struct {
        const char *file;
        const char *line;
        QString fault; // empty: allowed
    } cases[] = {
        {"platform/Paths.cpp", R"(#include "settings/LabelSize.h")", "platform/Paths.cpp: settings/LabelSize.h (settings stands above platform)"},
        {"settings/LabelSize.cpp", R"(#include "../sizes/SizeList.h")", "settings/LabelSize.cpp: sizes/SizeList.h (sizes stands above settings)"},
        {"port/Wizard.cpp", R"(#include <install/InstallPage.h>)", "port/Wizard.cpp: install/InstallPage.h (install stands above port)"},
        {"install/InstallPage.cpp", R"(#  include "../widgets/../import/printerSelWindow.h")", "install/InstallPage.cpp: import/printerSelWindow.h (import stands above install)"},
        {"wizard/AliasPage.cpp", R"(#include "../discovery/DeviceRows.h")", "wizard/AliasPage.cpp: discovery/DeviceRows.h (discovery stands on the same row)"},
        {"admin/errors.cpp", R"(#include "../guide/PageBounds.h")", "admin/errors.cpp: guide/PageBounds.h (guide stands on the same row)"},
        {"pdfpages/main.cpp", R"(#include "../platform/Paths.h")", "pdfpages/main.cpp: platform/Paths.h (platform stands on the same row)"},
        // The own folder, written bare, and a header outside src/ of a folder's name.
        {"app/App.cpp", R"(#include "Window1.h")", ""},
        {"platform/Paths.cpp", R"(#include <app/NotThere.h>)", ""},
        {"app/App.cpp", R"(#include "../settings/LabelSize.h")", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QString file = QString::fromLatin1(c.file);
        const QString path = copy + u'/' + file;
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        plant(file, QString::fromLatin1(c.line));
        EXPECT_EQ(checkTree(copy, rows).layers.join(u'\n').toStdString(), c.fault.toStdString());

        QFile restore(path);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(restore.write(before), before.size());
    }
}

TEST_F(PlantedTree, ACycleIsFound)
{
    // settings/ is below maintenance/, which includes it.
    plant(QStringLiteral("settings/LabelSize.cpp"), QStringLiteral(R"(#include "../maintenance/QueueList.h")"));
    const TreeFaults faults = checkTree(copy, rows);
    EXPECT_EQ(faults.layers.join(u'\n').toStdString(),
              "settings/LabelSize.cpp: maintenance/QueueList.h (maintenance stands above settings)");
    EXPECT_TRUE(std::any_of(faults.cycles.begin(), faults.cycles.end(),
                            [](const QString &cycle) { return cycle.startsWith(QLatin1String("maintenance -> settings -> maintenance")); }))
        << faults.cycles.join(u'\n').toStdString();

    // Two folders of one row that reach each other, through includes written from src/ and from beside.
    plant(QStringLiteral("wizard/AliasPage.cpp"), QStringLiteral(R"(#include "discovery/DeviceRows.h")"));
    plant(QStringLiteral("discovery/DeviceRows.cpp"), QStringLiteral(R"(#include "../wizard/AliasPage.h")"));
    const QStringList cycles = checkTree(copy, rows).cycles;
    EXPECT_TRUE(cycles.contains(QStringLiteral("discovery -> wizard -> discovery"))) << cycles.join(u'\n').toStdString();
}

} // namespace
