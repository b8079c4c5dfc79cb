#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QScrollBar;
class SelectCanvas;

// The strip of label thumbnails of a page that carries several labels: one white card per
// label of the editor's across x down grid that is not blank, side by side.
class labelPreviewCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit labelPreviewCanvas(QWidget *parent = nullptr);

    QPointer<QScrollBar> horizontalScrollbar;

    // The editor previewed; does not repaint by itself.
    void setSelectionCanvas(SelectCanvas *editor);
    SelectCanvas *selectionCanvas() const { return m_selectionCanvas; }

    struct Card {
        int row = 0;
        int column = 0;
        QPoint at;
        QImage picture;
    };
    // The cards a painting draws, in order, and the strip's full width (at scroll value 0).
    // No cards while no editor is set or it has no page.
    QList<Card> cards(int *fullWidth = nullptr) const;

Q_SIGNALS:
    void MouseWheel(int x, int y, int deltaX, int deltaY);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointer<SelectCanvas> m_selectionCanvas;
};

// The strip with its horizontal scroll bar, as the extraction window places it.
class PreviewControl : public QWidget
{
    Q_OBJECT
public:
    // Designed size 818 x 236.
    explicit PreviewControl(QWidget *parent = nullptr);

    labelPreviewCanvas *previewCanvas() const { return m_previewCanvas; }
    QScrollBar *previewScroller() const { return m_previewScroller; }

    // A horizontal wheel movement scrolls the strip; a vertical one does not.
    bool previewCanvas_MouseWheel(int x, int y, int deltaX, int deltaY);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    labelPreviewCanvas *m_previewCanvas;
    QScrollBar *m_previewScroller;
};
