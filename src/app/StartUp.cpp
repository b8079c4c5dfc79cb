/*
 * Runs start-up as a small state machine. on() maps each Step to an Action that returns an
 * Outcome. run() starts at Attach, calls each action, and asks next() for the following step.
 * open() runs the chain on Window1 and reports whether it reached Finished. The order of steps
 * lives only in next(), and Quit or Refused from any step jumps to Stopped, so later steps never
 * run. The actions read and set shared App state: quiter, userName, userPass and driverType.
 */
#include "app/StartUp.h"

#include "admin/DriverMod.h"
#include "admin/askwin.h"
#include "app/App.h"
#include "app/FullDrag.h"
#include "app/Window1.h"
#include "discovery/SharedPrinterQuery.h"
#include "settings/UtilityMod.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/ProgressWheel.h"
#include "widgets/loadingWin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStackedWidget>

StartUp::Step StartUp::next(Step step, Outcome outcome)
{
    // Quit or no credentials: every later step would only ask for them again.
    if (outcome == Outcome::Quit || outcome == Outcome::Refused)
        return Step::Stopped;
    switch (step) {
    case Step::Attach: return Step::Frame;
    case Step::Frame: return Step::Credentials;
    case Step::Credentials: return Step::Settings;
    case Step::Settings: return Step::Folders;
    case Step::Folders: return Step::StalePPDs;
    case Step::StalePPDs: return Step::DriverParts;
    case Step::DriverParts: return Step::Wizard;
    case Step::Wizard: return Step::Presets;
    case Step::Presets: return Step::DebugFolder;
    case Step::DebugFolder: return Step::Listen;
    case Step::Listen: return Step::Finished;
    // Finished and Stopped map to themselves, so next() never leaves an end state.
    case Step::Finished: return Step::Finished;
    case Step::Stopped: return Step::Stopped;
    }
    // Reached only for a value outside the listed enumerators.
    return Step::Stopped;
}

QList<StartUp::Step> StartUp::run(const Actions &actions)
{
    QList<Step> steps;
    Step step = Step::Attach;
    while (step != Step::Finished && step != Step::Stopped) {
        steps << step;
        const auto action = actions.find(step);
        // A step missing from the map, or mapped to an empty function, counts as Done; run({})
        // therefore yields Attach through Listen and then Finished.
        const Outcome outcome = action != actions.end() && action->second ? action->second() : Outcome::Done;
        step = next(step, outcome);
    }
    // The end state is appended too, so the list is never empty and its last element tells how the
    // run ended.
    steps << step;
    return steps;
}

StartUp::Actions StartUp::on(Window1 *window)
{
    // Wraps work that has no failure path into an Action that always reports Done.
    const auto done = [](const std::function<void()> &work) -> Action {
        return [work] {
            work();
            return Outcome::Done;
        };
    };
    // Ended by the user, or by a step that said the utility ends: no later step runs.
    const auto quitOrDone = [] { return App::instance()->quiter ? Outcome::Quit : Outcome::Done; };
    Actions actions;
    actions[Step::Attach] = [window, quitOrDone] {
        FullDrag::applyToWindow(window, {window->MainTabs});
        return quitOrDone();
    };
    actions[Step::Frame] = done([window] {
        window->setWindowHeight(310);
        window->loader = new loadingWin(window);
        window->loader->hide();
        UtilityMod::SetDriverType();
        window->titleTxt->setText(QCoreApplication::applicationName());
        window->makeLbl->setText(QStringLiteral("For ") + App::instance()->driverType);
    });
    actions[Step::Credentials] = [] {
        App *app = App::instance();
        // Held skips the prompt; both userPass and userName must test true.
        if (app->userPass && app->userName)
            return Outcome::Held;
        askwin::ShowModal();
        // Quit in the prompt, or the application ending while it was up.
        if (app->quiter)
            return Outcome::Quit;
        // Closing the prompt without credentials gives Refused, which next() turns into Stopped.
        return app->userPass && app->userName ? Outcome::Accepted : Outcome::Refused;
    };
    actions[Step::Settings] = done([] { UtilityMod::SetPrintSetDefaults(); });
    actions[Step::Folders] = done([window] {
        DriverMod::makeFolders();
        // The Install tab is selected once the driver's folders exist.
        window->TabPanel1->setCurrentIndex(Window1::kInstallTab);
    });
    actions[Step::StalePPDs] = done([] { UtilityMod::RemoveOldPPDs(); });
    // Components that cannot be installed are listed, and the utility ends after the list.
    actions[Step::DriverParts] = [quitOrDone] {
        DriverMod::checkDriverParts();
        return quitOrDone();
    };
    actions[Step::Wizard] = done([window] {
        window->mainPanel->setCurrentIndex(0);
        window->loadCanv->stopAnimation();
        window->PagePanel3->setCurrentIndex(0);
        window->animateHeight(320);
    });
    actions[Step::Presets] = done([window] { window->loadPrintFromList(); });
    actions[Step::DebugFolder] = done([window] { window->setDebugFolderPermissions(); });
    // The shared-printer socket connects last, after the wizard and the presets list are ready.
    actions[Step::Listen] = done([window] { window->BvnPrinterSocket->Connect(); });
    return actions;
}

bool StartUp::open(Window1 *window)
{
    // False when the run ended in Stopped.
    return run(on(window)).constLast() == Step::Finished;
}
