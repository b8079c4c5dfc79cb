#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QTemporaryDir>

// Real PDFs for the editor tests, written with QPdfWriter at 72 dots per inch so that the
// painter's units are points.
namespace ExtractionFixtures {

struct PdfPage {
    QPageSize size;
    // A black square's left and top edge, in points, that tells the page by its place.
    int markX = 100;
    int markY = 100;
};

// Writes the pages into dir/name and returns the file's path.
QString writePdf(const QTemporaryDir &dir, const QString &name, const QList<PdfPage> &pages);

// A PDF file written byte by byte from its objects (object 1 is the catalog): header, the
// objects, the cross-reference table and the trailer. For documents no writer would make.
QString writeRawPdf(const QTemporaryDir &dir, const QString &name, const QList<QByteArray> &objects);

// A stream object's text around `data`, with `dictionary` entries before its length.
QByteArray streamObject(const QByteArray &dictionary, const QByteArray &data);

// A zlib stream that inflates to `bytes` zero bytes.
QByteArray deflatedZeros(qint64 bytes);

// A page picture for model tests: w x h, white, with a distinct colour at (0, 0).
QImage cornerMarked(int w, int h, QRgb corner = qRgb(255, 0, 0));

// A label-like page: a white page with black boxes and lines, for screenshots.
QString writeShippingPdf(const QTemporaryDir &dir, const QString &name);

} // namespace ExtractionFixtures
