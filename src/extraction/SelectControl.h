#pragma once

#include "extraction/Point.h"
#include "extraction/Rect.h"

#include <QWidget>

class QScrollBar;
class Rectangle;
class SelectCanvas;

// The page editor as the extraction window embeds it: the canvas with its two scroll
// bars. It hands the bars to the canvas, repaints it when they move, keeps the label
// centred as it is resized, passes the focus on, forwards three setters and relays the
// canvas's events, so that the window deals with the container only.
class SelectControl : public QWidget
{
    Q_OBJECT
public:
    // Designed size 894 x 527.
    explicit SelectControl(QWidget *parent = nullptr);

    SelectCanvas *editCanvas() const { return m_editCanvas; }
    QScrollBar *vertScroller() const { return m_vertScroller; }
    QScrollBar *horizScroller() const { return m_horizScroller; }
    Rectangle *Rectangle1() const { return m_rectangle1; }

    void setLabelSize(double width, double height, const QString &unit);
    void setRotation(int degrees);
    void setScale(double percent);

Q_SIGNALS:
    // The very objects the canvas holds: zero when raised, set by the press and drag.
    void AddedMoveSection(RectPtr from, PointPtr to);
    void FileDropped(const QString &extension);
    void MovedMoveSection(int index);
    void MoveSelectionChanged(int index);
    void RedrewCanvas();
    void RemovedMoveSection(int index);
    void ResizedMoveSection(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    SelectCanvas *m_editCanvas;
    QScrollBar *m_vertScroller;
    QScrollBar *m_horizScroller;
    Rectangle *m_rectangle1;
};
