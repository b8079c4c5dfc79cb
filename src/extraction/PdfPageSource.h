#pragma once

#include "pdfpages/ReaderLimits.h"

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
    // Why the last open or render failed, in the user's words; empty when not known.
    virtual QString failure() const { return QString(); }
};

// What one document may cost the reader: past the memory or processor time the reader's
// process ends; past the wait the utility ends it.
struct PdfReaderLimits {
    qint64 addressSpace = 2048LL * 1024 * 1024;   // bytes of the reader's address space
    int processorSeconds = 30;                     // per request
    int waitMs = 30000;                            // per request, on the clock
};

// The largest picture a page is rendered into, the reader's own bound; larger pages are
// rendered scaled down.
inline constexpr qint64 kMaxPagePixels = ReaderLimits::kMaxPixels;
inline constexpr int kMaxPageSide = ReaderLimits::kMaxSide;

// The real source: the reader program Resources/tolvane-pdf-pages, a process kept for the
// document while it is shown. Each request waits for its answer with the event loop running,
// so the windows keep working meanwhile.
std::unique_ptr<PdfPageSource> makeReaderPageSource(const PdfReaderLimits &limits = {});
