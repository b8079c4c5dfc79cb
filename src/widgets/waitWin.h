#pragma once

#include <QWidget>

class Label;
class QProgressBar;
class Rectangle;

// The wait window of a network address check: a small window of its own, centred over its
// parent (or the window in front), with the caller's message above a moving bar. Shown at
// once on creation; Close destroys it.
//   auto *wait = new waitWin(window);
//   wait->mainLbl->setText(...); wait->show();
//   ...check...
//   wait->close();
class waitWin : public QWidget
{
    Q_OBJECT
public:
    explicit waitWin(QWidget *parent = nullptr);

    Rectangle *Rectangle1;
    QProgressBar *ProgressBar1;
    Label *mainLbl;        // a carriage return breaks its lines
    Rectangle *Rectangle2;
    Rectangle *Rectangle3;
};
