#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

// The pages of one PDF file, as the page editor renders them. Tests put in a fake.
class PdfPageSource
{
public:
    virtual ~PdfPageSource() = default;

    // False when the file cannot be read as a PDF document.
    virtual bool open(const QString &path) = 0;
    virtual int pageCount() const = 0;
    // Size in points of a 1-based page; empty when there is no such page.
    virtual QSizeF pagePointSize(int page) const = 0;
    // The 1-based page drawn to fill a picture of the given size; null when it cannot be.
    virtual QImage render(int page, const QSize &size) = 0;
};

// The real source, over Qt PDF, from a module beside the executable that is loaded when the
// first source is made. When the module cannot be loaded, no file opens.
std::unique_ptr<PdfPageSource> makeQtPdfPageSource();
