#pragma once

#include "settings/EntryRules.h"
#include "settings/SettingsRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

// Turns printerVars into a CUPS queue with one privileged lpadmin line. The same line
// creates a queue and re-applies an existing one of the same name.
namespace UtilityMod {

// Connection codes of the installer.
enum ConnectionCode : qint32 {
    kUsb = 1,
    kLpd = 2,
    kIpp = 3,
    kRawSocket = 4,
    kBonjour = 5,
};

// The code of a printerVars "Connection" value (letter case ignored); anything
// unrecognised (a printer shared by another Mac, an empty value) is USB.
qint32 connectionCode(const QString &connection);

// What one installation will run, built from the record.
struct QueueInstall {
    QString queueName;     // the -p argument, and the queue the test label goes to
    QString displayName;   // the -D argument of codes 1 and 5
    QString deviceUri;     // the -v argument of codes 1 and 5
    QString command;       // the lpadmin line, every value quoted; empty when refused
    QString refusal;       // why nothing may run; empty when the command may run
};

// Builds the lpadmin line for a connection code. Changes the record as the installer
// does: "UPSThermalPrinter" as Name of a UPS printer, "Location" for a blank location,
// and the network codes' QueueName defaults. A blank name, or a queue name left empty
// (a name of removed characters only, or a USB install without a device), is refused.
QueueInstall buildQueueInstall(SettingsRecord &vars, qint32 connectionCode);

// The error lines lpadmin printed; its deprecation warnings about drivers and raw
// queues are not errors.
QStringList lpadminErrors(const QString &output);

// What the scheduler says when it does not know the queue; none when it does.
std::optional<QString> missingQueue(const QString &queue);

// Installs the queue printerVars describes (its PPD already made by MakePPD), then
// prints a test label (printTest, the Option key not held) or reports the installation
// finished to the install pages. Every failure is shown to the user: a refused name,
// refused credentials, or what CUPS said when the queue was not made. True when the
// queue is installed.
bool Installprinter(qint32 connectionCode, bool printTest);

} // namespace UtilityMod
