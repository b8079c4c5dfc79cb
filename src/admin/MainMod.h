#pragma once

#include <QString>

#include <functional>

// Runs command lines with administrator rights through the runner program
// (Resources/secureShA, or TOLVANE_ADMIN_RUNNER): argv = command line, the
// administrator name and the time limit in milliseconds, the password on standard input
// only.
namespace MainMod {

// The text a runner answers when the credentials are refused.
inline constexpr const char *kRefusalText = "The administrator user name or password was incorrect.";

// What a command does decides how long it may take before it is ended as hung: far longer
// than a working system needs, so that only a command that would never end reaches it.
enum class Kind {
    Scheduler,   // talks to CUPS or a device: lpadmin, lpq, lpr, a backend's listing
    Files,       // copies, removes or changes the owner of files and folders
};

// The time limit of a kind of command, in milliseconds (TOLVANE_ADMIN_LIMIT_MS in tests).
int limitMs(Kind kind);

// How an administrator command went.
struct Outcome {
    QString output;          // the runner's answer, unchanged
    bool started = false;    // the runner ran
    bool refused = false;    // the answer holds the refusal text
    bool ended = false;      // it ran past its time limit and was ended
    bool cutShort = false;   // the answer passed its bound: reading stopped, the runner was ended
    int exitCode = -1;       // the command's exit status; -1 when it did not end by itself
    int limitMs = 0;         // the time limit it ran under

    // Done: the runner ran the command and it exited 0.
    bool done() const { return started && !refused && !ended && !cutShort && exitCode == 0; }
    // What the user is told when it was not done: the refusal text for a refusal, else the
    // command's first line of output when it said something, else why; empty when done.
    QString failure() const;
    // The failure told under an action's own words: none for a refusal, which those words
    // stand for (the credential prompt is where the password is asked again).
    QString detail() const { return refused ? QString() : failure(); }
};

// An action's words, with the detail below them when there is one.
QString told(const QString &headline, const QString &detail);

// Runs the command line through the runner, the credential prompt first when no
// credentials are held. With maxOutputChars (> 0) reading stops, and the runner is ended,
// once the answer holds more than that many characters.
Outcome run(const QString &commandLine, Kind kind = Kind::Scheduler, qsizetype maxOutputChars = 0);

// The runner's answer for the command line, unchanged (see run()).
QString doSecureShellString(const QString &commandLine, qsizetype maxOutputChars = 0);

// True when the command was done (see Outcome::done()).
bool doSecureShell(const QString &commandLine, Kind kind = Kind::Scheduler);

// True when the text holds the refusal text, letter case ignored.
bool isRefusal(const QString &answer);

// Shown when a privileged command runs while no credentials are held; the
// credential prompt installs itself here.
void setCredentialPrompt(std::function<void()> prompt);

// Shows the credential prompt when App.userName or App.userPass is absent.
void askForCredentialsIfNeeded();

// The runner program's path.
QString runnerPath();

// Runs the runner with a command line, credentials and the kind's time limit, in a process
// group of its own that is ended as a whole at that limit, as the runner ends its command's;
// what the command leaves in its group when it exits is ended too. The password goes to the
// runner's standard input and nowhere else.
Outcome secureShA(const QString &commandLine, const QString &name, const QString &password,
                  Kind kind = Kind::Scheduler, qsizetype maxOutputChars = 0);

// The login user's short name.
QString getUser();

// Folder-item commands with administrator rights. Each value is quoted for the shell;
// each answers true only when the runner accepted the credentials and the file system
// shows the result afterwards.
// cp -R -p -f: into `destination` when it is a folder or ends in "/", else to that path.
bool ShellCopy(const QString &source, const QString &destination);
// mkdir -p.
bool ShellMakeFolder(const QString &folder);
// rm -rf: true when the item is gone (also when it was never there).
bool ShellRemove(const QString &item);
// chown -R with "user:group" ("admin" and "wheel" mapped onto this system's groups);
// runs nothing, and answers true, when every owner is right already.
bool ShellSetOwner(const QString &item, const QString &owner);

// An absent item is a null QString; an item whose name is empty counts as absent.
bool NotNilAndExists(const QString &item);
bool NotNilAndDoesntExist(const QString &item);

} // namespace MainMod
