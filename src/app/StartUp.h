#pragma once

#include <QList>

#include <functional>
#include <map>

class Window1;

// The utility's start-up on its main window, one step after another: the window takes its
// place and its frame, the credentials are asked for, the settings and the driver's folders
// are made, the PPD files of gone queues are removed, the driver's components are checked,
// the wizard shows, the presets are listed, the debug folder is opened to the helper and the
// shared-printer socket listens. Each step reports an outcome; next() says what follows it.
class StartUp
{
public:
    enum class Step {
        Attach,        // the window becomes the main window; stops when the user has quit already
        Frame,         // its height, the loading sheet, the title and the driver's make
        Credentials,   // the prompt, when none are held
        Settings,      // the first settings record
        Folders,       // the driver's folders, the Install tab
        StalePPDs,     // PPD files of queues the scheduler no longer holds
        DriverParts,   // the driver's components, installed where needed; stops after their error list
        Wizard,        // the wizard's first page at its height
        Presets,       // the extraction presets' sites
        DebugFolder,   // the debug folder's permissions
        Listen,        // the shared-printer socket
        Finished,
        Stopped,
    };
    enum class Outcome {
        Done,
        Held,       // credentials were held already: no prompt
        Accepted,   // the prompt's OK with credentials the test command accepted
        Refused,    // the prompt closed without credentials
        Quit,       // the user ended the utility
    };

    // The step after `step` once it has ended with `outcome`.
    static Step next(Step step, Outcome outcome);

    using Action = std::function<Outcome()>;
    using Actions = std::map<Step, Action>;
    // Runs the steps from Attach until Finished or Stopped, each through its action (a step
    // without one is Done); the steps run, in order, then the last one reached.
    static QList<Step> run(const Actions &actions);

    // The steps on the utility's main window.
    static Actions on(Window1 *window);
    // Runs the start-up on the main window; true when it ran to its end.
    static bool open(Window1 *window);
};
