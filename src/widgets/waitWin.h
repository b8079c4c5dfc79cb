#pragma once

#include <QWidget>

class Label;
class QDialog;
class QProgressBar;
class Rectangle;

// Shows a wait's sheet on `window` as attachSheet does, but blocking no window: what the
// user gives the window meanwhile is dropped by the wait anyway, and Qt loses the window
// system's close of a window a modal sheet blocks. A close of the sheet itself counts as
// one of the window (InputDrop::markWaitWindow). Call on a hidden sheet.
void showWaitSheet(QDialog *sheet, QWidget *window);

// The wait window of a network address check: a small window of its own, centred over its
// parent (or the window in front), with the caller's message above a moving bar. Shown at
// once on creation; Close destroys it. The window manager's close of it during the check is
// one of the window under it.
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
