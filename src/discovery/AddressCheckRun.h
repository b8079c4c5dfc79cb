#pragma once

#include "discovery/AddressCheck.h"

#include <QList>

#include <optional>

class Canvas;
class QPushButton;
class QWidget;

namespace Discovery {

// The address check of a network form (the wizard's printer page, the import window):
// probes the typed address on the protocol's port while a wait window shows over `form`
// and `locked` are disabled, then sets the status picture (tick or exclaim) and its help
// tag, closes the wait window and gives `locked` their states back.
// The window goes on during the probe, the user's input dropped but for a click on one of
// the form's buttons not locked (Back) or outside the form in its window (another tab; not
// the menu bar): when `form` is hidden (Back, another tab, its window closed) or deleted
// meanwhile, the wait ends at once and nothing is shown; the result is then empty, and the
// caller must not go on with the form.
std::optional<AddressCheck> runAddressCheck(QWidget *form, const QString &typedAddress,
                                            const QString &protocolItem, Canvas *status,
                                            const QList<QPushButton *> &locked,
                                            int timeoutMs = kProbeTimeoutMs);

} // namespace Discovery
