/*
 * Turns the settings record into a single lpadmin command and runs it. connectionCode maps the
 * Connection text to a code. buildQueueInstall fills a QueueInstall plan and writes defaults back
 * into the record. Installprinter runs the plan, then looks for failures in a fixed order: the
 * plan's refusal, a refused run, lpadmin's error lines, the runner's own failure, and last,
 * whether the scheduler knows the queue. Each check runs only when the earlier ones found nothing.
 * On success it either prints a test label or reports the install finished.
 */
#include "install/QueueInstaller.h"

#include "admin/MainMod.h"
#include "install/InstallStatus.h"
#include "install/TestLabel.h"
#include "platform/CupsScheduler.h"
#include "platform/Modifiers.h"
#include "platform/Notifier.h"
#include "platform/ShellQuote.h"
#include "port/MainWindowPort.h"
#include "settings/EntryRules.h"
#include "settings/UtilityMod.h"

namespace UtilityMod {
namespace {

// Forced as both queue name and display name when the record's UPS value is 1.
const QLatin1String kUpsName("UPSThermalPrinter");
// Queue name for SalesForce records on network codes and Bonjour; those commands also get no -P
// PPD.
const QLatin1String kSalesForceQueue("ZEBRA");
// Device URI for a Backend of "port", whatever the connection code.
const QLatin1String kLocalPort("socket://localhost:6631");

bool equalsIgnoringCase(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Reads a key only when it is present; an absent key gives an empty string.
QString optionalText(const SettingsRecord &vars, const char *key)
{
    const QString k = QLatin1String(key);
    return vars.hasKey(k) ? vars.text(k) : QString();
}

// The tusb backend reads its delay, chunk size and out-of-paper check from its URI.
QString withTusbOptions(const QString &backend, const SettingsRecord &vars)
{
    if (!backend.contains(QLatin1String("tusb:"), Qt::CaseInsensitive))
        return backend;
    // For example, slowdown 5, bufsize 512 and checkOutOfPaper on append &Buf=5&Chu=512&DSp=1
    // after the fixed Opt part; blank values add nothing.
    QString uri = backend + QLatin1String("&Opt=BXVG");
    const QString slowdown = optionalText(vars, "slowdown");
    if (!slowdown.isEmpty())
        uri += QLatin1String("&Buf=") + slowdown;
    const QString bufsize = optionalText(vars, "bufsize");
    if (!bufsize.isEmpty())
        uri += QLatin1String("&Chu=") + bufsize;
    if (vars.hasKey(QStringLiteral("checkOutOfPaper")) && vars.flag(QStringLiteral("checkOutOfPaper")))
        uri += QLatin1String("&DSp=1");
    return uri;
}

// The remote part of a network address, with its default stored in the record.
QString remoteQueue(SettingsRecord &vars, qint32 code)
{
    const QString key = QStringLiteral("QueueName");
    // Blank is judged on the trimmed value, so a stored value of only spaces also gets the
    // default.
    const bool blank = vars.text(key).trimmed().isEmpty();
    if (code == kLpd && blank)
        vars.set(key, "Printer_0");
    else if (code == kIpp && blank)
        vars.set(key, "631");
    else if (code == kRawSocket) {
        // The raw socket URI carries no port; the stored value is only tidied.
        if (blank)
            vars.set(key, "9100");
        // A value that converts to 0, such as "0", is stored as empty.
        if (SettingsRecord::toInteger(vars.text(key).trimmed()) == 0)
            vars.set(key, "");
    }
    return vars.text(key);
}

QString networkScheme(qint32 code)
{
    switch (code) {
    case kLpd:
        return QStringLiteral("lpd://");
    case kIpp:
        return QStringLiteral("ipp://");
    default:
        return QStringLiteral("socket://");
    }
}

} // namespace

qint32 connectionCode(const QString &connection)
{
    if (equalsIgnoringCase(connection, "USB"))
        return kUsb;
    if (equalsIgnoringCase(connection, "Bonjour"))
        return kBonjour;
    if (equalsIgnoringCase(connection, "TCP-IP LPR/LPD"))
        return kLpd;
    if (equalsIgnoringCase(connection, "TCP-IP IPP"))
        return kIpp;
    if (equalsIgnoringCase(connection, "TCP-IP RAW (Jet Direct)"))
        return kRawSocket;
    // Unrecognised text falls back to USB, so callers always get a valid code.
    return kUsb;
}

QueueInstall buildQueueInstall(SettingsRecord &vars, qint32 code)
{
    QueueInstall plan;
    const QString ppd = optionalText(vars, "PPDLoc");
    // A blank name is refused before anything in the record changes.
    if (vars.text(QStringLiteral("Name")).trimmed().isEmpty()) {
        plan.refusal = QStringLiteral("You need to enter a printer name");
        return plan;
    }

    const QString backend = vars.text(QStringLiteral("Backend"));
    // A USB install with no Address sets no names or URI here, so its queue name stays empty and
    // the plan is refused below, unless Backend is "port".
    const bool prepared = !vars.text(QStringLiteral("Address")).isEmpty() || code != kUsb;
    if (prepared) {
        // Name is overwritten too, so later reads of Name, such as the network -D argument, see
        // the fixed name.
        if (vars.integer(QStringLiteral("UPS")) == 1) {
            vars.set(QStringLiteral("Name"), QString(kUpsName));
            plan.queueName = plan.displayName = kUpsName;
        } else {
            plan.displayName = vars.text(QStringLiteral("Name")).trimmed();
            plan.queueName = queueNameFor(plan.displayName);
        }
        if (vars.text(QStringLiteral("Location")).trimmed().isEmpty())
            vars.set(QStringLiteral("Location"), "Location");
        plan.deviceUri = withTusbOptions(backend, vars);
    }
    // A port backend replaces the device URI and names set above.
    if (equalsIgnoringCase(backend, "port")) {
        plan.deviceUri = kLocalPort;
        plan.displayName = vars.text(QStringLiteral("Name")).trimmed();
        plan.queueName = queueNameFor(plan.displayName);
    }
    const bool salesForce = vars.integer(QStringLiteral("SalesForce")) == 1;
    const QString location = vars.text(QStringLiteral("Location")).trimmed();

    if (code == kLpd || code == kIpp || code == kRawSocket) {
        // Called before the SalesForce check, so the QueueName defaults are stored in every
        // network case.
        const QString remote = remoteQueue(vars, code);
        if (salesForce)
            plan.queueName = kSalesForceQueue;
        QString uri = networkScheme(code) + vars.text(QStringLiteral("Address")).trimmed() + u'/';
        if (code != kRawSocket)
            uri += QueueRule::uriPath(remote);
        plan.command = QStringLiteral("lpadmin -p ") + Shell::quote(plan.queueName) + QStringLiteral(" -D ")
                       + Shell::quote(vars.text(QStringLiteral("Name")).trimmed()) + QStringLiteral(" -L ")
                       + Shell::quote(location);
        if (!salesForce)
            plan.command += QStringLiteral(" -P ") + Shell::quote(ppd);
        plan.command += QStringLiteral(" -E -v ") + Shell::quote(uri);
    } else {
        // Among the other codes, only Bonjour takes the fixed SalesForce name. A USB SalesForce
        // install keeps its own queue name, but still drops -P and uses that queue name as -D.
        if (salesForce && code == kBonjour)
            plan.queueName = kSalesForceQueue;
        plan.command = QStringLiteral("lpadmin -p ") + Shell::quote(plan.queueName) + QStringLiteral(" -v ")
                       + Shell::quote(plan.deviceUri) + QStringLiteral("  -L ") + Shell::quote(location);
        if (!salesForce)
            plan.command += QStringLiteral(" -P ") + Shell::quote(ppd);
        plan.command += QStringLiteral(" -D ") + Shell::quote(salesForce ? plan.queueName : plan.displayName)
                        + QStringLiteral(" -o printer-is-shared=false -E");
    }

    // lpadmin would take an empty -p for a request about no queue at all.
    if (plan.queueName.isEmpty()) {
        // Cleared so that a caller can never run a command from a refused plan.
        plan.command.clear();
        // When a name was built (prepared, or a port backend), the name itself is at fault;
        // otherwise no device was chosen.
        plan.refusal = prepared || equalsIgnoringCase(backend, "port")
                           ? QStringLiteral("The printer name must contain a letter or a digit, please enter "
                                            "another name")
                           : QStringLiteral("No printer has been selected, please go back and select your printer");
    }
    return plan;
}

QStringList lpadminErrors(const QString &output)
{
    // Matched as whole trimmed lines, so a warning with any other wording counts as an error.
    static const QStringList warnings = {
        QStringLiteral("lpadmin: Printer drivers are deprecated and will stop working in a future version of CUPS."),
        QStringLiteral("lpadmin: Raw queues are deprecated and will stop working in a future version of CUPS."),
    };
    QStringList errors;
    for (const QString &raw : output.split(u'\n')) {
        const QString line = raw.trimmed();
        // Lines that do not start with "lpadmin:" are ignored.
        if (line.startsWith(QLatin1String("lpadmin:")) && !warnings.contains(line))
            errors << line;
    }
    return errors;
}

std::optional<QString> missingQueue(const QString &queue)
{
    const std::optional<QString> missing = CupsScheduler::missingPrinter(queue);
    if (!missing)
        return std::nullopt;
    // The scheduler's words name no queue: say which one is missing.
    const QString said = missing->trimmed();
    const QString gone = QStringLiteral("The printer %1 was not created.").arg(queue);
    // For example, queue ZEBRA with no scheduler text gives "The printer ZEBRA was not created."
    return said.isEmpty() ? gone : gone + u' ' + said;
}

bool Installprinter(qint32 code, bool printTest)
{
    const QueueInstall plan = buildQueueInstall(printerVars, code);
    if (!plan.refusal.isEmpty()) {
        Notifier::message(plan.refusal, MainWindowPort::currentSheetParent());
        return false;
    }

    const MainMod::Outcome made = MainMod::run(Shell::inPlace(plan.command));
    // A refused run is reported on its own, and the output is not examined.
    if (made.refused) {
        Notifier::message(QStringLiteral("An error occurred please check your settings and try again Code: 99 ")
                              + QStringLiteral("\n\n") + QLatin1String(MainMod::kRefusalText),
                          MainWindowPort::currentSheetParent());
        return false;
    }
    // The runner answers with lpadmin's output only; the queue must be there afterwards.
    QStringList said = lpadminErrors(made.output);
    // The runner's failure text is used only when lpadmin printed no error line.
    if (said.isEmpty() && !made.done())
        said << made.failure();
    if (said.isEmpty()) {
        if (const auto missing = missingQueue(plan.queueName))
            said << *missing;
    }
    if (!said.isEmpty()) {
        Notifier::message(QStringLiteral("The printer could not be installed, please check your settings and try "
                                         "again.\n\n")
                              + said.join(u'\n'),
                          MainWindowPort::currentSheetParent());
        return false;
    }

    // Holding the Option key skips the test label and reports status 1 at once, just as when
    // printTest is false.
    if (printTest && !Modifiers::optionKey()) {
        // Status 2 shows "Printing A Test Label" before the label is made; PrintTestLabel then
        // reports 0 or 1 itself.
        reportInstallStatus(2);
        PrintTestLabel(plan.queueName);
    } else {
        reportInstallStatus(1);
    }
    return true;
}

} // namespace UtilityMod
