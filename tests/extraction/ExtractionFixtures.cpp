/*
 * Builds PDF files and page pictures for the extraction tests, all inside a caller's temporary
 * directory. writePdf and writeShippingPdf draw with QPainter on a QPdfWriter set to 72 dots per
 * inch with zero margins, so every painter coordinate is a page point. writeRawPdf assembles a
 * file byte by byte from object bodies, which streamObject and deflatedZeros can supply.
 * cornerMarked makes an in-memory page whose single coloured pixel shows where turning moves the
 * origin.
 */
#include "ExtractionFixtures.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <zlib.h>

namespace ExtractionFixtures {

QString writePdf(const QTemporaryDir &dir, const QString &name, const QList<PdfPage> &pages)
{
    // The file lives in the temporary directory, so its path is only good while that QTemporaryDir
    // exists.
    const QString path = QDir(dir.path()).filePath(name);
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page's size must be set before the painter starts, because constructing the
    // painter begins page one; this also means pages must not be empty.
    writer.setPageSize(pages.first().size);
    QPainter g(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // The size is changed before newPage so that the new page, not the finished one, takes
            // it.
            writer.setPageSize(pages.at(i).size);
            writer.newPage();
        }
        // Each page gets a 50 x 50 point black square at its own mark, so a test can tell pages
        // apart by where the square falls.
        g.fillRect(QRect(pages.at(i).markX, pages.at(i).markY, 50, 50), Qt::black);
    }
    // Ending the painter finishes and flushes the file; the path is returned whether or not
    // writing succeeded.
    g.end();
    return path;
}

QString writeRawPdf(const QTemporaryDir &dir, const QString &name, const QList<QByteArray> &objects)
{
    QByteArray pdf("%PDF-1.7\n");
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Each offset is taken before the object's header is appended, so the cross-reference
        // entry points at "N 0 obj". Object numbers follow list order from 1. The first object
        // starts at offset 9, right after the 9-byte header.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table starts at object 0 and has one entry more than the list: entry 0 is the free list
    // head with generation 65535.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // The trailer's /Root names object 1, so the first object in the list must be the catalog, and
    // startxref gives the byte where "xref" begins.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    // A failed open or a short write gives an empty path instead of a partial file's path.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QString();
    return path;
}

QByteArray streamObject(const QByteArray &dictionary, const QByteArray &data)
{
    // /Length counts only the data bytes; the newline before "endstream" is not part of the
    // stream. For data "abc" the length is 3.
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
           + "\nendstream";
}

QByteArray deflatedZeros(qint64 bytes)
{
    z_stream z{};
    // The input is one zeroed 1 MiB block fed again and again, so memory stays fixed however many
    // bytes are asked for.
    deflateInit(&z, Z_BEST_COMPRESSION);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    char buffer[1 << 16];
    // Every pass but the last feeds the whole block. For 2.5 MiB the passes feed 1 MiB, 1 MiB,
    // then 0.5 MiB with Z_FINISH. For exactly 1 MiB, or for zero, the first pass is already the
    // last. A negative count never enters the loop and gives an empty result.
    for (qint64 left = bytes; left >= 0; left -= zeros.size()) {
        const bool last = left <= zeros.size();
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(last ? left : zeros.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
        if (last)
            break;
    }
    deflateEnd(&z);
    return out;
}

QImage cornerMarked(int w, int h, QRgb corner)
{
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    // Only pixel (0, 0) differs from white, so after turning or scaling a test can find where the
    // origin went.
    page.setPixel(0, 0, corner);
    return page;
}

QString writeShippingPdf(const QTemporaryDir &dir, const QString &name)
{
    const QString path = QDir(dir.path()).filePath(name);
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter g(&writer);
    g.setPen(QPen(Qt::black, 2));
    // Instructions at the top, the label below them, as courier sites print it.
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(12);
    g.setFont(small);
    g.drawText(QPoint(40, 40), QStringLiteral("Print this page and fold along the line."));
    // A full-width fold line at 380 points divides the instructions from the label below it.
    g.drawLine(20, 380, 575, 380);
    // The label box is 288 points wide, four inches at 72 points per inch.
    const QRect label(60, 420, 288, 400);
    g.drawRect(label);
    QFont big = small;
    big.setPixelSize(28);
    big.setBold(true);
    g.setFont(big);
    g.drawText(QPoint(80, 470), QStringLiteral("PARCEL 24"));
    g.setFont(small);
    g.drawText(QPoint(80, 500), QStringLiteral("To: A. Person, 1 High Street"));
    // The 40 bars stand 6 points apart, and their widths cycle through 1, 2 and 3 points.
    for (int i = 0; i < 40; ++i)
        g.fillRect(QRect(80 + i * 6, 560, (i % 3) + 1, 90), Qt::black);
    // A solid 80-point square inside the label box.
    g.fillRect(QRect(240, 700, 80, 80), Qt::black);
    g.drawText(QPoint(80, 720), QStringLiteral("REF 0042"));
    g.end();
    return path;
}

} // namespace ExtractionFixtures
