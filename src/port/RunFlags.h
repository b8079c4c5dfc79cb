#pragma once

#include "settings/extracSetting.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class loadingWin;

// The run-wide flags other windows read and set on the main window. The main window
// inherits them, so a page reads window->fromTest directly.
struct RunFlags {
    bool dontReload = false;            // the next choice of the Install tab keeps the wizard as it is
    QList<extracSetting> extractions;   // the catalogue's extraction presets
    bool extracWinOpen = false;         // the extraction window is open
    bool fromTest = false;              // the test label was started from the Maintenance tab
    QString gname;                      // the chosen queue's display name (Maintenance tab)
    QString gport;                      // the chosen queue's CUPS name (Maintenance tab)
    loadingWin *loader = nullptr;       // the wait sheet, made hidden by the start-up
    QPointer<QWidget> pre;              // the preset pages' preview window, made by those pages
    qint32 tries = 0;                   // "Did the test label print?" No count
};
