#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <algorithm>
#include <cstring>

// How a help page's picture is read: only PNG, JPEG and GIF, told by the signature, whose
// header gives a size within the bounds before a pixel is decoded. The trial program reads
// pictures so; the HTML viewer only takes the pixels it sends (forSending).
namespace PictureReader {

struct Bounds {
    int side = 0;            // the most pixels a side
    qint64 pixels = 0;       // the most pixels a picture
    qint64 pagePixels = 0;   // the most pixels of a page's pictures, each counted once per use
    // A progressive JPEG is decoded once per scan over the whole picture.
    int jpegScans = 0;
};

// The format is taken from the signature, and only its reader is tried.
inline const char *rasterFormat(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n")                         ? "png"
           : bytes.startsWith("\xff\xd8\xff")                               ? "jpeg"
           : bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a") ? "gif"
                                                                    : nullptr;
}

// The scans of a JPEG, counted up to `most + 1` as a decoder meets them: a marker is an FF
// byte followed by one that is neither 00 (an FF of entropy-coded data) nor FF (fill), and
// whatever stands between segments is skipped to the next marker, as the decoder does.
inline int jpegScans(const QByteArray &bytes, int most)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    int scans = 0;
    qsizetype i = 2;   // after the start-of-image marker
    while (i + 1 < size) {
        const uchar marker = b[i + 1];
        if (b[i] != 0xFF || marker == 0xFF || marker == 0x00) {
            ++i;
            continue;
        }
        if (marker == 0xD9)   // end of image
            break;
        // Restarts, TEM and a start of image carry no length.
        if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            i += 2;
            continue;
        }
        if (marker == 0xDA && ++scans > most)
            break;
        if (i + 3 >= size)
            break;
        // A segment's length counts its own two bytes; a scan's data follows its header.
        i += 2 + ((b[i + 2] << 8) | b[i + 3]);
    }
    return scans;
}

// Whether a picture of `size`, used `uses` times, fits when the page's pictures already hold
// `pagePixels`.
inline bool fits(const QSize &size, const Bounds &bounds, qint64 pagePixels, int uses = 1)
{
    if (!size.isValid() || size.isEmpty() || size.width() > bounds.side || size.height() > bounds.side)
        return false;
    const qint64 pixels = qint64(size.width()) * size.height();
    return pixels <= bounds.pixels && pagePixels + qint64(std::max(uses, 1)) * pixels <= bounds.pagePixels;
}

// Hands `use` the reader of the bytes' format, or gives `none` for other bytes and for a JPEG
// of more scans than `mostScans`.
template <typename Result, typename Use>
Result withReader(const QByteArray &bytes, int mostScans, Result none, const Use &use)
{
    const char *format = rasterFormat(bytes);
    if (!format || (std::strcmp(format, "jpeg") == 0 && jpegScans(bytes, mostScans) > mostScans))
        return none;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return none;
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return use(reader);
}

// Decodes a picture used `uses` times when it fits the bounds, and adds its pixels, once per
// use, to `pagePixels`; otherwise a null picture, decoding nothing past the header.
inline QImage read(const QByteArray &bytes, const Bounds &bounds, qint64 &pagePixels, int uses = 1)
{
    // One reader for the size and the pixels: its header is read once.
    const QImage picture = withReader(bytes, bounds.jpegScans, QImage(), [&](QImageReader &reader) {
        return fits(reader.size(), bounds, pagePixels, uses) ? reader.read() : QImage();
    });
    if (picture.isNull() || !fits(picture.size(), bounds, pagePixels, uses))
        return QImage();
    pagePixels += qint64(std::max(uses, 1)) * picture.width() * picture.height();
    return picture;
}

// The pixels as the trial program sends them: a picture in one of these formats goes as it
// was decoded, its colour table, if any, filled to the size the format indexes; one in
// another format goes as premultiplied ARGB32.
inline int colorsSent(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 2;
    case QImage::Format_Indexed8:
        return 256;
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 0;
    default:
        return -1;
    }
}

// The format a number names; invalid for a number no format has (a cast of one is undefined).
inline QImage::Format formatNumbered(int number)
{
    return number > QImage::Format_Invalid && number < QImage::NImageFormats ? QImage::Format(number)
                                                                            : QImage::Format_Invalid;
}

inline QImage forSending(const QImage &picture)
{
    const int colors = colorsSent(picture.format());
    if (colors < 0)
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage sent = picture;
    if (colors > 0 && sent.colorCount() != colors) {
        QList<QRgb> table = sent.colorTable();
        table.resize(colors, qRgb(0, 0, 0));
        sent.setColorTable(table);
    }
    return sent;
}

// The bytes a QImage that makes its own memory gives a line of this width and format: its
// pixels, to the next 32 bits.
inline qsizetype lineBytes(int width, QImage::Format format)
{
    return (qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
}

// Hands `write` (pointer, count) the picture's rows as the viewer's own QImage of that size
// and format holds them, whatever the length of the picture's own lines (a decoder's, or
// those of a part of a larger picture): each line's pixels, then zeros to lineBytes.
template <typename Write>
void writeRows(const QImage &picture, const Write &write)
{
    const qsizetype line = lineBytes(picture.width(), picture.format());
    if (picture.bytesPerLine() == line) {
        write(picture.constBits(), picture.sizeInBytes());
        return;
    }
    const qsizetype pixels = (qsizetype(picture.width()) * picture.depth() + 7) / 8;
    const QByteArray padding(line - pixels, '\0');
    for (int y = 0; y < picture.height(); ++y) {
        write(picture.constScanLine(y), pixels);
        write(padding.constData(), padding.size());
    }
}

} // namespace PictureReader
