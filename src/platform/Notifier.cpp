/*
 * Routes every message and address opening to a hook when one is set: a test handler comes before
 * the application's boxes, and with neither the text goes to the warning log and 0 is returned.
 * Without a URL hook, addresses go to xdg-open in a parentless QProcess that shows a message when
 * it fails.
 */
#include "platform/Notifier.h"

#include <QDebug>
#include <QProcess>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QUrl>

namespace Notifier {
namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

Boxes &boxes()
{
    static Boxes b;
    return b;
}

UrlHandler &urlHandler()
{
    static UrlHandler h;
    return h;
}

} // namespace

int titleWidth(const QString &title)
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPixelSize(15);
    // Bold 15-pixel application font plus kTitleBarButtons (128): a title 200 pixels wide asks for
    // 328.
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarButtons;
}

void setHandler(Handler h) { handler() = std::move(h); }
void setBoxes(Boxes b) { boxes() = std::move(b); }
void setUrlHandler(UrlHandler h) { urlHandler() = std::move(h); }

void message(const QString &text, QWidget *parent)
{
    // The plain message offers OK only; the index the hook returns is dropped.
    dialog(text, QString(), {QStringLiteral("OK")}, parent);
}

int dialog(const QString &text, const QString &explanation, const QStringList &buttons,
           QWidget *parent)
{
    const Shown shown{text, explanation, buttons};
    if (handler())
        return handler()(shown);
    if (boxes())
        return boxes()(shown, parent);
    qWarning().noquote() << text << explanation;
    return 0;
}

void openUrl(const QString &url)
{
    if (urlHandler()) {
        urlHandler()(url);
        return;
    }
    // xdg-open tells by its exit status whether a handler took the address; without this
    // a missing browser or file manager would show only on standard error. No parent: an
    // opener still running when the application quits is left to finish.
    const QUrl address(url);
    const QString shown = address.isLocalFile() ? address.toLocalFile() : url;
    auto *opener = new QProcess;
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    const auto failed = [shown] { message(QStringLiteral("%1 could not be opened.").arg(shown)); };
    // A nonzero exit or a crash counts as not opened; either way the process deletes itself once
    // finished.
    QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int code, QProcess::ExitStatus status) {
        if (code != 0 || status != QProcess::NormalExit)
            failed();
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
        // A program that never started emits no finished, so it is reported and deleted here; a
        // crash reaches the finished handler instead.
        if (error != QProcess::FailedToStart)
            return;
        failed();
        opener->deleteLater();
    });
    opener->start(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)});
}

} // namespace Notifier
