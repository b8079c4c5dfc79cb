#include "admin/collectWindow.h"

#include "widgets/Label.h"
#include "widgets/LayoutFont.h"
#include "widgets/ProgressWheel.h"
#include "widgets/waitWin.h"

#include <QCloseEvent>
#include <QPointer>

namespace {

QPointer<collectWindow> &shared()
{
    static QPointer<collectWindow> window;
    return window;
}

} // namespace

collectWindow::collectWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("collectWindow"));
    setWindowTitle(QStringLiteral("Collecting"));
    setFixedSize(438, 132);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(255, 255, 255)));

    m_text = new Label(this, QRect(65, 14, 308, 64), QString(), layoutFont(QStringLiteral("System"), 16),
                       QColor(0, 0, 0));
    m_text->setObjectName(QStringLiteral("StaticText1"));
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->setWordWrap(true);
    m_text->setAutoFillBackground(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    setText(QStringLiteral("Collecting Printer Information\r\rPlease Wait"));

    m_loader = new ProgressWheel(this);
    m_loader->setObjectName(QStringLiteral("loader"));
    m_loader->setGeometry(195, 85, 48, 31);
}

collectWindow *collectWindow::instance()
{
    if (!shared())
        shared() = new collectWindow;
    return shared();
}

bool collectWindow::exists()
{
    return !shared().isNull();
}

void collectWindow::setText(const QString &text)
{
    m_textAsGiven = text;
    m_text->setText(text);
}

void collectWindow::ShowWithin(QWidget *window)
{
    if (isVisible())
        return;
    showWaitSheet(this, window);
}

void collectWindow::closeEvent(QCloseEvent *event)
{
    // Once closed the shared instance is gone; the next use makes a new one.
    m_loader->stopAnimation();
    if (shared() == this)
        shared() = nullptr;
    deleteLater();
    // Accepted here: QDialog's own close would reject, which the sheet refuses, and a sheet
    // that refuses to close holds back the application's quit.
    event->accept();
}
