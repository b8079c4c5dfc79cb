#pragma once

#include <QString>

#include <functional>
#include <optional>

// Runs command lines with administrator rights through the runner program
// (Resources/secureShA, or TOLVANE_ADMIN_RUNNER): argv = command line and the
// administrator name, the password on standard input only.
namespace MainMod {

// The text a runner answers when the credentials are refused.
inline constexpr const char *kRefusalText = "The administrator user name or password was incorrect.";

// The runner's answer for the command line, unchanged. Shows the credential prompt
// first when no credentials are held. With maxOutputChars (> 0) reading stops, and the
// runner is ended, once the answer holds more than that many characters.
QString doSecureShellString(const QString &commandLine, qsizetype maxOutputChars = 0);

// The runner's answer for the command line, read within maxOutputChars as above; none
// when it holds the refusal text.
std::optional<QString> secureShellAnswer(const QString &commandLine, qsizetype maxOutputChars = 0);

// False when the runner's answer holds the refusal text (letter case ignored).
bool doSecureShell(const QString &commandLine);

// True when the text holds the refusal text, letter case ignored.
bool isRefusal(const QString &answer);

// Shown when a privileged command runs while no credentials are held; the
// credential prompt installs itself here.
void setCredentialPrompt(std::function<void()> prompt);

// Shows the credential prompt when App.userName or App.userPass is absent.
void askForCredentialsIfNeeded();

// The runner program's path.
QString runnerPath();

// Runs the runner with a command line and credentials; its output, unchanged. The
// password goes to the runner's standard input and nowhere else.
QString secureShA(const QString &commandLine, const QString &name, const QString &password,
                  qsizetype maxOutputChars = 0);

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
