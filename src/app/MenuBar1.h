#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The application's one menu bar: File (Quit), Edit (the text editing commands, carried
// out on the focused text control) and Help (whose two items the main window answers).
// Each item is a QAction named after it ("FileQuit", "HelpSetup", ...).
class MenuBar1 : public QMenuBar
{
    Q_OBJECT
public:
    // The shared instance, built on the first request.
    static MenuBar1 *instance();

    // The item of that name anywhere in the bar; null when there is none.
    QAction *item(const QString &name) const;

    QMenu *FileMenu;
    QAction *FileQuit;
    QMenu *EditMenu;
    QAction *EditUndo;
    QAction *UntitledMenu0;   // the separator
    QAction *EditCut;
    QAction *EditCopy;
    QAction *EditPaste;
    QAction *EditClear;
    QMenu *HelpMenu;
    QAction *HelpSetup;
    QAction *HelpEmailTech;

private:
    MenuBar1();
};
