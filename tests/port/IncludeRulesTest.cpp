// The include lines of src/: pages and windows reach the main window through port/, so
// no folder but app/ (and main.cpp) includes app/, no folder includes another folder's
// page; no two folders include each other, through any number of others; and the
// bottom layers (platform/, settings/) hold no window, so they include no widget header.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Include {
    QString file;     // relative to src/, "wizard/StartPage.cpp"
    QString folder;   // "wizard"; "main.cpp" for the executable's file
    QString target;   // "app/Window1.h", or "QWidget" for #include <QWidget>
    bool angled = false;
};

QString sourceRoot()
{
    return QDir::cleanPath(qEnvironmentVariable("TOLVANE_TEST_SUPPORT") + QStringLiteral("/../../src"));
}

// The quoted includes; with `angled`, the <...> ones too.
QList<Include> includesOf(const QString &root, bool angled = false)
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
            if (m.hasMatch() && (angled || m.captured(1) != QLatin1String("<")))
                found.append({file, folder, m.captured(2), m.captured(1) == QLatin1String("<")});
        }
    }
    return found;
}

using Graph = QMap<QString, QSet<QString>>;

// Folder -> folders it includes from (only folders of src/).
Graph folderGraph(const QList<Include> &includes, const QSet<QString> &folders)
{
    Graph graph;
    for (const Include &inc : includes) {
        const QString to = inc.target.section(u'/', 0, 0);
        if (!inc.angled && inc.target.contains(u'/') && folders.contains(to) && to != inc.folder)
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
    if (!inc.angled)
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

class IncludeRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = sourceRoot();
        ASSERT_TRUE(QFileInfo(root + QStringLiteral("/app/Window1.h")).isFile()) << root.toStdString();
        includes = includesOf(root);
        for (const QString &d : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders.insert(d);
    }

    QString root;
    QList<Include> includes;
    QSet<QString> folders;
};

TEST_F(IncludeRules, OnlyTheApplicationIncludesApp)
{
    QStringList offenders;
    for (const Include &inc : includes) {
        if (inc.target.startsWith(QLatin1String("app/")) && inc.folder != QLatin1String("app")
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
        if (m.hasMatch() && m.captured(1) != inc.folder && inc.folder != QLatin1String("app")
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

TEST_F(IncludeRules, PlatformAndSettingsIncludeNoWidgetHeader)
{
    const QSet<QString> widgetHeaders = qtWidgetHeaders();
    ASSERT_TRUE(widgetHeaders.contains(QStringLiteral("QWidget"))) << "Qt Widgets' headers not found";
    QStringList offenders;
    for (const Include &inc : includesOf(root, true)) {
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

} // namespace
