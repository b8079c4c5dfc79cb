#pragma once

#include "wizard/ChoiceSheet.h"

// The language sheet: which of its languages an IPL printer is set to. It stores Language
// in printerVars from the moment it is made ("FIN", the first row) and on every choice.
class langwin : public ChoiceSheet
{
    Q_OBJECT
public:
    // The shared sheet, made (and its open step run) on first reference.
    static langwin *instance();

    // The code stored for a row: "IPL", "ESIM" -> "E", anything else "FIN".
    static QString languageForRow(const QString &row);

    void Event_Open();
    void PopupMenu1_Change();
    void PushButton1_Action();

private:
    langwin();
};
