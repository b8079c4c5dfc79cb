#pragma once

// Held while a handler waits on work with the event loop running (an administrator
// command, the PDF reader, the connection check): the keys, clicks, wheel turns, touches,
// shortcuts, context menus and drags the user gives the application's windows meanwhile
// are dropped. Kept for later they would land on whatever the window shows by then, such
// as the next page's button at the same place. The pointer shows a wait cursor. A window
// manager's close still reaches its window, where the handler's CloseHold keeps it; a
// window that opens during the wait takes input. Holds nest; one made outside the
// application's main thread does nothing.
class InputDrop
{
public:
    InputDrop();
    ~InputDrop();
    InputDrop(const InputDrop &) = delete;
    InputDrop &operator=(const InputDrop &) = delete;

private:
    bool m_held = false;
};
