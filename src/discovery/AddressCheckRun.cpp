#include "discovery/AddressCheckRun.h"

#include "widgets/Pictures.h"
#include "guide/waitWin.h"
#include "widgets/Label.h"
#include "widgets/WindowLayout.h"

#include <QPointer>
#include <QPushButton>

namespace Discovery {

AddressCheck runAddressCheck(QWidget *form, const QString &typedAddress, const QString &protocolItem,
                             Canvas *status, const QList<QPushButton *> &locked, int timeoutMs)
{
    auto *wait = new waitWin(form ? form->window() : nullptr);
    wait->mainLbl->setText(QString::fromUtf8(kCheckingWaitText));
    wait->show();
    wait->repaint();
    QList<std::pair<QPointer<QPushButton>, bool>> states;
    for (QPushButton *button : locked) {
        states.append({button, button->isEnabled()});
        button->setEnabled(false);
    }

    const AddressCheck check = checkprinterip(typedAddress, protocolItem, timeoutMs);
    if (status) {
        status->setBackdrop(check.responded ? Pictures::tick() : Pictures::exclaim());
        status->setToolTip(check.helpTag);
    }

    wait->close();
    for (const auto &[button, enabled] : states) {
        if (button)
            button->setEnabled(enabled);
    }
    return check;
}

} // namespace Discovery
