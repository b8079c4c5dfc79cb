#pragma once

#include "wizard/ChoiceSheet.h"

#include <QStringList>

// The resolution sheet: which of the resolutions in DPIOpts the printer has. Every choice
// stores the one resolution in both DPI and DPIOpts, so the PPD offers only that one.
class reswin : public ChoiceSheet
{
    Q_OBJECT
public:
    inline static const char *const kChooseMessage = "You must choose a resolution.";

    // The shared sheet, made (and its open step run) on first reference; printerVars must
    // hold DPIOpts then.
    static reswin *instance();

    // The rows offered for a DPIOpts text: its comma-separated fields as they are, each
    // "203" preceded by a "200" row.
    static QStringList rowsFor(const QString &dpiOpts);
    // The resolution stored for a row: "200" is stored as "203".
    static QString resolutionForRow(const QString &row);

    void Event_Open();
    void PopupMenu1_Change();
    void PushButton1_Action();

private:
    reswin();
};
