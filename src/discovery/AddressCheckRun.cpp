#include "discovery/AddressCheckRun.h"

#include "widgets/Label.h"
#include "widgets/Pictures.h"
#include "widgets/WindowLayout.h"
#include "widgets/waitWin.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace Discovery {

AddressCheck runAddressCheck(QWidget *form, const QString &typedAddress, const QString &protocolItem,
                             Canvas *status, const QList<QPushButton *> &locked, int timeoutMs)
{
    // The keyboard goes back where it was when the wait window closes.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    // The window goes on during the probe: what it holds may close meanwhile.
    const QPointer<waitWin> wait = new waitWin(form ? form->window() : nullptr);
    wait->mainLbl->setText(QString::fromUtf8(kCheckingWaitText));
    wait->show();
    wait->repaint();
    QList<std::pair<QPointer<QPushButton>, bool>> states;
    for (QPushButton *button : locked) {
        states.append({button, button->isEnabled()});
        button->setEnabled(false);
    }

    const QPointer<Canvas> shown = status;
    const AddressCheck check = checkprinterip(typedAddress, protocolItem, timeoutMs);
    if (shown) {
        shown->setBackdrop(check.responded ? Pictures::tick() : Pictures::exclaim());
        shown->setToolTip(check.helpTag);
    }

    if (wait)
        wait->close();
    if (focused) {
        focused->activateWindow();
        focused->setFocus();
    }
    for (const auto &[button, enabled] : states) {
        if (button)
            button->setEnabled(enabled);
    }
    return check;
}

} // namespace Discovery
