#include "admin/MainMod.h"

#include "app/App.h"
#include "platform/Overrides.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"

namespace MainMod {
namespace {

std::function<void()> &prompt()
{
    static std::function<void()> p;
    return p;
}

} // namespace

void setCredentialPrompt(std::function<void()> p) { prompt() = std::move(p); }

QString runnerPath()
{
    const QString overridden = Overrides::adminRunner();
    return overridden.isEmpty() ? Paths::resource(QStringLiteral("secureShA")) : overridden;
}

bool isRefusal(const QString &answer)
{
    return answer.contains(QLatin1String(kRefusalText), Qt::CaseInsensitive);
}

QString doSecureShellString(const QString &commandLine)
{
    App *app = App::instance();
    if ((!app->userPass || !app->userName) && prompt())
        prompt()();

    ProcessRunner::Options options;
    options.input = app->userPass.value_or(QString()).toUtf8() + '\n';
    options.timeoutMs = 0;
    const ProcessRunner::Result result = ProcessRunner::run(
        runnerPath(), {commandLine, app->userName.value_or(QString())}, options);
    return result.output;
}

bool doSecureShell(const QString &commandLine)
{
    return !isRefusal(doSecureShellString(commandLine));
}

} // namespace MainMod
