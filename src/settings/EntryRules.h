#pragma once

#include "settings/SettingsRecord.h"

#include <QString>

// The rules a printer's name, location, network address and queue name pass before they
// are stored in printerVars, and the values a settings export may bring in: the wizard,
// the settings import and the Maintenance tab all ask here. Each value ends up in the PPD's stored settings lines, and the address and
// queues in command lines and device URIs.

namespace UtilityMod {

// The CUPS queue name of a printer name: trimmed, then every blank and each of
// - & . ( ) ' ? * [ ] / \ = + < > : ; , | ! removed.
QString queueNameFor(const QString &printerName);

} // namespace UtilityMod

// The printer name (name page, alias page, import): not blank, only ASCII letters,
// digits, blanks, "@" and "-", none of the words the PPD's readers search for
// (QuasiSets::kReaderKeywords), and short enough for its queue name and its stored
// settings line. The name is stored as typed, blanks around it included.
namespace NameRule {

inline constexpr const char *kBlankMessage = "You must enter a name for the printer";
inline constexpr const char *kInvalidTitle = "Invalid characters";
inline constexpr const char *kInvalidExplanation =
    "You may only use characters A-Z, 0-9, @, - and spaces in the printer name";
inline constexpr const char *kReservedTitle = "Invalid name";

enum class Verdict {
    Accepted,
    Blank,               // nothing but white space
    InvalidCharacters,   // a character outside the allowed set
    ReservedWord,        // a word the PPD's readers search for
    TooLong,             // its queue name passes CUPS's limit, or the stored settings line cannot carry it
};

// CUPS refuses a queue name of more than 127 bytes, in lpadmin's words about printable
// characters.
inline constexpr qsizetype kMaxQueueBytes = 127;

Verdict check(const QString &name);

// The message a name too long gets: the utility's own when its queue name passes
// kMaxQueueBytes, else the PPD writer's when it cannot be stored; empty when it fits.
QString tooLongMessage(const QString &name);

// The text with every character outside the allowed set removed; the device popup
// pre-fills names through it.
QString filter(const QString &text);

} // namespace NameRule

// The location (location page, import). It reaches the stored settings line of the PPD
// (which cannot hold ";" or a double quote, nor more than 255 bytes) and the privileged
// lpadmin command, and may come pre-filled from a network device.
namespace LocationRule {

inline constexpr const char *kInvalidTitle = "Invalid characters";
inline constexpr const char *kInvalidExplanation =
    "You may not use ; or \" in the printer location";
inline constexpr const char *kReservedTitle = "Invalid location";

// The longest location, in UTF-8 bytes, that still fits one stored settings line.
qsizetype maxBytes();

// The location without control characters, cut (at a character's end) to maxBytes().
QString tidy(const QString &location);

// True when the location holds a character the stored settings cannot hold.
bool hasForbidden(const QString &location);

// The location with those characters removed.
QString withoutForbidden(const QString &location);

} // namespace LocationRule

// The network form's address (wizard and import): it goes into the device URI of the
// lpadmin line, so it must be a host with at most a port.
namespace AddressRule {

inline constexpr const char *kEnterAddress = "You must enter the printer address";
inline constexpr const char *kInvalidAddress =
    "The printer address must be a host name or an IP address, optionally followed by \":\" and a port number";

// Host and typed port of an address as typed: the host is the text before the first
// ":" and the port the text up to the next ":" (nothing trimmed), except that a
// bracketed IPv6 literal ("[::1]:9100") gives the address inside the brackets and the
// port after "]:".
struct PrinterAddress {
    QString host;
    QString port;
};
PrinterAddress split(const QString &typed);

// A host name (letters, digits, "-", "_", dot-separated labels) or an IP address.
bool isValidHost(const QString &host);

// The message that refuses an address as typed, or the empty text: a host, or a
// bracketed IPv6 address, then nothing or ":" and a port from 1 to 65535.
QString problem(const QString &typed);

} // namespace AddressRule

// Queue names: a CUPS queue's own name, and the remote queue the network form and the
// shared-printer answers put into a device URI.
namespace QueueRule {

inline constexpr const char *kEnterQueue = "You must enter a printer queue name";
inline constexpr const char *kInvalidQueue =
    "The printer queue name may not contain blanks, control characters, \\, ?, ', \" or #, "
    "and / only between two parts of the name";

// True when the text is a queue name CUPS accepts and its tools read as a queue: 1 to 127
// printable characters, none of them a blank, "/", "\", "?", "'", "\"" or "#", and no "-"
// first (cupsdisable and the other tools would take the name for options).
bool isCupsQueueName(const QString &name);

// Whether a shared printer's queue may go into a device URI: empty, or at most 127
// characters of a CUPS queue name.
bool isValidRemoteQueue(const QString &queue);

// Whether a typed queue path may go into a device URI: empty, or at most 127 characters
// of parts of a CUPS queue name joined by single "/" ("ipp/print").
bool isValidRemotePath(const QString &path);

// The message that refuses a typed queue path, or the empty text (empty is allowed).
QString problem(const QString &path);

// The queue path as a device URI holds it: what a URI path cannot hold as it stands
// ("%", letters beyond ASCII, "<", ...) percent-encoded, "/" kept.
QString uriPath(const QString &path);

} // namespace QueueRule

// The network form's Next (wizard and import), before the address is checked: the
// message that stops it, or the empty text. An empty address, or an empty queue unless
// the protocol's default is used, is asked for; an address or typed queue name that the
// stored settings could not read back (";", a double quote, a control character, a
// reader's keyword) is refused, then an address that is not a host with at most a port,
// or a queue that is no CUPS queue name.
namespace NetworkFormRule {

QString problem(const QString &address, bool useDefault, const QString &queue);

} // namespace NetworkFormRule

// What a settings export may bring into printerVars before its values reach the PPD and
// the lpadmin line: the file is written by hand as easily as by the utility.
namespace ImportedSettings {

// Shown when the record holds a value it may not; %1 is the key.
inline constexpr const char *kRefusal =
    "This settings file cannot be imported: the value of \"%1\" is not valid.";

// The first key whose value breaks its rule, or the empty text when all pass:
// numbers are decimal numbers (some may be empty), the ranges what a model can hold
// (ModelLimits), flags "True" or "False", the print
// offsets two whole numbers, Name and Location follow the name and location rules,
// Language is a short code of letters, a tusb URI's options are whole numbers. Keys
// the file does not hold are not checked.
QString invalidKey(const SettingsRecord &record);

} // namespace ImportedSettings
