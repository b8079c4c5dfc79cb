/*
 * The page editor canvas. It shows a dropped picture or a PDF page and lets the user drag the page
 * under a fixed label frame, drag the crop frame's handles, and draw and move sections. image2
 * holds the page as loaded and image holds the turned and scaled copy; mpageSize gives the page's
 * size in points, and imageArea maps shown points to image pixels when the two sizes differ.
 * Loading runs loadFile, then DrawPic, then readPage, and PDF pages come from a PdfPageSource that
 * waits with the event loop running. For that reason m_reading, CloseHold and QPointer checks stop
 * re-entry and the use of a deleted canvas. The mouse and key handlers pass into the Event_
 * methods, which change xPos/yPos, the shared crop Rect and the section lists and emit a signal
 * for each change. paintEvent first settles the view and scroll bars, then paints either the empty
 * prompt or the page.
 */
#include "extraction/SelectCanvas.h"

#include "extraction/EditorGeometry.h"
#include "extraction/SourceFile.h"
#include "platform/Notifier.h"
#include "widgets/CloseHold.h"
#include "widgets/FillBands.h"
#include "widgets/LayoutFont.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

using namespace EditorGeometry;

namespace {

const QColor kBackground(0x13, 0x1C, 0x25);
const QColor kBlue(0x0C, 0x6A, 0xFE);
const QString kTitle = QStringLiteral("Click and Drag the image to reposition");

// The comparison ignores case, so "PDF" and "Pdf" both match.
bool sameText(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool isPdf(const QString &file)
{
    return sameText(QFileInfo(file).suffix(), "pdf");
}

// A frame drawn inside the rectangle with a pen of `pen` pixels.
void frameRect(QPainter &g, const QRect &r, const QColor &colour, int pen = 2)
{
    // The top and bottom edges are filled directly and the sides go through fillInBands. Every
    // edge lies inside r.
    g.fillRect(QRect(r.x(), r.y(), r.width(), pen), colour);
    g.fillRect(QRect(r.x(), r.y() + r.height() - pen, r.width(), pen), colour);
    fillInBands(g, QRect(r.x(), r.y(), pen, r.height()), colour);
    fillInBands(g, QRect(r.x() + r.width() - pen, r.y(), pen, r.height()), colour);
}

// Text centred across the canvas with its baseline at `baseline`.
void drawCentredText(QPainter &g, int canvasWidth, double baseline, const QString &text)
{
    const QFontMetrics metrics(g.font());
    // For example, a 300-wide text on an 800-wide canvas starts at 250.
    const int left = (canvasWidth - metrics.horizontalAdvance(text)) / 2;
    g.drawText(QPoint(left, qint32(baseline)), text);
}

} // namespace

SelectCanvas::SelectCanvas(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Both paint paths fill the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SelectCanvas::~SelectCanvas() = default;

void SelectCanvas::setAcross(int value)
{
    macross = value;
    update();
}

void SelectCanvas::setCrops(bool value)
{
    // A new Rect covering the whole label replaces the old one, whether crops are being turned on
    // or off.
    cropRect = makeRect(0, 0, labelWid, labelHei);
    mcrops = value;
    update();
}

void SelectCanvas::setDown(int value)
{
    mdown = value;
    update();
}

void SelectCanvas::setHSpace(int value)
{
    mhSpace = value;
    update();
}

void SelectCanvas::setVSpace(int value)
{
    mvSpace = value;
    update();
}

void SelectCanvas::setPDFPage(int page)
{
    // The request is ignored for the current page, for a page outside 1 to min(page count,
    // kMaxPopupPages), or while a read is waiting.
    if (page == mPDFPage || page < 1 || page > std::min(documentPageCount(), kMaxPopupPages) || m_reading)
        return;
    // The page is read with the event loop running: the window stays until it is shown.
    const CloseHold hold(window());
    // A picture file shown after the document is loaded again; the document itself stays
    // open, and only the page is rendered.
    if (!isPdf(pictureLoc)) {
        // DrawPic reads the picture again and records the page number. Nothing is rendered from
        // the document.
        DrawPic(pictureLoc, page);
        return;
    }
    // The page is set before rendering because renderPage reads mPDFPage. It is put back when
    // rendering fails, so the page shown and the number agree.
    const int previous = mPDFPage;
    mPDFPage = page;
    if (!renderPage())
        mPDFPage = previous;
}

int SelectCanvas::documentPageCount() const
{
    return Document ? Document->pageCount() : 0;
}

void SelectCanvas::setImageLocation(const QString &file)
{
    // A missing file is ignored without a message. Any file other than a PDF is refused with one.
    if (!QFileInfo::exists(file))
        return;
    if (!isPdf(file)) {
        refuse(file, QStringLiteral("only PDF files open this way"));
        return;
    }
    loadFile(file);
}

void SelectCanvas::refuse(const QString &file, const QString &why)
{
    Notifier::message(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(QFileInfo(file).fileName(), why),
                      this);
}

void SelectCanvas::loadFile(const QString &file)
{
    // Reading waits with the event loop running: a second file meanwhile is not taken.
    if (m_reading)
        return;
    const CloseHold hold(window());
    QString why;
    // DrawPic can wait in the event loop, where the canvas may be deleted.
    const QPointer<SelectCanvas> alive(this);
    const bool shown = DrawPic(file, 1, &why);
    if (!alive)
        return;
    if (!shown) {
        refuse(file, why);
        return;
    }
    // FileDropped carries the file's extension, and it is sent only after the page is shown.
    Q_EMIT FileDropped(QFileInfo(file).suffix());
}

bool SelectCanvas::DrawPic(const QString &file, int page, QString *why)
{
    const auto failed = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The file and page a save names change only with the page shown: while a file is read,
    // and when it cannot be, they stay the last shown file's.
    if (!isPdf(file)) {
        QImageReader reader(file);
        const QImage picture = reader.read();
        // The reader's own error text is added to the reason.
        if (picture.isNull())
            return failed(QStringLiteral("it is not a picture that can be shown (%1)").arg(reader.errorString()));
        pictureLoc = file;
        mPDFPage = page;
        setImage(picture);
        return true;
    }
    // The new document replaces the shown one only once its first page is drawn: until then
    // the document, its page popup and the page shown stay those of the last file.
    std::unique_ptr<PdfPageSource> source = pageSourceFactory();
    const QPointer<SelectCanvas> alive(this);
    // While open waits, setPDFPage and loadFile see m_reading and back off.
    m_reading = true;
    const bool opened = source->open(file);
    if (!alive)
        return false;
    m_reading = false;
    if (!opened) {
        const QString reason = source->failure();
        return failed(reason.isEmpty() ? QStringLiteral("it is not a PDF document, or it is damaged") : reason);
    }
    QImage picture;
    QSize points;
    QString reason;
    if (!readPage(*source, page, &picture, &points, &reason))
        return alive && failed(reason);
    pictureLoc = file;
    mPDFPage = page;
    // Moving the new source in destroys the old one, and with it that document's reader process.
    Document = std::move(source);
    fillPagesPopup(Document->pageCount());
    showPage(picture, points);
    // Pages past kMaxPopupPages stay in the document but cannot be chosen.
    if (Document->pageCount() > kMaxPopupPages)
        Notifier::message(QStringLiteral("\"%1\" has %2 pages: only the first %3 can be chosen.")
                              .arg(QFileInfo(file).fileName())
                              .arg(Document->pageCount())
                              .arg(kMaxPopupPages),
                          this);
    return true;
}

bool SelectCanvas::renderPage()
{
    if (!Document)
        return false;
    const QPointer<SelectCanvas> alive(this);
    QImage picture;
    QSize points;
    QString why;
    // When rendering fails, the page already shown stays.
    if (!readPage(*Document, mPDFPage, &picture, &points, &why)) {
        if (alive)
            refuse(pictureLoc, why);
        return false;
    }
    showPage(picture, points);
    return true;
}

bool SelectCanvas::readPage(PdfPageSource &source, int page, QImage *picture, QSize *points, QString *why)
{
    const QPointer<SelectCanvas> alive(this);
    // failed clears m_reading and prefers the source's own reason to the fallback.
    const auto failed = [this, &source, why](const QString &fallback) {
        m_reading = false;
        const QString reason = source.failure();
        *why = reason.isEmpty() ? fallback : reason;
        return false;
    };
    m_reading = true;
    // Each page at its own size: pages of a document need not share the first one's.
    *points = pagePixels(source.pagePointSize(page));
    // The size request may have waited, so the canvas is checked again.
    if (!alive)
        return false;
    // Past the bound the page is rendered scaled down; its size in points stays the page's.
    const QSize pixels = boundedPixels(*points, kMaxPagePixels, kMaxPageSide);
    // An empty size from boundedPixels means the page cannot be fitted within the bounds.
    if (pixels.isEmpty())
        return failed(QStringLiteral("page %1 is too large or too narrow to show").arg(page));
    *picture = source.render(page, pixels);
    if (!alive)
        return false;
    if (picture->isNull())
        return failed(QStringLiteral("page %1 cannot be drawn").arg(page));
    // m_reading is cleared only on success here; each failure clears it through failed.
    m_reading = false;
    return true;
}

void SelectCanvas::fillPagesPopup(int pageCount)
{
    if (!pdfPagesPopup)
        return;
    // Refilling is not a choice of the user's: the popup's change handler must not see it.
    const QSignalBlocker blocker(pdfPagesPopup);
    pdfPagesPopup->clear();
    for (int n = 1; n <= std::min(pageCount, kMaxPopupPages); ++n)
        pdfPagesPopup->addItem(QString::number(n));
    // With more than one page the popup can be used. With one page it is disabled.
    if (pageCount > 1) {
        pdfPagesPopup->setEnabled(true);
    } else {
        pdfPagesPopup->addItem(QStringLiteral("1"));
        pdfPagesPopup->setEnabled(false);
    }
    // No item is selected after a refill.
    pdfPagesPopup->setCurrentIndex(-1);
}

void SelectCanvas::setImage(const QImage &picture)
{
    showPage(picture, picture.size());
}

void SelectCanvas::showPage(const QImage &picture, const QSize &points)
{
    // An opaque picture is held as it came; only a transparent one is copied onto white.
    if (picture.hasAlphaChannel()) {
        QImage page(picture.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter g(&page);
        g.drawImage(0, 0, picture);
        g.end();
        image2 = page;
    } else {
        image2 = picture.convertToFormat(QImage::Format_RGB32);
    }
    // mpageSize is the page in points. It can be larger than the picture when a page was rendered
    // scaled down. setScale then rebuilds image.
    mpageSize = points;
    setScale(myScale);
}

QSize SelectCanvas::shownSize() const
{
    // The shown size comes from the page's points, not from the picture's pixels.
    return image.isNull() ? QSize() : displayedSize(mpageSize, rotation, myScale);
}

QRectF SelectCanvas::imageArea(const QRect &points) const
{
    const QSize shown = shownSize();
    if (shown.isEmpty() || image.size() == shown)
        return QRectF(points);
    // For example, a shown width of 1000 with a 500-pixel image gives fx 0.5, so x 200 with w 100
    // becomes 100 and 50.
    const double fx = double(image.width()) / shown.width();
    const double fy = double(image.height()) / shown.height();
    return QRectF(points.x() * fx, points.y() * fy, points.width() * fx, points.height() * fy);
}

void SelectCanvas::setScale(double percent)
{
    // With no page loaded, the scale is not stored at all.
    if (image2.isNull())
        return;
    myScale = percent;
    makeImage();
}

void SelectCanvas::setRotation(int degrees)
{
    // The rotation is stored even when no page is loaded, so it applies to the next page.
    rotation = degrees;
    makeImage();
}

void SelectCanvas::makeImage()
{
    if (image2.isNull())
        return;
    const QImage picture = displayed(image2, rotation, myScale);
    // An angle other than the four quarter turns, or a scale that leaves no pixel, keeps
    // the picture shown.
    if (picture.isNull())
        return;
    image = picture;
    update();
}

void SelectCanvas::setLabelSize(double width, double height, const QString &unit)
{
    const QSize label = labelPoints(width, height, unit);
    labelWid = label.width();
    labelHei = label.height();
    // The label is centred on the canvas, and the crop is reset to the whole label.
    const QPoint corner = centred(size(), label);
    mviewX = corner.x();
    mviewY = corner.y();
    cropRect = makeRect(0, 0, labelWid, labelHei);
    update();
}

void SelectCanvas::resize()
{
    // This re-centres the label on the canvas's current size, without changing the crop.
    const QPoint corner = centred(size(), QSize(labelWid, labelHei));
    mviewX = corner.x();
    mviewY = corner.y();
    update();
}

// ---- input

void SelectCanvas::Event_DropObject(const QString &file)
{
    const QString extension = QFileInfo(file).suffix();
    // The extension test ignores case. Only the five listed extensions pass.
    const bool accepted = sameText(extension, "pdf") || sameText(extension, "jpg")
        || sameText(extension, "jpeg") || sameText(extension, "png") || sameText(extension, "tiff");
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    if (!accepted) {
        refuse(file, QStringLiteral("only PDF, JPEG, PNG and TIFF files can be shown"));
        return;
    }
    // A non-empty refusal from SourceFile is shown as it stands, and the file is not read.
    if (const QString refusal = SourceFile::refusal(file); !refusal.isEmpty()) {
        Notifier::message(refusal, this);
        return;
    }
    loadFile(file);
}

bool SelectCanvas::Event_KeyDown(int)
{
    // Every key press is accepted. All the work happens on release.
    return true;
}

void SelectCanvas::Event_KeyUp(int key)
{
    if (image.isNull())
        return;
    // The codes come from keyCode. The page is drawn from mviewX - xPos, so Left (28) raises xPos
    // and moves the page one point left under the label; Up (30) moves it up.
    switch (key) {
    case 28:
        ++xPos;
        break;
    case 29:
        --xPos;
        break;
    case 30:
        ++yPos;
        break;
    case 31:
        --yPos;
        break;
    case 8:
        // Backspace removes the hovered section, and only in section mode with an index that is
        // valid in both lists. RemovedMoveSection carries the removed index.
        if (mMoveStep >= 0 && hoverMoveObject >= 0 && hoverMoveObject < MoveFromRects.size()
            && hoverMoveObject < MoveToPoints.size()) {
            const int index = hoverMoveObject;
            MoveFromRects.removeAt(index);
            MoveToPoints.removeAt(index);
            Q_EMIT RemovedMoveSection(index);
            hoverMoveObject = -1;
        }
        break;
    default:
        break;
    }
    // This is emitted on every key release while a page is shown, even for keys that change
    // nothing.
    Q_EMIT selectionChanged();
    update();
}

bool SelectCanvas::pageGrab() const
{
    // The page is dragged only when the pointer is over it, not on a crop handle, and not in
    // section mode.
    return hoverObj && mhoverCropHandle == -1 && mMoveStep == -1;
}

QRect SelectCanvas::cropFrame() const
{
    // The crop frame in canvas coordinates is the label's corner plus the crop's offset.
    const Rect &c = *cropRect;
    return QRect(mviewX + c.Left, mviewY + c.Top, c.Width, c.Height);
}

bool SelectCanvas::Event_MouseDown(int x, int y)
{
    setFocus(Qt::MouseFocusReason);
    if (image.isNull())
        return true;
    mmouseIsDown = true;
    const int lx = x - mviewX;
    const int ly = y - mviewY;
    if (pageGrab()) {
        // xOff records the grab point relative to the page's left edge. For example, with mviewX
        // 100 and xPos 40 the page is at 60; a press at 80 gives xOff 100, and a drag to 90 sets
        // xPos 110.
        xOff = x - (mviewX - xPos);
        yOff = y - (mviewY - yPos);
    } else if (mhoverCropHandle >= 0 && mMoveStep == -1) {
        // The drag works on that handle.
    } else if (mMoveStep == 1) {
        // Announced with zero values; the holders share the objects and see them once set.
        const RectPtr from = makeRect(0, 0, 0, 0);
        const PointPtr to = makePoint(0, 0);
        MoveFromRects.append(from);
        MoveToPoints.append(to);
        // The new section becomes the selected one.
        hoverMoveObject = int(MoveFromRects.size()) - 1;
        Q_EMIT AddedMoveSection(hoverMoveObject);
        Q_EMIT MoveSelectionChanged(hoverMoveObject);
        from->Top = ly;
        from->Left = lx;
        to->Top = ly;
        to->Left = lx;
    } else if (mMoveStep == 0) {
        // The offset is taken from the hit section's destination corner, so a later drag keeps the
        // grab point where it was.
        const int hit = sectionAt(MoveFromRects, MoveToPoints, QPoint(mviewX, mviewY), x, y);
        if (hit >= 0) {
            const Point &P = *MoveToPoints.at(hit);
            xOff = x - (P.Left + mviewX);
            yOff = y - (P.Top + mviewY);
        }
        // The signal is sent only when the selection actually changes, including to -1 when
        // nothing is hit.
        if (hit != hoverMoveObject) {
            hoverMoveObject = hit;
            Q_EMIT MoveSelectionChanged(hit);
        }
    }
    update();
    return true;
}

void SelectCanvas::Event_MouseDrag(int x, int y)
{
    if (image2.isNull())
        return;
    const int lx = x - mviewX;
    const int ly = y - mviewY;
    if (pageGrab()) {
        xPos = mviewX + xOff - x;
        yPos = mviewY + yOff - y;
        setCursor(Qt::ClosedHandCursor);
        Q_EMIT selectionChanged();
    } else if (mhoverCropHandle >= 0 && mMoveStep == -1) {
        if (cropRect) {
            const QRect before = cropFrame();
            // The label size is passed along with the handle and the pointer in label coordinates.
            dragCropHandle(*cropRect, mhoverCropHandle, lx, ly, labelWid, labelHei);
            // Only the frame's old and new places change: the page and label stay.
            if (drawable(before.size())) {
                // Only the old and new frame areas are repainted, and returning skips the full
                // update below.
                update(cropFrameArea(before) | cropFrameArea(cropFrame()));
                return;
            }
        }
    } else if (mMoveStep == 1) {
        if (hoverMoveObject >= 0 && hoverMoveObject < MoveFromRects.size()) {
            Rect &R = *MoveFromRects.at(hoverMoveObject);
            // The size is measured from the press point, so dragging up or left gives negative
            // sizes.
            R.Width = lx - R.Left;
            R.Height = ly - R.Top;
            Q_EMIT ResizedMoveSection(hoverMoveObject);
        }
    } else if (mMoveStep == 0 && hoverMoveObject >= 0 && hoverMoveObject < MoveToPoints.size()) {
        Point &P = *MoveToPoints.at(hoverMoveObject);
        // xOff was lx - P.Left at the press, so the section keeps the same grab point while it
        // moves.
        P.Left = lx - xOff;
        P.Top = ly - yOff;
        Q_EMIT MovedMoveSection(hoverMoveObject);
    }
    update();
}

void SelectCanvas::Event_MouseMove(int x, int y)
{
    if (image.isNull())
        return;
    const int pageLeft = mviewX - xPos;
    const int pageTop = mviewY - yPos;
    const QSize shown = shownSize();
    // The comparisons are strict, so the page's own edges count as outside it.
    if (pageLeft < x && x < pageLeft + shown.width() && pageTop < y && y < pageTop + shown.height()) {
        setCursor(Qt::OpenHandCursor);
        hoverObj = true;
    } else {
        hoverObj = false;
        if (!mmouseIsDown)
            setCursor(Qt::ArrowCursor);
    }
    int handle = NoHandle;
    // Handles are found only when crops are on and the canvas is not in section mode.
    if (mcrops && mMoveStep == -1 && cropRect)
        handle = cropHandleAt(*cropRect, QPoint(mviewX, mviewY), x, y);
    mhoverCropHandle = handle;
    if (handle == LeftHandle || handle == RightHandle)
        setCursor(Qt::SizeHorCursor);
    else if (handle == TopHandle || handle == BottomHandle)
        setCursor(Qt::SizeVerCursor);
    else if (!hoverObj && !mmouseIsDown)
        setCursor(Qt::ArrowCursor);
    // In section moving mode the cursor is always the arrow.
    if (mMoveStep == 0)
        setCursor(Qt::ArrowCursor);
}

void SelectCanvas::Event_MouseUp(int, int)
{
    mmouseIsDown = false;
    // Releasing the button leaves no section selected.
    hoverMoveObject = -1;
    // After one section is drawn, drawing mode falls back to moving mode.
    if (mMoveStep == 1)
        mMoveStep = 0;
    setCursor(hoverObj ? Qt::OpenHandCursor : Qt::ArrowCursor);
    if (!image.isNull())
        update();
}

bool SelectCanvas::Event_MouseWheel(int, int, int deltaX, int deltaY)
{
    if (deltaX != 0 && horizontalScrollbar)
        horizontalScrollbar->setValue(horizontalScrollbar->value() + deltaX);
    if (deltaY != 0 && verticalScrollbar)
        verticalScrollbar->setValue(verticalScrollbar->value() + deltaY);
    // Returning false lets wheelEvent ignore the event, so it also reaches the parent.
    return false;
}

int SelectCanvas::keyCode(int qtKey, const QString &text)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return 28;
    case Qt::Key_Right:
        return 29;
    case Qt::Key_Up:
        return 30;
    case Qt::Key_Down:
        return 31;
    case Qt::Key_Backspace:
        return 8;
    default:
        // Other keys give the code of their text's first character, or -1 when they have no text.
        return text.isEmpty() ? -1 : text.at(0).unicode();
    }
}

void SelectCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (Event_MouseDown(p.x(), p.y()))
        event->accept();
}

void SelectCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A move with a button held counts as a drag only after a press that Event_MouseDown took. A
    // move with no button is hover.
    if (event->buttons() != Qt::NoButton && mmouseIsDown)
        Event_MouseDrag(p.x(), p.y());
    else if (event->buttons() == Qt::NoButton)
        Event_MouseMove(p.x(), p.y());
}

void SelectCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void SelectCanvas::wheelEvent(QWheelEvent *event)
{
    // Scroll values grow as the view moves right or down, against the wheel's angle.
    const QPoint delta =
        event->pixelDelta().isNull() ? -event->angleDelta() / 4 : -event->pixelDelta();
    const QPoint p = event->position().toPoint();
    if (!Event_MouseWheel(p.x(), p.y(), delta.x(), delta.y()))
        event->ignore();
}

void SelectCanvas::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(keyCode(event->key(), event->text())))
        event->accept();
}

void SelectCanvas::keyReleaseEvent(QKeyEvent *event)
{
    Event_KeyUp(keyCode(event->key(), event->text()));
    event->accept();
}

void SelectCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void SelectCanvas::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is used, and only if it is a local file.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The read waits with the event loop running, where the window may be closed: it runs
    // once the drop's handler, and the window system's drag under it, have returned.
    const bool queued = !m_dropped.isEmpty();
    m_dropped = urls.first().toLocalFile();
    if (!queued)
        QMetaObject::invokeMethod(this, &SelectCanvas::readDropped, Qt::QueuedConnection);
}

void SelectCanvas::readDropped()
{
    const QString file = std::exchange(m_dropped, QString());
    // Nothing is read if the window was hidden or closed meanwhile.
    if (file.isEmpty() || !window()->isVisible())
        return;
    Event_DropObject(file);
}

void SelectCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The label is centred at the first show, once the canvas has its real size.
    if (!mOpened) {
        mOpened = true;
        resize();
    }
}

// ---- painting

void SelectCanvas::settleView()
{
    // A grid of zero across or down is treated as 1.
    if (macross == 0)
        macross = 1;
    if (mdown == 0)
        mdown = 1;
    if (image.isNull())
        return;
    // The view corner is kept at least 20 points from the canvas's top-left.
    mviewX = qMax(mviewX, 20);
    mviewY = qMax(mviewY, 20);
    const auto settle = [](QScrollBar *bar, int canvasLength, int view, int labelLength) {
        if (!bar)
            return 0;
        const ScrollAxis axis = scrollAxis(canvasLength, view, labelLength);
        if (axis.enabled) {
            bar->setMaximum(axis.maximum);
            bar->setEnabled(true);
        } else {
            bar->setValue(0);
            bar->setEnabled(false);
        }
        // The bar's current value, or 0 with no bar, is the scroll that is subtracted below.
        return bar->value();
    };
    const int h = settle(horizontalScrollbar, width(), mviewX, labelWid);
    const int v = settle(verticalScrollbar, height(), mviewY, labelHei);
    // The view is shifted by the scroll values, so the label and page move together.
    mviewX -= h;
    mviewY -= v;
}

QString SelectCanvas::emptyPrompt() const
{
    return adjusting ? QStringLiteral("Drag and Drop PDF To Print Here")
                     : QStringLiteral("Drag and Drop The PDF You Just Saved Here");
}

void SelectCanvas::setTitle(const QString &title)
{
    // The title is set only when it differs, because paintEvent calls this on every paint.
    if (window()->windowTitle() != title)
        window()->setWindowTitle(title);
}

void SelectCanvas::paintEvent(QPaintEvent *)
{
    settleView();
    QPainter g(this);
    if (image.isNull())
        paintEmpty(g);
    else
        paintPage(g);
}

void SelectCanvas::paintEmpty(QPainter &g)
{
    g.fillRect(rect(), kBackground);
    g.setPen(Qt::white);
    g.setFont(layoutFont(QStringLiteral("System"), 20));
    const QFontMetrics metrics(g.font());
    // The baseline sits at (height - ascent) / 2.
    drawCentredText(g, width(), (height() - metrics.ascent()) / 2.0, emptyPrompt());
    // The title is cleared while no page is shown.
    setTitle(QString());
    Q_EMIT Redrew();
}

void SelectCanvas::paintPage(QPainter &g)
{
    const int vx = mviewX;
    const int vy = mviewY;
    // The page faded onto the background, drawn from the one page picture: only the part the
    // canvas shows is blended.
    g.fillRect(rect(), kBackground);
    // Only the part of the page inside the canvas is drawn, at 30%.
    const QRect page(QPoint(vx - xPos, vy - yPos), shownSize());
    const QRect visible = page & rect();
    if (!visible.isEmpty()) {
        g.setOpacity(0.3);
        g.drawImage(visible, image, imageArea(visible.translated(-page.topLeft())));
    }
    g.setOpacity(0.05);
    // A label with no width or height gets only its four shadow rings.
    if (labelWid < 1 || labelHei < 1) {
        for (int i = 0; i < 4; ++i)
            fillInBands(g, QRect(vx - i, vy - i, labelWid + 2 * i, labelHei + 2 * i), Qt::black);
        return;
    }
    // The four shadow rectangles, less the label that the white fill covers anyway.
    for (int i = 1; i < 4; ++i) {
        g.fillRect(QRect(vx - i, vy - i, labelWid + 2 * i, i), Qt::black);
        g.fillRect(QRect(vx - i, vy + labelHei, labelWid + 2 * i, i), Qt::black);
        fillInBands(g, QRect(vx - i, vy, i, labelHei), Qt::black);
        fillInBands(g, QRect(vx + labelWid, vy, i, labelHei), Qt::black);
    }
    g.setOpacity(1.0);
    g.fillRect(QRect(vx, vy, labelWid, labelHei), Qt::white);

    if (cropRect) {
        const QRect frame = cropFrame();
        // Shifting the frame by xPos - vx, yPos - vy gives its place on the shown page, which is
        // drawn at full strength inside the label.
        if (drawable(frame.size()))
            g.drawImage(frame, image, imageArea(frame.translated(xPos - vx, yPos - vy)));
    }

    const qsizetype sections = qMin(MoveFromRects.size(), MoveToPoints.size());
    for (qsizetype i = 0; i < sections; ++i) {
        const Rect &R = *MoveFromRects.at(i);
        const Point &P = *MoveToPoints.at(i);
        const bool editing = mMoveStep >= 0;
        const QSize size = sectionDrawSize(R, P, labelWid, labelHei, !editing);
        // A section dragged up or left keeps its negative size but is not drawn.
        if (!drawable(size))
            continue;
        g.setOpacity(1.0);
        // The section's source lies at the label's page corner plus R's offset, and it is drawn at
        // the label corner plus P.
        g.drawImage(QRect(QPoint(vx + P.Left, vy + P.Top), size), image,
                    imageArea(QRect(QPoint(xPos + R.Left, yPos + R.Top), size)));
        if (editing) {
            const bool selected = i == hoverMoveObject;
            // The selected section gets an opaque blue frame, and the others a half-strength black
            // one.
            g.setOpacity(selected ? 1.0 : 0.5);
            frameRect(g, QRect(QPoint(vx + P.Left, vy + P.Top), size),
                      selected ? kBlue : QColor(Qt::black));
        }
    }
    g.setOpacity(1.0);

    if (mcrops && mMoveStep == -1 && cropRect) {
        const QRect frame = cropFrame();
        if (drawable(frame.size()))
            frameRect(g, frame, kBlue);
        // The handle bars are drawn even when the frame itself is not.
        for (const QRect &bar : cropHandleBars(frame))
            g.fillRect(bar, kBlue);
    }

    if (mMoveStep >= 0) {
        g.setOpacity(0.5);
        // The hint band is 35 points high and lies along the bottom edge.
        g.fillRect(QRect(0, height() - 35, width(), 35), Qt::black);
        g.setOpacity(1.0);
        g.setPen(Qt::white);
        g.setFont(layoutFont(QStringLiteral("System"), 18));
        const QFontMetrics metrics(g.font());
        QString hint;
        if (mMoveStep == 1)
            hint = QStringLiteral("Click and drag over the area you wish to move");
        else if (MoveFromRects.isEmpty())
            hint = QStringLiteral("Use the pallette to the right to add an area");
        else
            hint = QStringLiteral("Click and drag areas to move them");
        // This baseline centres the hint's ascent inside the band.
        drawCentredText(g, width(), height() - (35 - metrics.ascent()) / 2.0, hint);
    }

    setTitle(kTitle);
    Q_EMIT Redrew();
}
