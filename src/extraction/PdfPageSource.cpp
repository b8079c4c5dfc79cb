#include "extraction/PdfPageSource.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtDebug>

namespace {

// Stands in when the module cannot be loaded: every file fails to open, as one that is not
// a PDF would, and the reason is logged once.
class UnavailablePdfPageSource : public PdfPageSource
{
public:
    bool open(const QString &) override { return false; }
    int pageCount() const override { return 0; }
    QSizeF pagePointSize(int) const override { return QSizeF(); }
    QImage render(int, const QSize &) override { return QImage(); }
};

using MakeSource = PdfPageSource *(*)();

MakeSource loadModule()
{
    QLibrary module(QCoreApplication::applicationDirPath() + u'/' + pdfModuleFileName());
    const auto make = reinterpret_cast<MakeSource>(module.resolve("tolvaneMakePdfPageSource"));
    if (!make)
        qWarning().noquote() << "PDF pages cannot be read:" << module.errorString();
    return make;
}

} // namespace

QString pdfModuleFileName()
{
    return QStringLiteral("tolvane-pdf.so");
}

std::unique_ptr<PdfPageSource> makeQtPdfPageSource()
{
    // Loaded once, when the first page source is made; never unloaded.
    static const MakeSource make = loadModule();
    if (!make)
        return std::make_unique<UnavailablePdfPageSource>();
    return std::unique_ptr<PdfPageSource>(make());
}
