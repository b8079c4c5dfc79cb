#include "app/FileTypes.h"

#include <QStringList>

QString FileType::text()
{
    m_registered = true;
    return Name;
}

QString FileType::nameFilter() const
{
    QStringList patterns;
    for (const QString &extension : Extensions.split(u';', Qt::SkipEmptyParts))
        patterns << u'*' + extension.trimmed();
    return Name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

namespace FileTypes {
namespace {

FileType makePrinterPrefs()
{
    FileType t;
    t.Name = QStringLiteral("Printer Prefs");
    t.Extensions = QStringLiteral(".PPrf;.pprf;.PPRF");
    t.MacType = QStringLiteral("TEXT");
    t.MacCreator = QStringLiteral("????");
    t.Imported = false;
    t.ConformsTo = QStringLiteral("public.data, public.content");
    t.UniformTypeIdentifier = QStringLiteral("com.velmora.pprf");
    return t;
}

FileType makePdf()
{
    FileType t;
    t.Name = QStringLiteral("application/pdf");
    t.Extensions = QStringLiteral(".pdf");
    t.MacType = QStringLiteral("PDF ");
    t.MacCreator = QStringLiteral("prvw");
    t.Imported = true;
    t.ConformsTo = QStringLiteral("public.data, public.composite-content");
    t.UniformTypeIdentifier = QStringLiteral("com.adobe.pdf");
    return t;
}

FileType &pdf()
{
    static FileType t = makePdf();
    return t;
}

} // namespace

FileType &PrinterPrefs()
{
    static FileType t = makePrinterPrefs();
    return t;
}

void _Initialize()
{
    PrinterPrefs().text();
    pdf().text();
}

} // namespace FileTypes
