#include "platform/Notifier.h"

#include <QDebug>
#include <QDesktopServices>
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
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarButtons;
}

void setHandler(Handler h) { handler() = std::move(h); }
void setBoxes(Boxes b) { boxes() = std::move(b); }
void setUrlHandler(UrlHandler h) { urlHandler() = std::move(h); }

void message(const QString &text, QWidget *parent)
{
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
    QDesktopServices::openUrl(QUrl(url));
}

} // namespace Notifier
