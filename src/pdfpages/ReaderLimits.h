#pragma once

#include <QtGlobal>

// The largest picture the PDF reader renders a page into, at one pixel per point: the reader
// refuses a larger render, and the editor asks for larger pages scaled down to it.
namespace ReaderLimits {

inline constexpr qint64 kMaxPixels = 16LL * 1024 * 1024;
inline constexpr int kMaxSide = 16384;

} // namespace ReaderLimits
