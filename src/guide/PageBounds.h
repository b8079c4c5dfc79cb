#pragma once

#include "pagetrial/PictureReader.h"

#include <QSize>
#include <QStringList>

// What the HTML viewer lets Qt's rich text lay out of a page from the network. The page is
// written anew from what help pages are made of: text blocks, headings, lists, tables, links,
// pictures, bold, italic, underline and line breaks, with alignments, a table's border,
// padding and spacing of at most a few pixels, links' targets and names, cells' spans and
// pictures' addresses. Every other element's tags are dropped (its text stays), and with them
// every style, style sheet, font, size, margin and background; a script, style sheet, title or
// text area is dropped with its content. Qt's layout costs grow with the blocks, cells, text
// and runs of one direction and script it builds, tables within tables (cells and text alike)
// are laid out again per level, and a list's items cost with the square of their number; a
// page at all these bounds at once is set and painted in at most about half a second in the
// RelWithDebInfo build (README):
//   - elements nested at most kMaxDepth deep, and tables within tables at most kMaxTableDepth
//     deep: a deeper element's tags are dropped, its text stays where it is;
//   - at most kMaxElements tags (opening and closing) and kMaxText characters of text, a
//     character counted twice per table it lies within, and kRunWeight times where it starts
//     a run of another direction or script: the page ends at the first past either; a tag
//     longer than kMaxTagLength is dropped;
//   - a word (a character reference is one character of it) is given a place to break after
//     every kMaxWord characters, between grapheme clusters (never within a surrogate pair, a
//     letter and its marks or a joined emoji);
//   - a character Qt reads as structure rather than text, written or as a reference (U+2029
//     and the frame marks U+FDD0 and U+FDD1 make blocks, U+2028 a line, U+FFFC an object; a
//     null, another noncharacter, a surrogate) is replaced: a separator by a blank, the others
//     by U+FFFD;
//   - a list holds at most kMaxListItems items, and so many stand outside lists in a page; a
//     table is at most kMaxColumns wide, and the cells Qt makes of the page's tables (rows
//     times the widest row, less what spans cover), each counted twice per table it lies
//     within, are at most kMaxCells: a list or table past these ends there and the rest of
//     its text follows it;
//   - a table cell spans at most kMaxSpan columns and rows, and the spans of a page add at
//     most kMaxSpanCells cells to its tables' grids; a cell past that is written without its
//     spans;
//   - at most kMaxPictures pictures (<img>): later ones are dropped;
//   - a picture given in the page itself (a data: address) is dropped;
//   - a picture is decoded only when it is a PNG, JPEG or GIF (whose decoding costs what its
//     pixels do; a vector picture's drawing has no such bound), its size is known from its
//     header before decoding, it holds at most kMaxPicturePixels pixels and kMaxPictureSide a
//     side, the page's pictures together stay within kMaxPagePixels and, for a JPEG, it has at
//     most kMaxJpegScans scans (counted from its markers before decoding); others are not shown.
// Whatever is left out for a bound is said in a line at the end of the page (kCutNote).
namespace PageBounds {

inline constexpr int kMaxDepth = 48;
inline constexpr int kMaxTableDepth = 6;
inline constexpr int kMaxElements = 4000;
inline constexpr int kMaxText = 100000;
inline constexpr int kRunWeight = 5;
inline constexpr int kMaxTagLength = 4096;
inline constexpr int kMaxWord = 200;
inline constexpr int kMaxSpan = 100;
inline constexpr int kMaxColumns = 2 * kMaxSpan;
inline constexpr qint64 kMaxCells = 1000;
inline constexpr int kMaxListItems = 100;
inline constexpr qint64 kMaxSpanCells = 10000;
inline constexpr int kMaxPictures = 32;
inline constexpr qint64 kMaxPicturePixels = 4 * 1024 * 1024;
inline constexpr qint64 kMaxPagePixels = 16 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 4096;
// A progressive JPEG is decoded once per scan over the whole picture. Encoders write 10 scans
// for colour and 18 for four channels; 32 add some tens of milliseconds to a picture at
// kMaxPicturePixels.
inline constexpr int kMaxJpegScans = 32;

inline constexpr const char *kCutNote = "Part of this page is not shown: it is larger or deeper than this window shows.";

// A page cut to the bounds.
struct Page {
    QString html;              // what the viewer lays out
    QStringList pictures;      // the src of each <img> kept, in page order, as written
    bool cut = false;          // something was dropped or the page ended early
};

Page bound(const QString &html);

// The note said at the end of a cut page, as HTML.
QString cutNoteHtml();

// The picture bounds above, as the trial program is given them.
PictureReader::Bounds pictureBounds();

// Whether a picture of this size may be decoded when `pagePixels` are already used.
bool pictureFits(const QSize &size, qint64 pagePixels);

} // namespace PageBounds
