#include "ExtractionFixtures.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

namespace ExtractionFixtures {

QString writePdf(const QTemporaryDir &dir, const QString &name, const QList<PdfPage> &pages)
{
    const QString path = QDir(dir.path()).filePath(name);
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(pages.first().size);
    QPainter g(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(pages.at(i).size);
            writer.newPage();
        }
        g.fillRect(QRect(pages.at(i).markX, pages.at(i).markY, 50, 50), Qt::black);
    }
    g.end();
    return path;
}

QImage cornerMarked(int w, int h, QRgb corner)
{
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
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
    g.drawLine(20, 380, 575, 380);
    const QRect label(60, 420, 288, 400);
    g.drawRect(label);
    QFont big = small;
    big.setPixelSize(28);
    big.setBold(true);
    g.setFont(big);
    g.drawText(QPoint(80, 470), QStringLiteral("PARCEL 24"));
    g.setFont(small);
    g.drawText(QPoint(80, 500), QStringLiteral("To: A. Person, 1 High Street"));
    for (int i = 0; i < 40; ++i)
        g.fillRect(QRect(80 + i * 6, 560, (i % 3) + 1, 90), Qt::black);
    g.fillRect(QRect(240, 700, 80, 80), Qt::black);
    g.drawText(QPoint(80, 720), QStringLiteral("REF 0042"));
    g.end();
    return path;
}

} // namespace ExtractionFixtures
