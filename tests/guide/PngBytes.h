#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A PNG of the given size: one bit a pixel, so even a large one is small to send.
inline QByteArray pngBytes(int width, int height)
{
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}
