/*
 * Carries out the Maintenance tab's work on files, folders and queues. Raw bytes reach a queue
 * through a file in a new temporary folder that lpr prints. Debug mode is a marker file inside the
 * support folder's Debug folder. Deleting a queue and uninstalling run their lines through
 * MainMod::run and report what failed. Re-applying settings writes printerVars' PPD before the
 * queue is installed again, and stops if that write fails. Every queue name or path placed in a
 * command is quoted first.
 */
#include "maintenance/QueueMaintenance.h"

#include "admin/DriverMod.h"
#include "admin/MainMod.h"
#include "install/QueueInstaller.h"
#include "maintenance/MaintenanceRules.h"
#include "maintenance/SettingsExport.h"
#include "platform/CupsScheduler.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/ShellQuote.h"
#include "settings/AppState.h"
#include "settings/EntryRules.h"
#include "settings/PPDWriter.h"
#include "settings/UtilityMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace QueueMaintenance {
namespace {

// QFileInfo::exists follows a link, so a dangling link reads as missing; isSymLink still counts
// it, so such a link is treated as present.
bool existsOrIsLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString debugFolder()
{
    return AppState::defaultSupportFolder() + QStringLiteral("/Debug");
}

bool sendRaw(const QString &queue, const QByteArray &bytes, QString *failure)
{
    if (!QueueRule::isCupsQueueName(queue))
        return false;
    // The XXXXXX gives a new, uniquely named folder; QTemporaryDir removes it with its file when
    // `folder` goes out of scope, after lpr has returned.
    QTemporaryDir folder(AppState::defaultSupportFolder() + QStringLiteral("/reset-XXXXXX"));
    if (!folder.isValid())
        return false;
    const QString file = folder.filePath(QStringLiteral("reset.txt"));
    if (!SafeFile::createExclusive(file, bytes))
        return false;
    // lpr has handed the bytes to the scheduler when it returns: the folder may go.
    const MainMod::Outcome sent = MainMod::run(Maintenance::rawPrintCommand(queue, file));
    // The detail is stored whether or not lpr succeeded.
    if (failure)
        *failure = sent.detail();
    return sent.done();
}

bool debugIsOn()
{
    const QString folder = debugFolder();
    return QFileInfo(folder).isDir() && QFileInfo::exists(folder + QStringLiteral("/On"));
}

QString setDebugMode(bool on)
{
    const QString folder = debugFolder();
    // A link in the Debug folder's place points where emptying it would delete others' files.
    const QFileInfo info(folder);
    // A missing folder and a linked one both return the empty text, the same answer as success.
    if (!info.isDir() || info.isSymLink())
        return {};
    const QString marker = folder + QStringLiteral("/On");
    if (on) {
        // A marker that already exists, even as a dangling link, counts as on and is not created
        // again.
        if (!existsOrIsLink(marker) && !SafeFile::createExclusive(marker, {}))
            return QStringLiteral("The debug mode could not be switched on: %1 could not be created.").arg(marker);
        return {};
    }
    const QFileInfoList items = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // Only the folder's direct entries are listed; an entry unlink cannot remove is tried with
    // rmdir, and neither failure changes the empty result.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        // unlink takes a link itself, never what it points to; rmdir takes only an empty folder.
        const QByteArray path = QFile::encodeName(items[i].absoluteFilePath());
        if (::unlink(path.constData()) != 0)
            ::rmdir(path.constData());
    }
    return {};
}

bool reapply(bool printTest)
{
    // A PPD that could not be written must not become the queue's.
    if (!UtilityMod::MakePPD(DriverMod::enableWriting))
        return false;
    // The Connection text in printerVars is turned into the connection code the installer expects.
    return UtilityMod::Installprinter(
        UtilityMod::connectionCode(UtilityMod::printerVars.text(QStringLiteral("Connection"))), printTest);
}

bool hasSettingsFile(const QString &ppdPath, const QString &description)
{
    // A listed PPD path decides on its own; the description's PPD is looked up only when no path
    // was given.
    if (!ppdPath.isEmpty())
        return QFileInfo(ppdPath).isFile();
    const std::optional<QString> named = UtilityMod::PPDFilePath(description);
    return named && QFileInfo(*named).isFile();
}

QString exportTo(const QString &path)
{
    return SettingsExport::writeFile(path, SettingsExport::exportText());
}

std::optional<QByteArray> readSettingsFile(const QString &path, bool *unreadable)
{
    if (unreadable)
        *unreadable = false;
    const QFileInfo info(path);
    // The extension is the text after the last dot, compared in lower case: "Desk.PPRF" gives
    // "pprf", and a name without any dot is compared whole.
    if (path.isEmpty() || !info.isFile() || info.fileName().section(u'.', -1).toLower() != QLatin1String("pprf"))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (unreadable)
            *unreadable = true;
        return std::nullopt;
    }
    // One byte past the bound is enough to refuse a larger file.
    return file.read(SettingsExport::kMaxFileBytes + 1);
}

QStringList deleteCommands(const QString &queue)
{
    const QString quoted = Shell::quote(queue);
    return {QStringLiteral("lpoptions -x ") + quoted, QStringLiteral("cupsreject ") + quoted,
            QStringLiteral("cupsdisable ") + quoted, QStringLiteral("lpadmin -x ") + quoted};
}

DeleteResult deleteQueue(const QString &queue, QString *failure)
{
    if (!QueueRule::isCupsQueueName(queue))
        return DeleteResult::Stopped;
    const QStringList commands = deleteCommands(queue);
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const MainMod::Outcome step = MainMod::run(commands[i]);
        if (step.done())
            continue;
        if (failure)
            *failure = step.detail();
        // With four lines, a refusal at lpoptions, cupsreject or cupsdisable (i 0 to 2) is
        // Stopped; a refusal at lpadmin, or any failure that is not a refusal, is Failed.
        return step.refused && i < commands.size() - 1 ? DeleteResult::Stopped : DeleteResult::Failed;
    }
    // lpadmin's word is not enough: the queue is gone only when the scheduler no longer lists it.
    const std::optional<QHash<QString, QString>> held = CupsScheduler::printerDescriptions();
    // Queue names are looked up in lower case; an empty optional means the scheduler could not be
    // asked, which also counts as Failed.
    if (!held || held->contains(queue.toLower())) {
        if (failure)
            *failure = held ? QStringLiteral("The printer %1 is still there.").arg(queue)
                            : QStringLiteral("The print scheduler could not be asked whether %1 is gone.").arg(queue);
        return DeleteResult::Failed;
    }
    return DeleteResult::Deleted;
}

QStringList uninstallItems()
{
    QStringList items;
    // Each listed item is turned into a system path by Paths::system.
    for (const char *item : {"/usr/libexec/cups/backend/tusb", "/Library/Internet Plug-Ins/TolvaneUPSPlugIn.plugin",
                             "/usr/libexec/cups/backend/tserial", "/Library/Application Support/Tolvane/Debug",
                             "/Library/Printers/Tolvane"})
        items << Paths::system(QLatin1String(item));
    return items;
}

QStringList uninstall()
{
    QStringList failures;
    for (const QString &path : uninstallItems()) {
        // An item that is already gone is skipped and not counted as a failure.
        if (!existsOrIsLink(path))
            continue;
        // The quoted path is removed with administrator rights using the Files kind of run.
        const MainMod::Outcome removed = MainMod::run(QStringLiteral("/bin/rm -rf ") + Shell::quote(path),
                                                      MainMod::Kind::Files);
        if (!removed.done())
            failures << removed.detail();
    }
    return failures;
}

} // namespace QueueMaintenance
