#pragma once

#include <QDialog>

class Canvas;
class QPushButton;
class Rectangle;

// The example picture of a label extraction (or, with fromExtracWin, of the scale setting)
// under a thin double rule, with Done in a grey bar. One shared instance; closing it ends it.
//   exampleWin::instance()->ShowModalWithin(window);
class exampleWin : public QDialog
{
    Q_OBJECT
public:
    static exampleWin *instance();

    // Read at every paint: true draws scaleSet in place of extractionExample.
    bool fromExtracWin = false;

    Canvas *Canvas1;
    Rectangle *Rectangle1;
    QWidget *Line1;
    QWidget *Line2;
    QPushButton *doneBtn;

    // Shows the window modal to `window` and returns once it has closed.
    void ShowModalWithin(QWidget *window);

    void doneBtn_Action();

private:
    explicit exampleWin(QWidget *parent = nullptr);
    void Canvas1_Paint(QPainter &g);
};
