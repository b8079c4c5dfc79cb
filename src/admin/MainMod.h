#pragma once

#include <QString>

#include <functional>

// Runs command lines with administrator rights through the runner program
// (Resources/secureShA, or TOLVANE_ADMIN_RUNNER): argv = command line and the
// administrator name, the password on standard input only.
namespace MainMod {

// The text a runner answers when the credentials are refused.
inline constexpr const char *kRefusalText = "The administrator user name or password was incorrect.";

// The runner's answer for the command line, unchanged.
QString doSecureShellString(const QString &commandLine);

// False when the runner's answer holds the refusal text (letter case ignored).
bool doSecureShell(const QString &commandLine);

// True when the text holds the refusal text, letter case ignored.
bool isRefusal(const QString &answer);

// Shown when a privileged command runs while no credentials are held; the
// credential prompt installs itself here.
void setCredentialPrompt(std::function<void()> prompt);

// The runner program's path.
QString runnerPath();

} // namespace MainMod
