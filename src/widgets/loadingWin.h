#pragma once

#include <QDialog>

class Label;
class ProgressWheel;

// The wait sheet shown over the main window around long installation and maintenance work:
// "Updating Printer Settings" / "Please Wait" and a spinning wheel. One instance serves the
// whole run. Like its layout says, a new instance is shown at once; its creator hides it.
//   loader->ShowWithin(window); loader->loader->startAnimation();
//   ...long work...
//   loader->loader->stopAnimation(); loader->hide();
class loadingWin : public QDialog
{
    Q_OBJECT
public:
    explicit loadingWin(QWidget *parent = nullptr);

    // Shows the sheet attached to the window (none: centred, modal to the application).
    void ShowWithin(QWidget *window);

    ProgressWheel *loader;
    Label *Label1;

public Q_SLOTS:
    // The sheet is hidden by its caller, never by Escape.
    void reject() override {}
};
