#pragma once

#include "discovery/AddressCheck.h"
#include "settings/SettingsRecord.h"

#include <QList>
#include <QString>

class Canvas;
class QPushButton;
class QWidget;

namespace Discovery {

// A network form as its Next finds it: the wizard's printer page and the import window's
// device page.
struct NetworkForm {
    QWidget *form = nullptr;          // messages and the wait window hang from its window
    QString address;                  // as typed
    QString protocolItem;             // the protocol popup's text
    bool useDefault = false;          // "Use Default"
    QString queue;                    // as typed
    Canvas *status = nullptr;         // the address check's picture
    QList<QPushButton *> locked;      // disabled while the address is checked
    int timeoutMs = kProbeTimeoutMs;
};

enum class NetworkFormOutcome {
    Refused,         // a field the rules refuse: its message was shown
    NotResponding,   // the address did not answer: the dialog was shown
    Left,            // the form was hidden or deleted during the check: nothing stored or shown
    Answered,        // Address and QueueName are stored: the caller goes on
};

// Next on a network form: an empty address gets its message; then "DefaultQueue" is
// stored and a value the rules refuse (NetworkFormRule) gets its message; then the
// address is checked, and when it does not answer the dialog says why. Once it answers,
// "Address" (trimmed) and "QueueName" are stored in `vars`. A verdict that comes after the
// user left the form (Left) stores and shows nothing; the form may be gone then.
NetworkFormOutcome nextOnNetworkForm(const NetworkForm &form, SettingsRecord &vars);

} // namespace Discovery
