#pragma once

#include "platform/Modifiers.h"
#include "settings/SettingsRecord.h"
#include "port/WizardFlow.h"

// What page 0's Next does to the shared state when a set-up starts.
namespace StartReset {

// Writes the wizard's 66 start values into the record in place: keys outside the table
// (the move-section keys, DPIOpts, headwidth, ...) keep their values.
void writeStartValues(SettingsRecord &record);

// A new set-up without the page's controls: the printer's sizes emptied (with no default
// size left pointing into them), the presets rebuilt, the start values written, the
// extraction source forgotten, and the Option route's port set-up. Returns the page to show.
WizardFlow::Page begin(SettingsRecord &record, const Modifiers::State &keys);

} // namespace StartReset
