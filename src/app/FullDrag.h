#pragma once

#include <QList>

class QPoint;
class QWidget;

// Moving a window by dragging its background: a left press that reaches the window
// itself (no control took it) starts a system move, unless it lies over a blocker, a
// control that keeps its own drags.
namespace FullDrag {

// Makes the window movable by its background and protects each blocker control.
void applyToWindow(QWidget *window, const QList<QWidget *> &blockers);

// Turns moving by the background on or off; a null window is skipped.
void setMovable(QWidget *window, bool movable);
bool isMovable(const QWidget *window);

// A press over this control never moves its window; a null control is skipped.
void applyRectControlBlocker(QWidget *control);

// Whether a press at `pos` (window coordinates) starts a move of the movable window.
bool pressMovesWindow(const QWidget *window, const QPoint &pos);

} // namespace FullDrag
