#include "extraction/PdfPageSource.h"

#include "platform/Modules.h"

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

} // namespace

std::unique_ptr<PdfPageSource> makeQtPdfPageSource()
{
    // Loaded once, when the first page source is made; never unloaded.
    static const auto make = reinterpret_cast<MakeSource>(Modules::resolve(
        QLatin1String(Modules::kPdf), "tolvaneMakePdfPageSource", QStringLiteral("PDF pages cannot be read:")));
    if (!make)
        return std::make_unique<UnavailablePdfPageSource>();
    return std::unique_ptr<PdfPageSource>(make());
}
