// The PDF page source over Qt PDF, in a module of its own: Qt PDF is a large library that
// only the extraction editor needs, so the application loads it when a page is first opened
// rather than at every start.
#include "extraction/PdfPageSource.h"

#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

namespace {

class QtPdfPageSource : public PdfPageSource
{
public:
    bool open(const QString &path) override
    {
        return m_document.load(path) == QPdfDocument::Error::None
            && m_document.status() == QPdfDocument::Status::Ready;
    }

    int pageCount() const override { return m_document.pageCount(); }

    QSizeF pagePointSize(int page) const override
    {
        if (page < 1 || page > m_document.pageCount())
            return QSizeF();
        return m_document.pagePointSize(page - 1);
    }

    QImage render(int page, const QSize &size) override
    {
        if (page < 1 || page > m_document.pageCount() || size.isEmpty())
            return QImage();
        QPdfDocumentRenderOptions options;
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::None);
        return m_document.render(page - 1, size, options);
    }

private:
    QPdfDocument m_document;
};

} // namespace

extern "C" Q_DECL_EXPORT PdfPageSource *tolvaneMakePdfPageSource()
{
    return new QtPdfPageSource;
}
