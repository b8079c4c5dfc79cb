#pragma once

#include <QString>

// A document type the application declares. The desktop learns of both types from the
// shipped tolvane-utility.desktop and tolvane-pprf.xml (shared MIME info) files; in
// the running application a type is registered once, the first time it is used as text.
class FileType
{
public:
    QString Name;           // display name, also the text of a file dialog's filter
    QString Extensions;     // each with its leading point, separated by ";"
    QString MacType;        // four characters
    QString MacCreator;     // four characters
    QString MIMEType;
    bool Imported = false;  // the type identifier belongs to another party
    QString ConformsTo;     // parent type identifiers, ", "-separated
    QString UniformTypeIdentifier;

    // Registers the type (once) and yields its Name.
    QString text();
    bool registered() const { return m_registered; }
    // A file dialog filter of the Name and the extensions: "Printer Prefs (*.PPrf ...)".
    QString nameFilter() const;

private:
    bool m_registered = false;
};

namespace FileTypes {

// Creates and registers the printer settings type and the PDF type; run once at
// start-up, before the application object.
void _Initialize();

// The printer settings export type "Printer Prefs": the same object at every call.
FileType &PrinterPrefs();

} // namespace FileTypes
