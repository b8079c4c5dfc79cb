#pragma once

#include <optional>

// Which modifier keys are held. The original keys map as Option -> Alt,
// Control -> Ctrl, Command -> Meta; tests set the state instead of pressing keys.
namespace Modifiers {

bool optionKey();
bool controlKey();
bool commandKey();

struct State {
    bool option = false;
    bool control = false;
    bool command = false;
};

// Makes the queries answer with this state; std::nullopt returns to the keyboard.
void setForTesting(std::optional<State> state);

} // namespace Modifiers
