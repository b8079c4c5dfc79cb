/*
 * Describes the application's document types. text() marks a type as registered and returns its
 * name, and nameFilter() builds a file-dialog filter from the ";"-separated extensions. The two
 * types live in function-local statics made on first call, and _Initialize calls text() on both so
 * both are flagged.
 */
#include "app/FileTypes.h"

#include <QStringList>

QString FileType::text()
{
    // Only a flag is set, on every call, and registered() reports it.
    m_registered = true;
    return Name;
}

QString FileType::nameFilter() const
{
    QStringList patterns;
    // Empty pieces are skipped and the rest trimmed, so ".PPrf;.pprf;.PPRF" gives "Printer Prefs
    // (*.PPrf *.pprf *.PPRF)".
    for (const QString &extension : Extensions.split(u';', Qt::SkipEmptyParts))
        patterns << u'*' + extension.trimmed();
    return Name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

namespace FileTypes {
namespace {

FileType makeType(const char *name, const char *extensions, const char *macType, const char *creator,
                  bool imported, const char *conformsTo, const char *identifier)
{
    FileType t;
    t.Name = QString::fromLatin1(name);
    t.Extensions = QString::fromLatin1(extensions);
    t.MacType = QString::fromLatin1(macType);
    t.MacCreator = QString::fromLatin1(creator);
    t.Imported = imported;
    t.ConformsTo = QString::fromLatin1(conformsTo);
    t.UniformTypeIdentifier = QString::fromLatin1(identifier);
    return t;
}

FileType &pdf()
{
    static FileType t = makeType("application/pdf", ".pdf", "PDF ", "prvw", true,
                                 "public.data, public.composite-content", "com.adobe.pdf");
    return t;
}

} // namespace

FileType &PrinterPrefs()
{
    static FileType t = makeType("Printer Prefs", ".PPrf;.pprf;.PPRF", "TEXT", "????", false,
                                 "public.data, public.content", "com.velmora.pprf");
    return t;
}

void _Initialize()
{
    PrinterPrefs().text();
    pdf().text();
}

} // namespace FileTypes
