#pragma once

#include "extraction/Point.h"
#include "extraction/Rect.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

// The page editor's arithmetic, apart from any widget: label size, centring, the page
// picture's size and turning, crop handles, section hit tests, scroll ranges, the
// palette's thumbnails and the preview strip's cards. Whole points everywhere; where a
// real number becomes one, the fraction is dropped toward zero.
namespace EditorGeometry {

// Stored extraction settings were made with these factors, so they stay (not 72 and
// 72 / 25.4): a 4 x 6 inch label is 287 x 431 points.
inline constexpr double kPointsPerInch = 71.97290431837426;
inline constexpr double kPointsPerMM = 2.83333333333333;

// The label in points: "mm" (any letter case) means millimetres, any other unit inches.
QSize labelPoints(double width, double height, const QString &unit);

// The canvas pixel of the label's top-left corner that centres it.
QPoint centred(const QSize &canvas, const QSize &label);

// A PDF page's picture size: its size in points rounded to the nearest whole point, so
// A4 (595.276 x 841.89) is 595 x 842, the height the settings' defaults assume, rather
// than a 841 that cuts off the bottom row. The saved page size is this picture's size.
QSize pagePixels(const QSizeF &points);
// The picture a page of `page` points is rendered into: the page itself when it holds at most
// maxPixels pixels and no side is longer than maxSide, else scaled down to fit both, keeping
// its proportions; empty when a side would have no pixel left.
QSize boundedPixels(const QSize &page, qint64 maxPixels, int maxSide);

// The page picture turned clockwise by 0, 90, 180 or 270 degrees, by exact pixel copy
// (pixel (x, y) of a W x H page goes to (H-1-y, x) at 90, (W-1-x, H-1-y) at 180 and
// (y, W-1-x) at 270). Null for any other angle.
QImage turned(const QImage &page, int rotation);
// The displayed picture's size: the turned size times percent / 100, fractions dropped.
QSize displayedSize(const QSize &page, int rotation, double percent);
// The displayed picture: turned, then scaled to displayedSize; opaque RGB32.
QImage displayed(const QImage &page, int rotation, double percent);

// Crop handles: 0 top, 1 right, 2 bottom, 3 left, -1 none.
enum CropHandle { NoHandle = -1, TopHandle = 0, RightHandle = 1, BottomHandle = 2, LeftHandle = 3 };
// How far past its 3-pixel bar a handle still takes a grab.
inline constexpr int kHandleReach = 4;
// The handle whose zone holds canvas pixel (x, y); view is the label's canvas corner. A zone
// is the handle's bar and kHandleReach pixels round it; the zones' borders are outside them.
int cropHandleAt(const Rect &crop, const QPoint &view, int x, int y);
// One drag step of a handle to label point (lx, ly): the opposite edge stays; a size
// below 10 becomes 10, and a larger one stops at the label's edge.
void dragCropHandle(Rect &crop, int handle, int lx, int ly, int labelWid, int labelHei);
// The four handle bars of the crop frame at canvas rectangle frame: top, bottom, left, right.
QList<QRect> cropHandleBars(const QRect &frame);
// The pixels a crop frame at canvas rectangle frame covers: the frame and its handle bars.
QRect cropFrameArea(const QRect &frame);

// The section whose destination holds canvas pixel (x, y) (borders outside), the highest
// index first; -1 for none. Sections of zero or negative size hold no pixel.
int sectionAt(const QList<RectPtr> &from, const QList<PointPtr> &to, const QPoint &view, int x,
              int y);
// The size a section is drawn at: cut at the label's right and bottom edges when cut is set.
QSize sectionDrawSize(const Rect &from, const Point &to, int labelWid, int labelHei, bool cut);
// Qt draws rectangles of negative size mirrored: only sizes above zero are drawn.
inline bool drawable(const QSize &size) { return size.width() > 0 && size.height() > 0; }

// One scroll bar as a paint leaves it: enabled with this maximum when the label (whose
// corner already sits at view) does not fit on the canvas, else disabled at value 0.
struct ScrollAxis {
    bool enabled = false;
    int maximum = 0;
};
ScrollAxis scrollAxis(int canvasLength, int view, int labelLength);

// The palette's thumbnail of a w x h source in a cell: shrunk to leave 5 pixels a side,
// never enlarged, centred.
QRect thumbnailRect(const QSize &cell, int w, int h);
// The palette's destination text: "X: " mm, CR, "Y: " mm, rounded to hundredths.
QString destinationText(const Point &to);

// The preview strip's cards on a canvas: scale f (1, or shrunk to the canvas height less
// 20), card P x Q, cut area R x S, card top U.
struct StripLayout {
    double f = 1.0;
    int P = 0, Q = 0, R = 0, S = 0, U = 10;
};
StripLayout stripLayout(const QSize &canvas, int labelWid, int labelHei, const Rect &crop);
// Top-left corner in the displayed picture of the cut area of label (i down, j across).
QPoint stripSource(const Rect &crop, const QPoint &labelOnPage, int i, int j, int hSpace,
                   int vSpace);
// A card is blank when every pixel but those of column 0 and row 0 is #FFFFFF.
bool isBlankCard(const QImage &card);

} // namespace EditorGeometry
