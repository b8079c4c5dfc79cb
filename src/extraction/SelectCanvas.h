#pragma once

#include "extraction/PdfPageSource.h"
#include "extraction/Point.h"
#include "extraction/Rect.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QPainter;
class QScrollBar;

// The page editor: one page of a PDF or one picture, turned and scaled, behind a white
// label rectangle. The user slides the page under the label, narrows the crop rectangle
// and adds move sections. One label point is one pixel of `image` and of the canvas.
//
// The Qt input events forward to the Event_* handlers (canvas pixels), which tests may
// call directly. Only loading, PDFPage, setRotation and setScale rebuild `image`; drags
// and keys change positions and repaint.
class SelectCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit SelectCanvas(QWidget *parent = nullptr);
    ~SelectCanvas() override;

    // Only the empty editor's prompt depends on it.
    bool adjusting = false;
    // Crop rectangle in label coordinates; none until the first setLabelSize or crops.
    RectPtr cropRect;
    QPointer<QScrollBar> horizontalScrollbar;
    int hoverMoveObject = -1;
    // The mouse is over the page.
    bool hoverObj = false;
    // The page turned by rotation and scaled by myScale; null while no page is loaded. One
    // pixel per point of shownSize(), unless the page was rendered scaled down.
    QImage image;
    // The page as loaded, flattened on white; a PDF page at one pixel per point, or scaled
    // down to kMaxPagePixels when larger (pageSize() keeps its size in points).
    QImage image2;
    qint32 labelHei = 432;
    qint32 labelWid = 288;
    // Move section i copies the page under MoveFromRects[i] to MoveToPoints[i].
    QList<RectPtr> MoveFromRects;
    QList<PointPtr> MoveToPoints;
    double myScale = 100.0;
    // The window's page popup, which loading a PDF fills with the page numbers.
    QPointer<QComboBox> pdfPagesPopup;
    // The file shown; empty until one is loaded.
    QString pictureLoc;
    qint32 rotation = 0;
    QPointer<QScrollBar> verticalScrollbar;
    // Grab offset of the current press.
    qint32 xOff = 0;
    qint32 yOff = 0;
    // The pixel of image under the label's top-left corner; unbounded.
    qint32 xPos = -1;
    qint32 yPos = -1;

    // Makes the source of a PDF's pages; tests swap in a fake.
    std::function<std::unique_ptr<PdfPageSource>()> pageSourceFactory = [] { return makeReaderPageSource(); };

    int across() const { return macross; }
    void setAcross(int value);
    // Setting either value resets cropRect to the whole label.
    bool crops() const { return mcrops; }
    void setCrops(bool value);
    int down() const { return mdown; }
    void setDown(int value);
    int hSpace() const { return mhSpace; }
    void setHSpace(int value);
    int vSpace() const { return mvSpace; }
    void setVSpace(int value);
    // -1 page and crop, 0 moving sections, 1 adding a section. Setting it does not repaint.
    int MoveStep() const { return mMoveStep; }
    void setMoveStep(int value) { mMoveStep = value; }
    // 1-based; a number equal to the current page, below 1 or beyond the document is ignored.
    int PDFPage() const { return mPDFPage; }
    void setPDFPage(int page);

    int viewX() const { return mviewX; }
    int viewY() const { return mviewY; }
    int hoverCropHandle() const { return mhoverCropHandle; }
    bool mouseIsDown() const { return mmouseIsDown; }
    // Pages of the PDF document last loaded; 0 with none.
    int documentPageCount() const;
    // The page popup lists at most this many pages.
    static constexpr int kMaxPopupPages = 1000;
    // The page's size in points (image2's, unless it was rendered scaled down); empty with none.
    QSize pageSize() const { return image.isNull() ? QSize() : mpageSize; }
    // image's size in points: the page turned and scaled; empty with no page.
    QSize shownSize() const;
    // The part of image that shows a rectangle given in points of shownSize().
    QRectF imageArea(const QRect &points) const;

    // Loads a PDF file (extension "pdf" in any letter case) at its first page.
    void setImageLocation(const QString &file);
    void setLabelSize(double width, double height, const QString &unit);
    void setRotation(int degrees);
    // Ignored while no page is loaded.
    void setScale(double percent);
    using QWidget::resize;
    // Centres the label on the canvas.
    void resize();
    // Makes a picture the page picture and rebuilds the displayed one.
    void setImage(const QImage &picture);

    // A file is being read, or a dropped one waits to be: the page shown is not yet the
    // last one asked for.
    bool reading() const { return m_reading || !m_dropped.isEmpty(); }

    // Input, in canvas pixels; keys as character codes (28-31 arrows, 8 Backspace). A drop
    // hands its file to Event_DropObject only once the drop's handler has returned.
    void Event_DropObject(const QString &file);
    bool Event_KeyDown(int key);
    void Event_KeyUp(int key);
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseUp(int x, int y);
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);

    // What a paint settles before it draws: counts of 0 become 1, the label's corner and
    // the scroll bars' ranges and values.
    void settleView();
    // The prompt the empty editor shows.
    QString emptyPrompt() const;

    // Character code of a Qt key for the key handlers; -1 for keys without one.
    static int keyCode(int qtKey, const QString &text);

Q_SIGNALS:
    void AddedMoveSection(int index);
    void FileDropped(const QString &extension);
    void MovedMoveSection(int index);
    void MoveSelectionChanged(int index);
    void Redrew();
    void RemovedMoveSection(int index);
    void ResizedMoveSection(int index);
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Shows a picture file, or page `page` of the PDF opened anew; only then are pictureLoc
    // and mPDFPage that file and page. False, with the reason in why, when it cannot be shown.
    bool DrawPic(const QString &file, int page, QString *why = nullptr);
    // Shows page mPDFPage of the open document; false, said in a message, when it cannot be.
    bool renderPage();
    // Page `page` of `source` drawn for showing, with its size in points; false, with the
    // reason in why, when it cannot be; false with the canvas gone, which took a source of
    // its own with it: the caller then touches neither.
    bool readPage(PdfPageSource &source, int page, QImage *picture, QSize *points, QString *why);
    void showPage(const QImage &picture, const QSize &points);
    void refuse(const QString &file, const QString &why);
    void makeImage();
    void fillPagesPopup(int pageCount);
    void loadFile(const QString &file);
    // Reads the file the last drop brought, if the window is still open.
    void readDropped();
    bool pageGrab() const;
    // The crop rectangle on the canvas.
    QRect cropFrame() const;
    void paintPage(QPainter &g);
    void paintEmpty(QPainter &g);
    void setTitle(const QString &title);

    std::unique_ptr<PdfPageSource> Document;
    QSize mpageSize;
    // A document is being read or rendered; its answer is awaited with the event loop running.
    bool m_reading = false;
    // Dropped and not yet read.
    QString m_dropped;
    int mhoverCropHandle = -1;
    int macross = 1;
    bool mcrops = false;
    int mdown = 1;
    int mhSpace = 0;
    int mMoveStep = -1;
    bool mmouseIsDown = false;
    int mPDFPage = 1;
    int mvSpace = 0;
    int mviewX = 0;
    int mviewY = 0;
    bool mOpened = false;
};
