#include "platform/Notifier.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace Notifier {
namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

UrlHandler &urlHandler()
{
    static UrlHandler h;
    return h;
}

} // namespace

void setHandler(Handler h) { handler() = std::move(h); }
void setUrlHandler(UrlHandler h) { urlHandler() = std::move(h); }

void message(const QString &text, QWidget *parent)
{
    dialog(text, QString(), {QStringLiteral("OK")}, parent);
}

int dialog(const QString &text, const QString &explanation, const QStringList &buttons,
           QWidget *parent)
{
    if (handler())
        return handler()({text, explanation, buttons});

    QMessageBox box(parent);
    box.setText(text);
    box.setInformativeText(explanation);
    QList<QAbstractButton *> made;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        made << box.addButton(buttons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (made.isEmpty())
        made << box.addButton(QMessageBox::Ok);
    box.setDefaultButton(qobject_cast<QPushButton *>(made.first()));
    box.exec();
    const qsizetype index = made.indexOf(box.clickedButton());
    return index < 0 ? 0 : int(index);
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
