#include "platform/Notifier.h"

#include "platform/PlatformWords.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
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

// The window manager draws the title and cuts it where the box is narrower: the box is made
// at least as wide as the title set in a large bold font, beside a title bar's buttons.
void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = titleWidth(box.windowTitle()) - box.contentsMargins().left() - box.contentsMargins().right()
                      - grid->contentsMargins().left() - grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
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
    box.setWindowTitle(QLatin1String(PlatformWords::kApplicationName));
    box.setText(text);
    box.setInformativeText(explanation);
    QList<QAbstractButton *> made;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        made << box.addButton(buttons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (made.isEmpty())
        made << box.addButton(QMessageBox::Ok);
    box.setDefaultButton(qobject_cast<QPushButton *>(made.first()));
    fitTitle(box);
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
