#pragma once

#include "platform/Notifier.h"

class QWidget;

// The modal message boxes behind Notifier; the application installs them at its start.
namespace MessageBoxes {

// Shows the text, its explanation and the buttons (OK when there are none) in a modal
// box; the index of the button pressed, the first one being the default.
int show(const Notifier::Shown &shown, QWidget *parent);

} // namespace MessageBoxes
