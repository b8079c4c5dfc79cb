/*
 * Runs Next on a network form in a fixed order: apply the field rules, store DefaultQueue, probe
 * the address, then store Address and QueueName. Each early return names its outcome, so the
 * caller moves on only on Answered.
 */
#include "discovery/NetworkForm.h"

#include "discovery/AddressCheckRun.h"
#include "discovery/WizardDiscovery.h"
#include "platform/Notifier.h"
#include "settings/EntryRules.h"

#include <QWidget>

namespace Discovery {

NetworkFormOutcome nextOnNetworkForm(const NetworkForm &form, SettingsRecord &vars)
{
    QWidget *window = form.form ? form.form->window() : nullptr;
    const QString problem = NetworkFormRule::problem(form.address, form.useDefault, form.queue);
    // Without an address the choice of "Use Default" is not taken either.
    if (problem == QLatin1String(AddressRule::kEnterAddress)) {
        Notifier::message(problem, window);
        return NetworkFormOutcome::Refused;
    }
    // Stored even when a later rule refuses another field, so the checkbox state survives that
    // message.
    vars.set(QStringLiteral("DefaultQueue"), form.useDefault);
    if (!problem.isEmpty()) {
        Notifier::message(problem, window);
        return NetworkFormOutcome::Refused;
    }

    const std::optional<AddressCheck> check =
        runAddressCheck(form.form, form.address, form.protocolItem, form.status, form.locked, form.timeoutMs);
    // No verdict means the form was left during the check. The window found above may be gone by
    // then, so nothing is shown.
    if (!check)
        return NetworkFormOutcome::Left;
    if (!check->responded) {
        Notifier::dialog(QLatin1String(kNotResponding), check->helpTag, {QStringLiteral("OK")}, window);
        return NetworkFormOutcome::NotResponding;
    }
    // The check gets the text as typed, but the stored address is trimmed; the queue is stored as
    // typed.
    vars.set(QStringLiteral("Address"), form.address.trimmed());
    vars.set(QStringLiteral("QueueName"), form.queue);
    return NetworkFormOutcome::Answered;
}

} // namespace Discovery
