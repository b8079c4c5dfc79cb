#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>

// The bytes of `picture` written in `format` ("PNG", "JPEG").
inline QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

// A progressive JPEG of a small picture whose last scan is written again until it has `scans`
// scans: each scan is a pass over the whole picture.
inline QByteArray progressiveJpeg(int scans)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(picture));
    // Scans start at FF DA; the last runs to the end-of-image marker. Entropy-coded data
    // stuffs every FF it holds, so these bytes are markers.
    const qsizetype written = bytes.count("\xff\xda");
    EXPECT_GT(written, 1) << "not progressive";
    const qsizetype last = bytes.lastIndexOf("\xff\xda");
    EXPECT_TRUE(bytes.endsWith("\xff\xd9"));
    const QByteArray scan = bytes.mid(last, bytes.size() - 2 - last);
    bytes.insert(bytes.size() - 2, scan.repeated(std::max<qsizetype>(0, scans - written)));
    return bytes;
}
