#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class MaintenanceTab;
class QStackedWidget;

// Stands in for the main window around the pages: a 736-wide window with the tab panel
// TabPanel1 at 0, 83 (page 0 the Install tab holding the wizard's PagePanel3 at 0, 83, 736 x 592,
// page 2 the Maintenance tab), painted #FAFAFA below the title strip as the window paints itself.
class LayoutHost
{
public:
    struct Page {
        int index;
        const char *name;
        std::function<QWidget *(QWidget *)> make;
    };
    // The wizard's pages in panel order.
    static const QList<Page> &wizardPages();

    LayoutHost();

    QWidget window;
    QStackedWidget *TabPanel1;
    QStackedWidget *PagePanel3;
    QList<QWidget *> pages;
    MaintenanceTab *maintenance;

    // The control of that name anywhere in the window; fails the test when there is none.
    QWidget *control(const QString &name) const;
    // The control's rectangle in window coordinates.
    QRect windowRect(const QString &name) const;

    void showWizardPage(int index);
    void showMaintenance();
    // The window as it shows now, at `height` (the window's height for that page).
    QImage grab(int height);
};
