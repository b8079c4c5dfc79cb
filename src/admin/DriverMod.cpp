/*
 * Keeps the driver's installed items matching the copies under the bundle's Resources folder.
 * checkDriverParts shows the wait sheet and first checks that every source exists. If all do, it
 * passes each name from componentNames to checkDriverInstallation. That routine hands Icons and
 * LaunchD to their own routines and sends the rest through the kComponents table to
 * checkComponent. Each item goes through the same steps: checkNewer removes an outdated copy, a
 * missing one is copied, then owner and mode 755 are set, each shell step confirmed on disk
 * afterwards. Failures that stop an item are appended to fileErrors, which checkDriverParts lists
 * before asking to quit; permission failures are only shown.
 */
#include "admin/DriverMod.h"

#include "admin/MainMod.h"
#include "admin/collectWindow.h"
#include "admin/errors.h"
#include "platform/Autostart.h"
#include "platform/FolderItem.h"
#include "platform/InputDrop.h"
#include "platform/Notifier.h"
#include "platform/Overrides.h"
#include "platform/Paths.h"
#include "platform/PlatformWords.h"
#include "platform/ShellQuote.h"
#include "port/MainWindowPort.h"
#include "settings/AppState.h"
#include "settings/UtilityMod.h"
#include "widgets/ProgressWheel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>

#include <optional>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace DriverMod {

// Every addError lands here; a non-empty list at the end of checkDriverParts is what opens the
// error window and leads to the quit.
QStringList fileErrors;

namespace {

using MainMod::NotNilAndDoesntExist;
using MainMod::NotNilAndExists;

// Compared as text with FolderItem::permissions, both for installed items and for the support
// folder's check.
constexpr const char *kWanted = "755";

// A path as the shell would take it, blanks and the shell's other special characters
// escaped with a backslash; message texts name items this way.
QString shellPath(const QString &path)
{
    static const QString special = QStringLiteral(" \t\n!\"#$&'()*,;<=>?[\\]^`{|}~");
    QString out;
    for (const QChar c : path) {
        if (special.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

// Every layout path, including those starting with ~, goes through Paths::system before it is
// tested or handed to a command.
QString system(const QString &path) { return Paths::system(path); }

void addError(const QString &text) { fileErrors << text; }

// A message shown here does not stop the run; only addError entries make checkDriverParts open the
// error window and quit.
void tell(const QString &text) { Notifier::message(text, MainWindowPort::currentSheetParent()); }

QString waitText(const QString &firstLine)
{
    // Two line ends between the headline and the wait line leave one blank line on the sheet.
    return firstLine + UtilityMod::eol + UtilityMod::eol + QStringLiteral("Please Wait");
}

// One component that is copied as a single item.
struct Component {
    // Full path of the item to copy; for the utility it is the running bundle itself.
    QString source;
    // System path of the installed copy, which checkNewer compares by time and may remove.
    QString installed;
    QString destination;   // a folder, ending in "/"
    QString owner;
    // The three error texts stop the component and go to fileErrors; permsMessage is only shown
    // with tell.
    QString removeError;
    QString copyError;
    QString ownerError;
    QString permsMessage;
};

// The single-item components. In paths "%R" is the raster filter's name, read at
// check time since SetDriverType may change it, and "%B" the installed utility's name; a
// null source is the running bundle itself. A null perms message names the item.
struct ComponentRow {
    const char *name;
    const char *source;        // under Resources/Tolvane
    const char *installed;     // system path
    const char *destination;   // system path of the folder it is copied into
    const char *owner;
    const char *removeError;
    const char *copyError;
    const char *ownerError;
    const char *permsMessage;
};

// Row order does not set check order; componentNames does, placing Icons between Framework and PDE
// and LaunchD last. component() finds a row by name, ignoring case. The two Backend rows copy the
// same source to two places.
constexpr ComponentRow kComponents[] = {
    {"Backend Cups", "Backend/tusb", "/usr/libexec/cups/backend/tusb", "/usr/libexec/cups/backend/", "root:admin",
     "Could not remove old cups tusb", "Could not copy updated cups tusb", "Could not set owner on cups tusb", nullptr},
    {"Backend", "Backend/tusb", "/Library/Printers/Tolvane/Backend/tusb", "/Library/Printers/Tolvane/Backend/",
     "root:admin", "Could not remove old tusb", "Could not copy updated tusb", "Could not set owner on tusb", nullptr},
    {"Filter", "Filters/%R", "/Library/Printers/Tolvane/Filters/%R", "/Library/Printers/Tolvane/Filters/",
     "root:wheel", "Could not remove old filter", "Could not copy updated filter", "Could not set owner on filter",
     nullptr},
    {"Framework", "Frameworks/libhelp.dylib", "/Library/Printers/Tolvane/Frameworks/libhelp.dylib",
     "/Library/Printers/Tolvane/Frameworks/", "root:admin", "Could not remove old framework",
     "Could not copy updated framework", "Could not set owner on framework", "Could not set perms on Frameworks"},
    {"PDE", "TolvanePDE.bundle", "/Library/Printers/Tolvane/TolvanePDE.bundle", "/Library/Printers/Tolvane/",
     "root:admin", "Could not remove old PDE", "Could not copy updated PDE", "Could not set owner on PDE",
     "Could not set perms on PDE"},
    {"Utility", nullptr, "/Library/Printers/Tolvane/Utility/%B", "/Library/Printers/Tolvane/Utility/", "root:admin",
     "Could not remove old Utility", "Could not copy updated Utility", "Could not set owner on Utility",
     "Could not set perms on Utility"},
    {"Helper", "Helpers/TLibHelper.app", "/Library/Application Support/Tolvane/Helpers/TLibHelper.app",
     "/Library/Application Support/Tolvane/Helpers/", "root:admin", "Could not remove old helper",
     "Could not copy updated helper", "Could not set owner on Helper", "Could not set perms on Helper"},
};

// Builds a fresh Component on each call, so %R takes the raster name current at that moment. An
// unknown name gives nullopt, and checkDriverInstallation then does nothing.
std::optional<Component> component(const QString &name)
{
    for (const ComponentRow &row : kComponents) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) != 0)
            continue;
        const QString bundle = UtilityMod::applicationBundle();
        const auto fill = [&](const char *text) {
            return QString::fromLatin1(text)
                .replace(QLatin1String("%R"), UtilityMod::rasterName)
                .replace(QLatin1String("%B"), QLatin1String(PlatformWords::kApplicationName));
        };
        Component c;
        // A row without a source stands for the running bundle; other sources are joined under
        // sourceFolder after %R and %B are filled in.
        c.source = row.source ? sourceFolder() + u'/' + fill(row.source) : bundle;
        c.installed = system(fill(row.installed));
        c.destination = system(QLatin1String(row.destination));
        c.owner = QLatin1String(row.owner);
        c.removeError = QLatin1String(row.removeError);
        c.copyError = QLatin1String(row.copyError);
        c.ownerError = QLatin1String(row.ownerError);
        // The first three rows have no message, so for them a failure reads "Could not set perms
        // on " followed by the installed path with blanks escaped.
        c.permsMessage = row.permsMessage ? QString::fromLatin1(row.permsMessage)
                                          : QStringLiteral("Could not set perms on ") + shellPath(c.installed);
        return c;
    }
    return std::nullopt;
}

// Mode 755, recursively, when the item's mode differs; false when it still differs.
bool makeMode755(const QString &item)
{
    // Looking first means an item already at 755 needs no administrator command. The second look
    // confirms the change held, since a successful command alone is not taken as proof.
    if (FolderItem::permissions(item) == QLatin1String(kWanted))
        return true;
    MainMod::doSecureShell(QStringLiteral("/bin/chmod -R 755 ") + Shell::quote(item), MainMod::Kind::Files);
    return FolderItem::permissions(item) == QLatin1String(kWanted);
}

// Why a copy into the folder failed, as a second line: the folder and the system's
// error when the folder cannot be reached; empty otherwise.
QString copyFailureCause(const QString &destination)
{
    // cleanPath drops the trailing slash, so stat looks at the folder itself.
    const QString folder = QDir::cleanPath(destination);
    struct stat info {};
    // stat follows links, so a link to a folder counts as reachable; when it fails, the text comes
    // from errno.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    // Something other than a folder at that path gives the path and the system's not-a-directory
    // text.
    if (!S_ISDIR(info.st_mode))
        return folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOTDIR));
    return QString();
}

QString withCause(const QString &firstLine, const QString &cause)
{
    // An empty cause leaves the first line alone; otherwise the cause becomes a second line under
    // it.
    return cause.isEmpty() ? firstLine : firstLine + u'\n' + cause;
}

// The utility's own copy is the bundle's executable and Resources folder, not the whole
// folder it runs from (for a build tree, everything built). The copy's folder takes the
// bundle's time, which tells a current copy from an outdated one.
bool copyUtility(const QString &bundle, const QString &installed)
{
    const QString executable = bundleExecutable();
    const QString resources = UtilityMod::reasourcesLoc();
    const QString bin = installed + QStringLiteral("/bin");
    const QString copiedResources = installed + QStringLiteral("/Resources");
    // One command line joined with &&, so it stops at the first failing step. mkdir -p makes bin
    // and Resources, and cp -p keeps modes and times. Copying Resources/. brings the folder's
    // contents, hidden items included. Finally touch -r gives the copy's folder the bundle's
    // modification time, which checkNewer compares on the next run.
    const QString line = QStringLiteral("/bin/mkdir -p ") + Shell::quote(bin) + u' ' + Shell::quote(copiedResources)
                         + QStringLiteral(" && /bin/cp -p -f ") + Shell::quote(executable) + u' '
                         + Shell::quote(bin + u'/') + QStringLiteral(" && /bin/cp -R -p -f ")
                         + Shell::quote(resources + QStringLiteral("/.")) + u' ' + Shell::quote(copiedResources)
                         + QStringLiteral(" && /usr/bin/touch -r ") + Shell::quote(bundle) + u' '
                         + Shell::quote(installed);
    // Success needs the command to succeed and both the executable and the Resources folder to be
    // found afterwards.
    return MainMod::doSecureShell(line, MainMod::Kind::Files) && QFileInfo(bin + u'/' + FolderItem::name(executable)).isFile()
           && QFileInfo(copiedResources).isDir();
}

// Copies of the utility that starts from other folders left beside the installed one: each
// holds the executable in bin/. The running bundle is left alone.
void removeOtherUtilityCopies(const QString &installed, const QString &bundle)
{
    const QFileInfo kept(installed);
    const QString executable = QFileInfo(bundleExecutable()).fileName();
    const QDir folder = kept.dir();
    // Links are not followed and hidden folders are included. Only folders holding bin/ with the
    // running executable's name count as copies.
    for (const QString &entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden)) {
        const QString copy = folder.filePath(entry);
        // The kept copy and the running bundle, compared after cleanPath, are never removed.
        if (entry == kept.fileName() || QDir::cleanPath(copy) == QDir::cleanPath(bundle)
            || !QFileInfo(copy + QStringLiteral("/bin/") + executable).isFile())
            continue;
        // Each failed removal adds its own line, so several leftover copies can give repeated
        // lines.
        if (!MainMod::ShellRemove(copy))
            addError(QStringLiteral("Could not remove old Utility"));
    }
}

void checkComponent(const QString &name, const Component &c)
{
    const bool utility = name.compare(QLatin1String("Utility"), Qt::CaseInsensitive) == 0;
    // Both paths are compared after cleanPath and ignoring case. When the installed copy is the
    // one running, the whole check is skipped, so it is never removed or replaced.
    if (utility && QDir::cleanPath(c.installed).compare(QDir::cleanPath(c.source), Qt::CaseInsensitive) == 0)
        return;   // running from the installed copy

    // False here means an outdated copy could not be removed, so nothing is copied over it.
    if (!checkNewer(c.installed, c.source)) {
        addError(c.removeError);
        return;
    }
    // Skipped when the item is current: it still exists, and only owner and mode are checked.
    if (NotNilAndDoesntExist(c.installed)) {
        // Other items are copied into the destination folder with ShellCopy and must then exist at
        // the installed path; the utility uses copyUtility instead.
        const bool copied = utility ? copyUtility(c.source, c.installed)
                                    : MainMod::ShellCopy(c.source, c.destination) && NotNilAndExists(c.installed);
        if (!copied) {
            addError(withCause(c.copyError, copyFailureCause(c.destination)));
            return;
        }
    }
    // An owner failure stops before the mode step. A mode failure is only shown and never enters
    // fileErrors, so it cannot lead to the quit.
    if (!MainMod::ShellSetOwner(c.installed, c.owner)) {
        addError(c.ownerError);
        return;
    }
    if (!makeMode755(c.installed))
        tell(c.permsMessage);
    // Other copies are cleared only after the installed one is in place and owned.
    if (utility)
        removeOtherUtilityCopies(c.installed, c.source);
}

void checkIcons()
{
    // Icons are checked item by item, each against its own modification time, rather than as one
    // component.
    const QString icons = QDir::cleanPath(system(QStringLiteral("/Library/Printers/Tolvane/Icons/")));
    const QDir source(sourceFolder() + QStringLiteral("/Icons"));
    const QStringList items = source.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name);
    for (const QString &item : items) {
        // Dot items are listed (Hidden) but skipped; they still pass through the event step below.
        if (!item.startsWith(u'.')) {
            const QString installed = icons + u'/' + item;
            // A failed removal is noted, but the item then still exists, so the existence test
            // below is false and no copy runs.
            if (!checkNewer(installed, source.filePath(item)))
                addError(QStringLiteral("Could not remove ") + shellPath(installed));
            if (NotNilAndDoesntExist(installed)
                && !(MainMod::ShellCopy(source.filePath(item), icons + u'/') && NotNilAndExists(installed))) {
                addError(withCause(QStringLiteral("Could not copy ") + item, copyFailureCause(icons)));
                return;
            }
        }
        // Pending events run once per item, while an InputDrop object is alive.
        const InputDrop busy;
        QCoreApplication::processEvents();
    }
    // Owner and mode are set once, on the whole folder, after all items.
    if (!MainMod::ShellSetOwner(icons, QStringLiteral("root:admin"))) {
        addError(QStringLiteral("Could not set owner on Icons"));
        return;
    }
    if (!makeMode755(icons))
        tell(QStringLiteral("Could not set perms on ") + shellPath(icons));
}

void checkLaunchAgent()
{
    const QString label = QLatin1String(kAgentLabel);
    const QString plist = system(QStringLiteral("~/Library/LaunchAgents/com.velmora.helper.plist"));
    const QString source = sourceFolder() + QStringLiteral("/com.velmora.helper.plist");

    // The agent is stopped and unloaded before its plist may be replaced. It is loaded and started
    // again only when checking and copying succeed; an early return leaves it stopped.
    Autostart::stop(label);
    Autostart::unload(plist);
    if (!checkNewer(plist, source)) {
        addError(QStringLiteral("Could not remove old launcher"));
        return;
    }
    // ShellCopy alone decides here: the plist path is not a folder, so ShellCopy itself checks
    // that the destination file exists.
    if (NotNilAndDoesntExist(plist) && !MainMod::ShellCopy(source, plist)) {
        addError(withCause(QStringLiteral("Could not copy updated launcher"),
                           copyFailureCause(QFileInfo(plist).path())));
        return;
    }
    Autostart::load(plist);
    Autostart::start(label);
}

// The support folder belongs to the login user and is writable by nobody else.
bool supportFolderIsTheUsers(const QString &support)
{
    // Both owner and mode must match; makeFolders checks this before and after its fix.
    return FolderItem::owner(support) == AppState::instance()->currentUser
           && FolderItem::permissions(support) == QLatin1String(kWanted);
}

// The items of Resources/Tolvane the components are copied from, missing ones first.
QStringList missingSources()
{
    QStringList missing;
    const auto need = [&](const QString &relative) {
        if (!QFileInfo::exists(sourceFolder() + u'/' + relative))
            missing << QStringLiteral("Tolvane/") + relative;
    };
    // Rows without a source (the running bundle) are not checked. %R is filled in, so the current
    // raster filter's file is the one looked for.
    for (const ComponentRow &row : kComponents) {
        if (row.source)
            need(QString::fromLatin1(row.source).replace(QLatin1String("%R"), UtilityMod::rasterName));
    }
    need(QStringLiteral("Icons"));
    need(QStringLiteral("com.velmora.helper.plist"));
    return missing;
}

} // namespace

QString bundleExecutable()
{
    // Only the file name of the running executable is kept; the folder is always the bundle's bin.
    return UtilityMod::applicationBundle() + QStringLiteral("/bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QStringList componentNames()
{
    // This is the check order. Icons and LaunchD have no table row and are handled by name in
    // checkDriverInstallation.
    return {QStringLiteral("Backend Cups"), QStringLiteral("Backend"), QStringLiteral("Filter"),
            QStringLiteral("Framework"), QStringLiteral("Icons"), QStringLiteral("PDE"),
            QStringLiteral("Utility"), QStringLiteral("Helper"), QStringLiteral("LaunchD")};
}

QString sourceFolder()
{
    return UtilityMod::reasourcesLoc() + QStringLiteral("/Tolvane");
}

void makeFolders()
{
    const QString support = system(QStringLiteral("/Library/Application Support/Tolvane/"));
    const struct {
        QString folder;
        const char *error;
    } first[] = {
        {support, "Could not create Application Support/Tolvane Folder"},
        {system(QStringLiteral("/Library/Application Support/Tolvane/Debug")),
         "Could not create Application Support/Tolvane/Debug Folder"},
    };
    // These two are made before the ownership step, so its recursive chown and chmod reach Debug
    // as well.
    for (const auto &step : first) {
        if (NotNilAndDoesntExist(step.folder) && !MainMod::ShellMakeFolder(step.folder))
            addError(QLatin1String(step.error));
    }

    // Runs only when owner or mode is off. chown gives the whole tree to the login user, go-w
    // removes group and other write below it, and the folder itself becomes 755. A failure ends
    // makeFolders, leaving the rest of the layout uncreated.
    if (!supportFolderIsTheUsers(support)) {
        const QString user = Shell::quote(AppState::instance()->currentUser);
        const QString path = Shell::quote(support);
        MainMod::doSecureShell(QStringLiteral("/bin/chown -R ") + user + u' ' + path
                                   + QStringLiteral(" && /bin/chmod -R go-w ") + path
                                   + QStringLiteral(" && /bin/chmod 755 ") + path,
                               MainMod::Kind::Files);
        if (!supportFolderIsTheUsers(support)) {
            tell(QStringLiteral("Could not set perms on App Support"));
            return;
        }
    }

    const struct {
        const char *folder;
        const char *error;
    } rest[] = {
        {"/Library/Printers/Tolvane/", "Could not create Printers/Tolvane Folder"},
        {"/Library/Printers/Tolvane/Backend/", "Could not create Printers/Tolvane/Backend/ Folder"},
        {"/Library/Printers/Tolvane/Filters/", "Could not create Printers/Tolvane/Filters/ Folder"},
        {"/Library/Printers/Tolvane/Frameworks/", "Could not create Printers/Tolvane/Frameworks/ Folder"},
        {"/Library/Printers/Tolvane/Icons/", "Could not create Printers/Tolvane/Icons/ Folder"},
        {"/Library/Printers/Tolvane/PPDS/", "Could not create Printers/Tolvane/PPDS/ Folder"},
        {"/Library/Printers/Tolvane/Utility/", "Could not create Printers/Tolvane/Utility/ Folder"},
        {"/Library/Application Support/Tolvane/Helpers/", "Could not create Tolvane/Helpers Folder"},
        {"~/Library/LaunchAgents", "Could not create LaunchAgents Folder"},
        // CUPS makes it on a real system; under a folder root nothing has.
        {"/usr/libexec/cups/backend/", "Could not create cups backend Folder"},
    };
    // Each missing folder is made with mkdir -p, so its parents come along. A failure adds a line,
    // and the next folder is still tried.
    for (const auto &step : rest) {
        const QString folder = system(QLatin1String(step.folder));
        if (NotNilAndDoesntExist(folder) && !MainMod::ShellMakeFolder(folder))
            addError(QLatin1String(step.error));
    }
}

bool checkNewer(const QString &installed, const QString &source)
{
    // A missing item, or a null or nameless path, counts as current; copying it is left to the
    // caller.
    if (!NotNilAndExists(installed))
        return true;
    const auto installedTime = FolderItem::modified(installed);
    // Only an exact match counts: an installed copy newer than its source is also removed, and an
    // unknown installed time always leads to removal.
    if (installedTime && installedTime == FolderItem::modified(source))
        return true;
    // The sheet text changes only when something is actually about to be replaced.
    collectWindow::instance()->setText(waitText(QStringLiteral("Installing Updated Driver")));
    return MainMod::ShellRemove(installed);
}

void checkDriverInstallation(const QString &name)
{
    // Icons and LaunchD are matched first; any other name goes through the table, and a name with
    // no row is ignored.
    if (name.compare(QLatin1String("Icons"), Qt::CaseInsensitive) == 0)
        checkIcons();
    else if (name.compare(QLatin1String("LaunchD"), Qt::CaseInsensitive) == 0)
        checkLaunchAgent();
    else if (const auto c = component(name))
        checkComponent(name, *c);
}

void installDriverParts()
{
    UtilityMod::RemoveOldPPDs();
    checkDriverParts();
}

void checkDriverParts()
{
    collectWindow *sheet = collectWindow::instance();
    sheet->ShowWithin(MainWindowPort::currentSheetParent());
    sheet->loader()->startAnimation();
    sheet->setText(waitText(QStringLiteral("Checking Installation")));

    // One clear line instead of a copy failure per component.
    const QStringList missing = missingSources();
    // Any missing source skips every component check, so nothing is partly installed.
    if (!missing.isEmpty()) {
        addError(QStringLiteral("The Resources folder is missing or incomplete\nLooked in ")
                 + UtilityMod::reasourcesLoc() + QStringLiteral(" for ") + missing.join(QStringLiteral(", ")));
    } else {
        for (const QString &name : componentNames())
            checkDriverInstallation(name);
    }

    // The sheet may have been replaced while the components were checked.
    collectWindow::instance()->close();

    // With no failures the function returns and the application carries on.
    if (fileErrors.isEmpty())
        return;
    errors window;
    for (const QString &entry : std::as_const(fileErrors)) {
        window.Listbox1()->addItem(entry);
        QCoreApplication::processEvents();
    }
    // exec blocks until the window is closed; only then is the quit flag set.
    window.exec();
    AppState::instance()->quiter = true;
    // Queued, so the request also holds when the event loop has not started yet.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void enableWriting(const QString &folder)
{
    if (!NotNilAndExists(folder))
        return;
    const QString user = AppState::instance()->currentUser;
    const QString group = Paths::group(QStringLiteral("admin"));
    // Owner and group are both compared ignoring case. If chown is refused or does not take, the
    // message is shown and the mode step still runs.
    const auto ownedRight = [&] {
        return FolderItem::owner(folder).compare(user, Qt::CaseInsensitive) == 0
               && FolderItem::group(folder).compare(group, Qt::CaseInsensitive) == 0;
    };
    if (!ownedRight()) {
        MainMod::doSecureShell(QStringLiteral("/bin/chown -R ") + Shell::quote(user + u':' + group) + u' '
                                   + Shell::quote(folder),
                               MainMod::Kind::Files);
        if (!ownedRight())
            tell(QStringLiteral("Could not set owner on ") + shellPath(folder));
    }
    // Writable by the login user alone: a member of the group could otherwise plant links
    // or change the queues' PPDs. Folders 755, files 644.
    if (FolderItem::permissions(folder) != QLatin1String("755")) {
        // u+rwX gives the owner read and write, plus search on folders; go-w removes group and
        // other write; go+rX adds read and folder search. For example, a folder at 775 becomes
        // 755.
        MainMod::doSecureShell(QStringLiteral("/bin/chmod -R u+rwX,go-w,go+rX ") + Shell::quote(folder),
                               MainMod::Kind::Files);
        // Only the folder's own mode is checked again, not the items inside it.
        if (FolderItem::permissions(folder) != QLatin1String("755"))
            tell(QStringLiteral("Could not set perms on ") + shellPath(folder));
    }
}

} // namespace DriverMod
