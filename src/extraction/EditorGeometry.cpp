/*
 * Pure geometry for the page editor, with no state shared between calls. It converts label sizes
 * to points, sizes and turns the page picture, hit-tests and drags crop handles, finds the section
 * under the mouse, and lays out palette thumbnails and preview-strip cards. Each function takes
 * sizes or rectangles and returns a value, except dragCropHandle, which edits the Rect it is
 * given. displayed builds on turned and displayedSize, and cropFrameArea builds on cropHandleBars.
 */
#include "extraction/EditorGeometry.h"

#include "settings/DecimalText.h"
#include "settings/HelperMod.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace EditorGeometry {

QSize labelPoints(double width, double height, const QString &unit)
{
    // Only the unit text picks the factor, so "MM" and "mm" both mean millimetres, while "in", ""
    // or any other text means inches.
    const double factor =
        unit.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0 ? kPointsPerMM : kPointsPerInch;
    return QSize(qint32(width * factor), qint32(height * factor));
}

// Example: a canvas 894 wide and a label 287 wide give (894 - 287) / 2 = 303. A label wider than
// the canvas gives a negative corner, such as -43 for 200 against 287.
QPoint centred(const QSize &canvas, const QSize &label)
{
    // Integer division drops the fraction toward zero, as the centring does.
    return QPoint((canvas.width() - label.width()) / 2, (canvas.height() - label.height()) / 2);
}

QSize pagePixels(const QSizeF &points)
{
    return QSize(qRound(points.width()), qRound(points.height()));
}

QSize boundedPixels(const QSize &page, qint64 maxPixels, int maxSide)
{
    // An empty page returns at once, which also keeps w * h from dividing by zero below.
    if (page.isEmpty())
        return QSize();
    const double w = page.width();
    const double h = page.height();
    // f is the smallest of 1, the area factor and the two side factors. Example: a 2000 x 3000
    // page with maxPixels 1,500,000 and maxSide 4000 gives sqrt(0.25) = 0.5 against side factors 2
    // and 1.33, so the result is 1000 x 1500.
    const double f = std::min({1.0, std::sqrt(double(maxPixels) / (w * h)), maxSide / w, maxSide / h});
    if (f >= 1.0)
        return page;
    // Rounded down, so the product stays within maxPixels.
    const QSize scaled(qint32(w * f), qint32(h * f));
    // A very thin page can drop a side to 0 after scaling; that case gives an empty size rather
    // than a 0 x N one.
    return scaled.isEmpty() ? QSize() : scaled;
}

QImage turned(const QImage &page, int rotation)
{
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
        return QImage();
    // Converting first lets every scan line be read as QRgb words below.
    const QImage src = page.convertToFormat(QImage::Format_RGB32);
    const int W = src.width();
    const int H = src.height();
    if (rotation == 0)
        return src;
    const bool sideways = rotation == 90 || rotation == 270;
    // At 90 and 270 degrees the width and height swap.
    QImage out(sideways ? H : W, sideways ? W : H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        switch (rotation) {
        case 90:
            // Row y of the source becomes column H-1-y of the output, so each source pixel writes
            // into a different output line. With W 3 and H 2, pixel (0,0) lands at (1,0).
            for (int x = 0; x < W; ++x)
                reinterpret_cast<QRgb *>(out.scanLine(x))[H - 1 - y] = line[x];
            break;
        case 180: {
            QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(H - 1 - y));
            for (int x = 0; x < W; ++x)
                dst[W - 1 - x] = line[x];
            break;
        }
        default: // 270
            for (int x = 0; x < W; ++x)
                reinterpret_cast<QRgb *>(out.scanLine(W - 1 - x))[y] = line[x];
            break;
        }
    }
    return out;
}

QSize displayedSize(const QSize &page, int rotation, double percent)
{
    const bool sideways = rotation == 90 || rotation == 270;
    // Example: a 600 x 800 page at 90 degrees and 75 percent gives 800 * 0.75 by 600 * 0.75, that
    // is 600 x 450.
    const double s = percent / 100.0;
    const int w = sideways ? page.height() : page.width();
    const int h = sideways ? page.width() : page.height();
    return QSize(qint32(w * s), qint32(h * s));
}

QImage displayed(const QImage &page, int rotation, double percent)
{
    const QImage turnedPage = turned(page, rotation);
    if (turnedPage.isNull())
        return QImage();
    const QSize size = displayedSize(page.size(), rotation, percent);
    // At 100 percent the turned picture is returned without scaling.
    if (size == turnedPage.size())
        return turnedPage;
    // An empty target size returns a null image before scaled() is asked for it.
    if (size.isEmpty())
        return QImage();
    // The scaled copy is converted again, so the result is RGB32 whatever format scaling produced.
    return turnedPage.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

int cropHandleAt(const Rect &crop, const QPoint &view, int x, int y)
{
    // L and T are the crop's top-left corner in canvas pixels; the handles sit at the edge
    // midpoints.
    const double L = view.x() + crop.Left;
    const double T = view.y() + crop.Top;
    const double W = crop.Width;
    const double H = crop.Height;
    const double midX = L + W / 2.0;
    const double midY = T + H / 2.0;
    // Across its edge a zone is 2 pixels and kHandleReach a side; along it 5 and kHandleReach.
    const double across = 2 + kHandleReach;
    const double along = 5 + kHandleReach;
    const auto inside = [](double v, double from, double to) { return from < v && v < to; };
    // The zones are tested left, right, top, bottom, and the first hit wins. With kHandleReach 4
    // and a crop 10 wide, the left zone spans L-6..L+6 and the right zone L+4..L+16, so x = L+5
    // picks the left handle.
    if (inside(x, L - across, L + across) && inside(y, midY - along, midY + along))
        return LeftHandle;
    if (inside(x, L + W - across, L + W + across) && inside(y, midY - along, midY + along))
        return RightHandle;
    if (inside(x, midX - along, midX + along) && inside(y, T - across, T + across))
        return TopHandle;
    if (inside(x, midX - along, midX + along) && inside(y, T + H - across, T + H + across))
        return BottomHandle;
    return NoHandle;
}

namespace {
// The top or left edge moves to `to` (not past the label's edge); the far edge stays.
void moveNearEdge(int &start, int &size, int to)
{
    // A target below 1 snaps to 0. Example: start 20, size 50, to 30 gives size 40 and start 30,
    // so the far edge stays at 70.
    to = to < 1 ? 0 : to;
    size += start - to;
    start = to;
}
} // namespace

void dragCropHandle(Rect &c, int handle, int lx, int ly, int labelWid, int labelHei)
{
    switch (handle) {
    case TopHandle:
        moveNearEdge(c.Top, c.Height, ly);
        break;
    case LeftHandle:
        moveNearEdge(c.Left, c.Width, lx);
        break;
    case RightHandle:
        // The right and bottom handles set the size from the fixed near edge. A drag past that
        // edge gives a size of 0 or less, which the checks below raise to 10.
        c.Width = lx - c.Left;
        break;
    case BottomHandle:
        c.Height = ly - c.Top;
        break;
    default:
        return;
    }
    // Example: Top 100 and label height 431, with the bottom handle dragged to 500, give Height
    // 400. Since 100 + 400 passes 431, Height becomes 331.
    if (c.Height > 9) {
        if (c.Top + c.Height > labelHei)
            c.Height = labelHei - c.Top;
    } else {
        c.Height = 10;
    }
    if (c.Width > 9) {
        if (c.Left + c.Width > labelWid)
            c.Width = labelWid - c.Left;
    } else {
        c.Width = 10;
    }
}

QList<QRect> cropHandleBars(const QRect &frame)
{
    const int L = frame.x();
    const int T = frame.y();
    const int W = frame.width();
    const int H = frame.height();
    // Each bar is 10 x 4, centred on its edge and starting one pixel outside the frame. For a
    // frame (0,0,100,50) the top bar is (45,-1,10,4).
    return {QRect(L + (W - 10) / 2, T - 1, 10, 4), QRect(L + (W - 10) / 2, T + H - 3, 10, 4),
            QRect(L - 1, T + (H - 10) / 2, 4, 10), QRect(L + W - 3, T + (H - 10) / 2, 4, 10)};
}

QRect cropFrameArea(const QRect &frame)
{
    QRect area = frame;
    for (const QRect &bar : cropHandleBars(frame))
        area |= bar;
    return area;
}

int sectionAt(const QList<RectPtr> &from, const QList<PointPtr> &to, const QPoint &view, int x,
              int y)
{
    // Only indices present in both lists are tested, so an unpaired rect or point is never hit.
    const qsizetype n = qMin(from.size(), to.size());
    for (qsizetype i = n - 1; i >= 0; --i) {
        const Rect &R = *from.at(i);
        const Point &P = *to.at(i);
        const int left = P.Left + view.x();
        const int top = P.Top + view.y();
        // The hit box is the section's destination corner with its source size; the strict
        // comparisons leave its borders outside.
        if (left < x && x < left + R.Width && top < y && y < top + R.Height)
            return int(i);
    }
    return -1;
}

QSize sectionDrawSize(const Rect &from, const Point &to, int labelWid, int labelHei, bool cut)
{
    int w = from.Width;
    int h = from.Height;
    if (cut) {
        // Example: label width 287, destination Left 250 and source width 60 give w = 37. A
        // destination past the edge gives a negative size, which drawable rejects.
        if (to.Left + from.Width > labelWid)
            w = labelWid - to.Left;
        if (to.Top + from.Height > labelHei)
            h = labelHei - to.Top;
    }
    return QSize(w, h);
}

ScrollAxis scrollAxis(int canvasLength, int view, int labelLength)
{
    // Example: canvas 400, view -15 and label 431 give 400 < 416, so the bar is enabled with
    // maximum 431 + 40 - 400 = 71. The maximum does not depend on view.
    if (canvasLength < view + labelLength)
        return {true, labelLength + 40 - canvasLength};
    return {false, 0};
}

QRect thumbnailRect(const QSize &cell, int w, int h)
{
    const int cw = cell.width();
    const int ch = cell.height();
    // Example: a 200 x 60 cell and a 300 x 100 source give wf 190/300 and hf 50/100. The smaller,
    // 0.5, makes a 150 x 50 thumbnail at (25, 5).
    const double wf = cw - 10 < w ? double(cw - 10) / w : 1.0;
    const double hf = ch - 10 < h ? double(ch - 10) / h : 1.0;
    const double scale = wf < hf ? wf : hf;
    const int dw = qint32(w * scale);
    const int dh = qint32(h * scale);
    return QRect((cw - dw) / 2, (ch - dh) / 2, dw, dh);
}

QString destinationText(const Point &to)
{
    const auto mm = [](qint32 points) {
        return NumberText::plain(MainMod::RoundDecimals(HelperMod::pxToMM(points), 2));
    };
    // Character 13 (carriage return) separates the X and Y lines.
    return QLatin1String("X: ") + mm(to.Left) + QChar(13) + QLatin1String("Y: ") + mm(to.Top);
}

StripLayout stripLayout(const QSize &canvas, int labelWid, int labelHei, const Rect &crop)
{
    StripLayout s;
    const int H = canvas.height();
    // When the label does not fit in height less 20, f shrinks it to exactly that height;
    // otherwise f stays 1.
    if (H < labelHei + 20)
        s.f = double(H - 20) / labelHei;
    s.P = qint32(labelWid * s.f);
    s.Q = qint32(s.f * labelHei);
    s.R = qint32(s.f * crop.Width);
    s.S = qint32(s.f * crop.Height);
    s.U = 10;
    // Example: canvas height 126 and a label 80 high give f 1 and Q 80. Since 100 < 126, U is (126
    // - 80) / 2 = 23. A card too tall for the margin keeps U 10.
    if (s.Q + 20 < H)
        s.U = (H - s.Q) / 2;
    return s;
}

QPoint stripSource(const Rect &crop, const QPoint &labelOnPage, int i, int j, int hSpace,
                   int vSpace)
{
    // Example: crop (5, 8, 100 x 60), label at (20, 30), i 1, j 2, hSpace 4, vSpace 6 give x
    // 20+5+200+8 = 233 and y 30+8+60+6 = 104.
    return QPoint(labelOnPage.x() + crop.Left + j * crop.Width + j * hSpace,
                  labelOnPage.y() + crop.Top + i * crop.Height + i * vSpace);
}

bool isBlankCard(const QImage &card)
{
    const QImage img = card.convertToFormat(QImage::Format_RGB32);
    // The alpha byte is masked off, so only colour counts. A card with one row or one column has
    // no pixel to test and counts as blank.
    for (int x = 1; x < img.width(); ++x)
        for (int y = 1; y < img.height(); ++y)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return false;
    return true;
}

} // namespace EditorGeometry
