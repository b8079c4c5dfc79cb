#pragma once

#include <QtGlobal>

// How the HTML viewer asks tolvane-page-trial to lay a help page out before showing it.
// The program answers "ready" once its fonts are loaded, then one line for each request:
//   page <width> <height> <margin> <wrap> <font> <style> <base> <html>   -> set
//       <width> x <height> is the inside of the viewer's frame, <margin> its document's
//       margin, <wrap> its QTextOption::WrapMode; the numbers after it are the byte lengths
//       of what follows the line: the viewer's default font (QFont::toString), its default
//       style sheet, the page's address and the page's HTML, all UTF-8
//   picture <uses> <side> <pixels> <page pixels> <scans> <address> <bytes>
//       (the last two lengths, then the address and the picture's bytes) the picture, used
//       <uses> times in the page, is decoded when it is a PNG, JPEG or GIF of at most <side>
//       pixels a side, <pixels> pixels and <scans> scans (PictureReader.h), and the page's
//       pictures, each counted once per use, stay within <page pixels>
//       -> decoded <width> <height> <format> <colours>, followed by its colour table
//          (<colours> QRgb) and its rows as a QImage of that size and QImage::Format made
//          anew holds them, each line to the next 32 bits (PictureReader::forSending,
//          writeRows) | undecodable
//   lay <note>                  (a length, then HTML put at the end of the page)
//       -> laid, then shown <processor ms>
// "lay" lays the page out with its pictures, says so, and paints what the viewer shows first;
// the processor time is the page's own, from its "page" request on. A request it cannot read
// ends the program.
namespace TrialProtocol {

inline constexpr const char *kProgram = "tolvane-page-trial";

// The most one byte string of a request may hold: more than a page and its pictures bring.
inline constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

} // namespace TrialProtocol
