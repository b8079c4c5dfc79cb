/*
 * Tests for installing the driver. The fixture makes a temporary root that holds the CUPS backend
 * folder, holds the fixture credentials and shows a fake main window; `start()` then runs
 * `DriverMod::makeFolders` and after it `DriverMod::installDriverParts`, as a program start does.
 * Each test checks one or more of these: the files, owners, groups and modes that land under the
 * root; the commands captured in the command log; the launchctl calls recorded by Autostart; and
 * the rows the errors window lists when steps fail. Shared state that outlives a test is cleared
 * in `SetUp` and `TearDown`: `DriverMod::fileErrors`, App's credentials and quit flag, and the
 * recorded Autostart calls.
 */
#include "admin/DriverMod.h"
#include "admin/MainMod.h"
#include "admin/collectWindow.h"
#include "admin/errors.h"
#include "app/App.h"
#include "platform/Autostart.h"
#include "platform/FolderItem.h"
#include "platform/Paths.h"
#include "platform/PlatformWords.h"
#include "platform/ShellQuote.h"
#include "settings/UtilityMod.h"

#include "AdminTestSupport.h"
#include "Artifacts.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "FakeMainWindowPort.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where each component lands, with the owner and group it gets.
struct Installed {
    // Used only as a label in failure messages; several rows share a label because a component's
    // contents are listed under it.
    const char *component;
    QString path;   // system path
    const char *owner;
    const char *group;
    bool checked;   // the item whose mode the check sets (its contents follow it only when it changes)
};

// Fixture for every test below; `EnableWriting` reuses it unchanged under its own suite name.
class DriverInstall : public ::testing::Test
{
protected:
    // The backend folder is made before anything else, so `start()` meets a system that already
    // has it; the test that removes it shows what happens otherwise.
    void SetUp() override
    {
        // The system has its CUPS backend folder; the installer only fills it.
        root.mkpath(Paths::kCupsBackendDir);
        // Puts the fixture user and password into App, so the privileged commands run with
        // credentials the runner accepts; some tests replace the password with a wrong one to get
        // refusals.
        TestSupport::holdFixtureCredentials();
        UtilityMod::SetDriverType();
        // The sheet texts compared in this file separate their lines with carriage returns, which
        // matches the end of line set here.
        UtilityMod::eol = QStringLiteral("\r");
        // `OutdatedSourceReplacesOnlyItsComponent` shows its sheet within this window, so the
        // window is given a size and shown first.
        mainWindow.resize(736, 420);
        mainWindow.show();
        // `fileErrors` and the recorded calls are static and keep what earlier tests left, so each
        // test starts them empty.
        DriverMod::fileErrors.clear();
        Autostart::clearRecordedCalls();
    }
    void TearDown() override
    {
        // The collect window is a single shared instance; closing it here means the next test's
        // check of `collectWindow::exists()` starts false.
        if (collectWindow::exists())
            collectWindow::instance()->close();
        App::instance()->userName.reset();
        App::instance()->userPass.reset();
        // Failed starts set the quit flag, and several tests check that it stays false.
        App::instance()->quiter = false;
        DriverMod::fileErrors.clear();
        // Lets the events queued by the close run before the next test begins.
        QCoreApplication::processEvents();
    }

    // The folders must exist before the parts are copied into them;
    // `AMissingBackendFolderIsNamedWithTheSystemsError` calls the two steps apart to remove a
    // folder between them.
    void start()
    {
        DriverMod::makeFolders();
        DriverMod::installDriverParts();
    }

    // Runs the start and returns the rows the errors window listed (saved as a picture
    // when named), closing it with OK.
    QStringList startListingErrors(const QString &picture = {})
    {
        // Rows are read inside the handler, while the modal is still up, because the window is
        // gone once start() returns.
        QStringList rows;
        // The handle is kept in a local until `start()` has returned, so the handler covers the
        // whole start.
        const auto listing = AdminTest::whenModalShows("errors", [&](QWidget *modal) {
            auto *window = static_cast<errors *>(modal);
            for (int i = 0; i < window->Listbox1()->count(); ++i)
                rows << window->Listbox1()->item(i)->text();
            if (!picture.isEmpty())
                TestSupport::saveGrab(window, picture);
            // Pressing OK ends the modal; only then does `start()` go on and return.
            window->PushButton1_Action();
        });
        start();
        return rows;
    }

    // Maps an absolute system path to its place under the temporary root, for example
    // `/usr/libexec/cups/backend/tusb` to the same path inside the root.
    QString at(const QString &systemPath) const { return Paths::system(systemPath); }
    QString source(const QString &relative) const { return DriverMod::sourceFolder() + "/" + relative; }
    QString plist() const { return at("~/Library/LaunchAgents/com.velmora.helper.plist"); }
    QString utility() const { return at("/Library/Printers/Tolvane/Utility/Tolvane Utility"); }

    // Rows with `checked` false are items inside a checked folder or bundle; the test checks only
    // their owner and group, not their mode.
    std::vector<Installed> components() const
    {
        return {
            {"Backend Cups", "/usr/libexec/cups/backend/tusb", "root", "lpadmin", true},
            {"Backend", "/Library/Printers/Tolvane/Backend/tusb", "root", "lpadmin", true},
            {"Filter", "/Library/Printers/Tolvane/Filters/rastertotolvaneArP", "root", "root", true},
            {"Framework", "/Library/Printers/Tolvane/Frameworks/libhelp.dylib", "root", "lpadmin", true},
            {"Icons", "/Library/Printers/Tolvane/Icons", "root", "lpadmin", true},
            {"Icons", "/Library/Printers/Tolvane/Icons/Label.png", "root", "lpadmin", false},
            {"Icons", "/Library/Printers/Tolvane/Icons/Printer.png", "root", "lpadmin", false},
            {"PDE", "/Library/Printers/Tolvane/TolvanePDE.bundle", "root", "lpadmin", true},
            {"PDE", "/Library/Printers/Tolvane/TolvanePDE.bundle/Contents/Info.plist", "root", "lpadmin", false},
            {"Utility", "/Library/Printers/Tolvane/Utility/Tolvane Utility", "root", "lpadmin", true},
            {"Helper", "/Library/Application Support/Tolvane/Helpers/TLibHelper.app", "root", "lpadmin", true},
            {"Helper", "/Library/Application Support/Tolvane/Helpers/TLibHelper.app/Contents/MacOS/TLibHelper",
             "root", "lpadmin", false},
        };
    }

    // Declared first so that the root exists before the other members are built.
    TestSupport::TempRoot root;
    TestSupport::CapturedMessages messages;
    AdminTest::CommandLog log;
    FakeMainWindowPort main;   // current() while the test runs
    // Binds to the parent inside `main`; it must be declared after `main`, or it would bind to a
    // member that is not yet built.
    QWidget &mainWindow = main.parent;
};

// `big.o` and `other-program` stand for build leftovers in the bundle; the listings of the
// installed utility further down show that neither was copied.
TEST_F(DriverInstall, FreshStartInstallsEveryComponentAsTheDriverWantsIt)
{
    // What a build tree holds beside the bundle's executable and Resources is not copied.
    const QString leftovers = UtilityMod::applicationBundle() + "/CMakeFiles";
    TestSupport::writeFile(leftovers + "/big.o", "object");
    TestSupport::writeFile(UtilityMod::applicationBundle() + "/bin/other-program", "#!/bin/sh\n", 0755);
    start();
    // Read before the leftovers are removed: removing entries changes the bundle folder's
    // modification time, and the installed copy took the time the folder had during the start.
    const auto bundleTime = FolderItem::modified(UtilityMod::applicationBundle());
    QDir(leftovers).removeRecursively();
    QFile::remove(UtilityMod::applicationBundle() + "/bin/other-program");
    // A clean start leaves no file errors, no messages and no quit flag, and never opens the
    // collect window.
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty()) << DriverMod::fileErrors.join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_FALSE(App::instance()->quiter);
    EXPECT_FALSE(collectWindow::exists());

    // Each component must exist. Its owner and group must match the row, and only the rows marked
    // `checked` must have mode 755.
    for (const Installed &c : components()) {
        const QString path = at(c.path);
        ASSERT_TRUE(QFileInfo::exists(path)) << c.component << ": " << path.toStdString();
        EXPECT_EQ(FolderItem::owner(path), c.owner) << path.toStdString();
        EXPECT_EQ(FolderItem::group(path), c.group) << path.toStdString();
        if (c.checked) {
            EXPECT_EQ(FolderItem::permissions(path), "755") << path.toStdString();
        }
    }
    // Copies keep their sources' times, which tell current from outdated later.
    EXPECT_EQ(FolderItem::modified(at("/usr/libexec/cups/backend/tusb")), FolderItem::modified(source("Backend/tusb")));
    // The copy takes the bundle's time through the `touch -r` step of the command checked at the
    // end of this test.
    EXPECT_EQ(FolderItem::modified(utility()), bundleTime);
    EXPECT_TRUE(QFile::exists(utility() + "/Resources/secureShA"));
    EXPECT_TRUE(QFile::exists(utility() + "/Resources/tolvane-pdf-pages"));
    EXPECT_TRUE(QFile::exists(utility() + "/Resources/Tolvane/Backend/tusb"));
    // Only `bin` and `Resources` are present, so `CMakeFiles` stayed behind.
    EXPECT_EQ(QDir(utility()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
              QStringList({"bin", "Resources"}));
    // Only the bundle's own executable is copied into `bin`; `other-program`, which lay beside it,
    // is not.
    EXPECT_EQ(QDir(utility() + "/bin").entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList{QFileInfo(DriverMod::bundleExecutable()).fileName()});

    // Dot-files among the icons are never copied.
    EXPECT_TRUE(QFile::exists(source("Icons/.directory")));
    // The source has `.directory`, but the installed Icons folder must not.
    EXPECT_FALSE(QFile::exists(at("/Library/Printers/Tolvane/Icons/.directory")));

    // The agent's plist keeps the mode and owner the copy gave it.
    ASSERT_TRUE(QFile::exists(plist()));
    // The plist's mode must match its source's, so nothing after the copy changes it.
    EXPECT_EQ(FolderItem::permissions(plist()), FolderItem::permissions(source("com.velmora.helper.plist")));
    // The exact order matters: the agent is stopped and unloaded before the new plist is loaded
    // and started.
    const QStringList launchctl = {
        "launchctl stop com.velmora.helper",
        "launchctl unload " + plist(),
        "launchctl load " + plist(),
        "launchctl start com.velmora.helper",
    };
    // These calls are recorded, not run.
    EXPECT_EQ(Autostart::recordedCalls(), launchctl);
    // The entry quotes the helper's path because the path contains blanks.
    const QString entry = QString::fromUtf8(TestSupport::readFile(Autostart::entryPath("com.velmora.helper")));
    EXPECT_TRUE(entry.contains("Exec=\"" + at("/Library/Application Support/Tolvane/Helpers/TLibHelper.app/Contents/MacOS/TLibHelper") + "\""))
        << entry.toStdString();

    // The support folder belongs to the login user and nobody else may write in it.
    const QString support = at("/Library/Application Support/Tolvane");
    // Owned by the login user, not root, with mode 755; the Debug folder inside it has the same
    // owner.
    EXPECT_EQ(FolderItem::owner(support), App::instance()->currentUser);
    EXPECT_EQ(FolderItem::permissions(support), "755");
    EXPECT_TRUE(QFileInfo(support + "/Debug").isDir());
    EXPECT_EQ(FolderItem::owner(support + "/Debug"), App::instance()->currentUser);
    // These two folders are made even though no component is copied into the PPDS folder.
    for (const char *folder : {"/Library/Printers/Tolvane/PPDS", "/Library/Printers/Tolvane/Utility"})
        EXPECT_TRUE(QFileInfo(at(folder)).isDir()) << folder;

    // Every value in a command line is quoted.
    const QString bin = utility() + "/bin";
    // The steps are chained with `&&`, so a failed mkdir or copy stops the steps after it. Every
    // path goes through `Shell::quote` because paths such as `Tolvane Utility` contain blanks.
    EXPECT_TRUE(log.commands().contains(
        "/bin/mkdir -p " + Shell::quote(bin) + " " + Shell::quote(utility() + "/Resources") + " && /bin/cp -p -f "
        + Shell::quote(DriverMod::bundleExecutable()) + " " + Shell::quote(bin + "/")
        + " && /bin/cp -R -p -f "
        + Shell::quote(UtilityMod::reasourcesLoc() + "/.") + " " + Shell::quote(utility() + "/Resources")
        + " && /usr/bin/touch -r " + Shell::quote(UtilityMod::applicationBundle()) + " " + Shell::quote(utility())))
        << log.commands().join("\n").toStdString();
}

// A second start finds every component current; it copies, removes, makes and changes nothing, yet
// it still restarts the agent.
TEST_F(DriverInstall, SecondStartChangesNothingButRestartsTheAgent)
{
    start();
    ASSERT_TRUE(DriverMod::fileErrors.isEmpty());
    // Clearing the log and the recorded calls leaves only the second start's work to count.
    log.clear();
    Autostart::clearRecordedCalls();

    start();
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty());
    EXPECT_EQ(log.commands("/bin/cp").size(), 0) << log.commands().join("\n").toStdString();
    EXPECT_EQ(log.commands("/bin/rm").size(), 0);
    EXPECT_EQ(log.commands("/bin/mkdir").size(), 0);
    EXPECT_EQ(log.commands("/bin/chmod").size(), 0);
    // Every owner is right already.
    EXPECT_EQ(log.commands("/bin/chown").size(), 0);
    // The same four launchctl calls as a first start: stop, unload, load and start.
    EXPECT_EQ(Autostart::recordedCalls().size(), 4);
}

// The freshness check compares times for equality. A source 120 seconds newer, or one hour older,
// counts as outdated, and only that component is replaced.
TEST_F(DriverInstall, OutdatedSourceReplacesOnlyItsComponent)
{
    start();
    ASSERT_TRUE(DriverMod::fileErrors.isEmpty());

    // Newer or older: any difference counts as outdated.
    const QString framework = source("Frameworks/libhelp.dylib");
    ASSERT_TRUE(AdminTest::setModified(framework, QFileInfo(framework).lastModified().addSecs(120)));
    // The sheet starts with the checking text; the check must switch it to the installing text
    // once it finds something to replace.
    collectWindow *sheet = collectWindow::instance();
    sheet->ShowWithin(&mainWindow);
    sheet->setText("Checking Installation\r\rPlease Wait");
    log.clear();
    // The lowercase name still selects the framework, as the single rm and single cp show.
    DriverMod::checkDriverInstallation("framework");
    EXPECT_EQ(sheet->text(), "Installing Updated Driver\r\rPlease Wait");
    // The old copy is removed, then the new one is copied.
    EXPECT_EQ(log.commands("/bin/rm").size(), 1);
    EXPECT_EQ(log.commands("/bin/cp").size(), 1);
    // After the copy, the installed framework's time equals the source's newer time.
    EXPECT_EQ(FolderItem::modified(at("/Library/Printers/Tolvane/Frameworks/libhelp.dylib")),
              FolderItem::modified(framework));
    sheet->close();

    // Through the whole check: only the PDE bundle, whose source became older.
    const QString pde = source("TolvanePDE.bundle");
    // Setting the time back by an hour also counts as outdated, so the next full start replaces
    // the bundle.
    ASSERT_TRUE(AdminTest::setModified(pde, QFileInfo(pde).lastModified().addSecs(-3600)));
    log.clear();
    start();
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty());
    // The bundle is removed as a whole. It is then copied recursively into its parent folder,
    // whose path ends in a slash.
    EXPECT_EQ(log.commands("/bin/rm"), QStringList{"/bin/rm -rf " + Shell::quote(at("/Library/Printers/Tolvane/TolvanePDE.bundle"))});
    EXPECT_EQ(log.commands("/bin/cp"),
              QStringList{"/bin/cp -R -p -f " + Shell::quote(pde) + " " + Shell::quote(at("/Library/Printers/Tolvane/"))});
}

// Mode 0775 (group-writable) and mode 0644 (not executable) both differ from 755, and each is set
// back with its own `chmod -R`, in the order the checks run.
TEST_F(DriverInstall, DriftedModesAreSetBackTo755)
{
    start();
    const QString filter = at("/Library/Printers/Tolvane/Filters/rastertotolvaneArP");
    const QString backend = at("/usr/libexec/cups/backend/tusb");
    ::chmod(QFile::encodeName(filter).constData(), 0775);
    ::chmod(QFile::encodeName(backend).constData(), 0644);
    log.clear();
    DriverMod::checkDriverInstallation("Filter");
    DriverMod::checkDriverInstallation("Backend Cups");
    EXPECT_EQ(FolderItem::permissions(filter), "755");
    EXPECT_EQ(FolderItem::permissions(backend), "755");
    EXPECT_EQ(log.commands("/bin/chmod"),
              (QStringList{"/bin/chmod -R 755 " + Shell::quote(filter), "/bin/chmod -R 755 " + Shell::quote(backend)}));
}

// With a wrong password every privileged step is refused. The errors are listed together, and then
// the quit flag is set.
TEST_F(DriverInstall, RefusedCredentialsListEveryFailureThenQuit)
{
    App::instance()->userPass = QStringLiteral("wrong");
    QStringList rows;
    const auto listing = AdminTest::whenModalShows("errors", [&](QWidget *modal) {
        auto *window = static_cast<errors *>(modal);
        for (int i = 0; i < window->Listbox1()->count(); ++i)
            rows << window->Listbox1()->item(i)->text();
        TestSupport::saveGrab(window, "errors-refused");
        // A real mouse click on OK, in place of the action call the other tests use.
        QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    });
    start();

    // The first lines; a copy into a folder that could not be made names it on a second line.
    const QStringList expected = {
        "Could not create Application Support/Tolvane Folder",
        "Could not create Application Support/Tolvane/Debug Folder",
        "Could not copy updated cups tusb",
        "Could not copy updated tusb",
        "Could not copy updated filter",
        "Could not copy updated framework",
        "Could not copy Label.png",
        "Could not copy updated PDE",
        "Could not copy updated Utility",
        "Could not copy updated helper",
        "Could not copy updated launcher",
    };
    // Only the first lines are compared, because some rows add a second line with the cause.
    QStringList firstLines;
    for (const QString &row : rows)
        firstLines << row.section(u'\n', 0, 0);
    EXPECT_EQ(firstLines, expected);
    // The window lists `fileErrors` unchanged and in the same order.
    EXPECT_EQ(DriverMod::fileErrors, rows);
    // The Backend folder was never made, so the copy's row names it with the system's error.
    EXPECT_EQ(rows.value(3), "Could not copy updated tusb\n" + at("/Library/Printers/Tolvane/Backend")
                                 + ": No such file or directory");
    // Nothing is known to be wrong with the backend folder the fixture made, so no second line is
    // added.
    EXPECT_EQ(rows.value(2), "Could not copy updated cups tusb") << "its folder is there: no cause to name";
    // The support folder's permission failure is shown as a message and does not appear among the
    // listed rows.
    EXPECT_EQ(messages.texts(), QStringList{"Could not set perms on App Support"});
    // The calls show that the agent's stop and unload happened before the failures ended the
    // start, and load and start never ran.
    EXPECT_TRUE(App::instance()->quiter);
    // The agent was stopped and unloaded, and is not loaded again.
    EXPECT_EQ(Autostart::recordedCalls(),
              (QStringList{"launchctl stop com.velmora.helper", "launchctl unload " + plist()}));
}

// mkdir runs and fails on a file where a folder should be, and the filter's copy then fails with
// Not a directory.
TEST_F(DriverInstall, CommandsThatRunButFailAreListedToo)
{
    // A file stands where the Filters folder belongs: mkdir runs and fails, and so
    // does the filter's copy.
    TestSupport::writeFile(at("/Library/Printers/Tolvane/Filters"), "not a folder");
    const QStringList rows = startListingErrors();
    EXPECT_EQ(rows, (QStringList{"Could not create Printers/Tolvane/Filters/ Folder",
                                 "Could not copy updated filter\n" + at("/Library/Printers/Tolvane/Filters")
                                     + ": Not a directory"}));
    EXPECT_TRUE(App::instance()->quiter);
}

// The support folder is owned by uid 65534 with mode 0777 and holds a world-writable file;
// `makeFolders` takes the folder back for the login user.
TEST_F(DriverInstall, SupportFolderIsTakenBackFromOtherUsers)
{
    const QString support = at("/Library/Application Support/Tolvane");
    root.mkpath("/Library/Application Support/Tolvane/Debug");
    TestSupport::writeFile(support + "/reset.txt", "x", 0666);
    ::chmod(QFile::encodeName(support).constData(), 0777);
    ::chown(QFile::encodeName(support).constData(), 65534, 65534);

    DriverMod::makeFolders();
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty());
    EXPECT_EQ(FolderItem::owner(support), App::instance()->currentUser);
    EXPECT_EQ(FolderItem::permissions(support), "755");
    // `chmod -R go-w` turns the file's mode 0666 into 0644.
    EXPECT_EQ(FolderItem::permissions(support + "/reset.txt"), "644");
    // Ownership is changed first, then group and other write is removed throughout, then the
    // folder itself is set to 755.
    EXPECT_TRUE(log.commands().contains("/bin/chown -R " + Shell::quote(App::instance()->currentUser) + " "
                                        + Shell::quote(support + "/") + " && /bin/chmod -R go-w "
                                        + Shell::quote(support + "/") + " && /bin/chmod 755 "
                                        + Shell::quote(support + "/")))
        << log.commands().join("\n").toStdString();
}

// Under a folder root nothing else makes CUPS's backend folder: the start makes it.
TEST_F(DriverInstall, UnderAFolderRootTheBackendFolderIsMadeWithTheOthers)
{
    // Under a temporary root, no CUPS install makes the backend folder. When it is removed,
    // `makeFolders` must make it, and the start then succeeds with no errors.
    const QString backends = at(Paths::kCupsBackendDir);
    ASSERT_TRUE(QDir(backends).removeRecursively());
    bool errorsShown = false;
    const auto listing = AdminTest::whenModalShows("errors", [&](QWidget *modal) {
        errorsShown = true;
        static_cast<errors *>(modal)->PushButton1_Action();
    });
    start();
    EXPECT_FALSE(errorsShown) << DriverMod::fileErrors.join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo(backends).isDir());
    EXPECT_TRUE(QFileInfo(backends + "/tusb").isFile());
    EXPECT_FALSE(App::instance()->quiter);
    EXPECT_TRUE(log.commands().contains("/bin/mkdir -p " + Shell::quote(backends + "/")))
        << log.commands().join("\n").toStdString();
}

TEST_F(DriverInstall, AMissingBackendFolderIsNamedWithTheSystemsError)
{
    // The folders are made first, so the removal below happens after the step that would make the
    // backend folder again.
    DriverMod::makeFolders();
    const QString backends = at(Paths::kCupsBackendDir);
    ASSERT_TRUE(QDir(backends).removeRecursively());
    QStringList rows;
    const auto listing = AdminTest::whenModalShows("errors", [&](QWidget *modal) {
        auto *window = static_cast<errors *>(modal);
        for (int i = 0; i < window->Listbox1()->count(); ++i)
            rows << window->Listbox1()->item(i)->text();
        // The errors window carries the application's name as its title.
        EXPECT_EQ(window->windowTitle(), QCoreApplication::applicationName());
        TestSupport::saveGrab(window, "errors-backend-folder-missing");
        window->PushButton1_Action();
    });
    // Gone after the folders' step, as on a system whose CUPS has no backend folder.
    DriverMod::installDriverParts();
    EXPECT_EQ(rows, QStringList{"Could not copy updated cups tusb\n" + backends + ": No such file or directory"});
}

// Moving the source folder away must give one row that names the first item looked for, and no
// copy at all.
TEST_F(DriverInstall, AnIncompleteResourcesFolderIsOneFailureAndCopiesNothing)
{
    const QString tolvane = DriverMod::sourceFolder();
    const QString aside = tolvane + ".aside";
    ASSERT_TRUE(QDir().rename(tolvane, aside));
    const QStringList rows = startListingErrors();
    // The folder is moved back before any assertion, so a failing one cannot leave it moved for
    // later tests.
    ASSERT_TRUE(QDir().rename(aside, tolvane));
    ASSERT_EQ(rows.size(), 1) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows[0].startsWith("The Resources folder is missing or incomplete\nLooked in "
                                   + UtilityMod::reasourcesLoc() + " for Tolvane/Backend/tusb, "))
        << rows[0].toStdString();
    EXPECT_TRUE(log.commands("/bin/cp").isEmpty());
    EXPECT_TRUE(App::instance()->quiter);
}

// Starts from other build folders left copies beside the installed one: one copy stays.
TEST_F(DriverInstall, OneInstalledUtilityStaysAndOtherCopiesGo)
{
    // Stale copies of the utility in `build` and `build-release` go, `notes` stays, and one
    // installed copy named after the application remains.
    const QString folder = at("/Library/Printers/Tolvane/Utility");
    const QString executable = QFileInfo(DriverMod::bundleExecutable()).fileName();
    for (const char *stale : {"build", "build-release"})
        TestSupport::writeFile(folder + "/" + stale + "/bin/" + executable, "old copy", 0755);
    // Not a copy of the utility: left alone.
    TestSupport::writeFile(folder + "/notes/readme.txt", "kept");

    start();
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty()) << DriverMod::fileErrors.join(" | ").toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
              QStringList({"notes", PlatformWords::kApplicationName}));
    EXPECT_TRUE(QFileInfo(utility() + "/bin/" + executable).isFile());
}

// Pointing `TOLVANE_ROOT` at the bundle's root makes the utility's system path equal the running
// bundle, so no command may copy it over itself.
TEST_F(DriverInstall, RunningFromTheInstalledCopyLeavesTheUtilityAlone)
{
    // Under this root the installed utility's place is the running bundle itself.
    AdminTest::ScopedEnv installedRoot("TOLVANE_ROOT", AdminTest::bundleRoot().toLocal8Bit());
    ASSERT_EQ(QDir::cleanPath(Paths::system("/Library/Printers/Tolvane/Utility/Tolvane Utility")),
              UtilityMod::applicationBundle());
    DriverMod::checkDriverInstallation("Utility");
    EXPECT_TRUE(log.commands().isEmpty()) << log.commands().join("\n").toStdString();
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty());
}

// A name that matches no component runs no command and records no error.
TEST_F(DriverInstall, UnknownComponentDoesNothing)
{
    DriverMod::checkDriverInstallation("Everything");
    EXPECT_TRUE(log.commands().isEmpty());
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty());
}

// Same fixture as `DriverInstall`, grouped under its own suite name.
class EnableWriting : public DriverInstall
{
};

// The folder is owned by uid 65534 with mode 0700 and holds a 0600 file. `u+rwX,go-w,go+rX` gives
// execute only to folders and to files already executable, so the folder becomes 0755 and
// `Old.PPD` becomes 0644.
TEST_F(EnableWriting, GivesTheFolderToTheLoginUserAndAdminGroup)
{
    const QString ppds = at("/Library/Printers/Tolvane/PPDS");
    root.mkpath("/Library/Printers/Tolvane/PPDS");
    TestSupport::writeFile(ppds + "/Old.PPD", "x", 0600);
    ::chown(QFile::encodeName(ppds).constData(), 65534, 65534);
    ::chmod(QFile::encodeName(ppds).constData(), 0700);

    DriverMod::enableWriting(ppds);
    EXPECT_EQ(FolderItem::owner(ppds), App::instance()->currentUser);
    EXPECT_EQ(FolderItem::group(ppds), "lpadmin");
    EXPECT_EQ(FolderItem::permissions(ppds), "755") << "no group member may plant a file there";
    EXPECT_EQ(FolderItem::permissions(ppds + "/Old.PPD"), "644");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(log.commands(),
              (QStringList{"/bin/chown -R " + Shell::quote(App::instance()->currentUser + ":lpadmin") + " " + Shell::quote(ppds),
                           "/bin/chmod -R u+rwX,go-w,go+rX " + Shell::quote(ppds)}));

    // Already right: no command at all.
    log.clear();
    // A folder whose owner, group and modes are already right gets no command.
    DriverMod::enableWriting(ppds);
    EXPECT_TRUE(log.commands().isEmpty());

    // Missing: nothing happens.
    DriverMod::enableWriting(at("/Library/Printers/Tolvane/Nothing"));
    EXPECT_TRUE(log.commands().isEmpty());
}

// With a wrong password both steps are refused. Each refusal is shown as a message, and
// `enableWriting` returns normally.
TEST_F(EnableWriting, RefusalsAreShownAndTheCallerGoesOn)
{
    // The folder's name contains a blank so that the messages show how it is escaped.
    const QString folder = root("/Library/Printers/Tolvane/PPDS dir");
    root.mkpath("/Library/Printers/Tolvane/PPDS dir");
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    App::instance()->userPass = QStringLiteral("wrong");
    DriverMod::enableWriting(folder);
    // Messages name the folder by its shell path, blanks escaped.
    const QString shellPath = QString(folder).replace(" ", "\\ ");
    EXPECT_EQ(messages.texts(), (QStringList{"Could not set owner on " + shellPath, "Could not set perms on " + shellPath}));
}

} // namespace
