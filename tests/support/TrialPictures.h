#pragma once

#include "guide/PageBounds.h"
#include "pagetrial/PictureReader.h"

#include <QByteArray>
#include <QImage>

namespace TestSupport {

// A picture decoded here as the trial program decodes it for the viewer, within the page's
// picture bounds, its pixels added to `pagePixels`; a null picture for one it leaves out.
inline QImage decodePicture(const QByteArray &bytes, qint64 &pagePixels)
{
    return PictureReader::read(bytes, PageBounds::pictureBounds(), pagePixels);
}

} // namespace TestSupport
