/*
 * The update notice: a change-log viewer inside a bordered box, the update picture, a title and
 * three buttons. The constructor lays out the controls and then runs Event_Open, which loads the
 * change-log page; the viewer's CancelLoad hook refuses any other address. Remind Me Later only
 * closes the window. Skip This Version writes updVers into updF and leaves the window open. The
 * open step runs inside the constructor, so callers set updVers after construction.
 */
#include "guide/updateAvailable.h"

#include "guide/HTMLViewer.h"
#include "guide/WebServer.h"
#include "platform/Notifier.h"
#include "platform/SafeFile.h"
#include "settings/AppState.h"
#include "widgets/ButtonBox.h"
#include "widgets/LayoutFont.h"
#include "widgets/Pictures.h"
#include "widgets/WindowLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

using namespace WindowLayout;

namespace {

// Every button gets the same rounded, one-pixel-bordered look with default colours and font. Only
// the text and isDefault differ, and isDefault marks Install Update.
ButtonBox *button(QWidget *window, const char *name, const Geometry &g, const QString &text, bool isDefault)
{
    auto *b = new ButtonBox(window);
    b->setObjectName(QLatin1String(name));
    b->text = text;
    b->isDefault = isDefault;
    b->UseDefaultColors = true;
    b->UseDefaultFont = true;
    b->borderWidth = 1;
    b->cornerWidth = 5;
    b->cornerHeight = 5;
    b->textAlign = 1;
    b->textPlacement = 1;
    b->showsMouseDown = true;
    b->showsMouseOver = true;
    place(b, g);
    return b;
}

// A left-aligned, vertically centred black caption in the layout's System font at the given size.
QLabel *text(QWidget *window, const char *name, const Geometry &g, const QString &caption, int size)
{
    auto *l = new QLabel(caption, window);
    l->setObjectName(QLatin1String(name));
    l->setFont(layoutFont(QStringLiteral("System"), size));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(l, g);
    return l;
}

} // namespace

updateAvailable::updateAvailable(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(672, 318);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xFA, 0xFA, 0xFA)));

    bgRect = rectangle(this, "bgRect", {242, 54, 422, 216}, 0,
                       {.fill = Qt::white, .border = 1, .topLeft = QColor(0xD1, 0xD1, 0xD1),
                        .bottomRight = QColor(0xD1, 0xD1, 0xD1)});
    // The given geometry lies one pixel inside bgRect's on every side, so the border stays visible
    // around the notes.
    releaseHTML = new HTMLViewer(bgRect);
    releaseHTML->setObjectName(QStringLiteral("releaseHTML"));
    releaseHTML->setFrameShape(QFrame::NoFrame);
    place(releaseHTML, 243, 55, 420, 214);
    // Only the change-log address may load, so a link clicked in the release notes is refused.
    releaseHTML->CancelLoad = [](const QUrl &address) { return !WebServer::isChangeLog(address); };
    icon = canvas(this, "icon", {-23, 16, 254, 246}, 1);
    icon->setBackdrop(Pictures::updateIcon());
    title = text(this, "title", {243, 0, 419, 21}, QStringLiteral("A new version of the Tolvane Thermal Driver is available."),
                 15);
    releaseLbl = text(this, "releaseLbl", {243, 33, 379, 21}, QStringLiteral("Release Notes:"), 12);
    instBtn = button(this, "instBtn", {523, 281, 140, 28}, QStringLiteral("Install Update"), true);
    remBtn = button(this, "remBtn", {371, 281, 140, 28}, QStringLiteral("Remind Me Later"), false);
    skipBtn = button(this, "skipBtn", {10, 281, 140, 28}, QStringLiteral("Skip This Version"), false);
    connect(remBtn, &ButtonBox::Action, this, &updateAvailable::remBtn_Action);
    connect(skipBtn, &ButtonBox::Action, this, &updateAvailable::skipBtn_Action);

    // Loading starts here, so the notes begin loading before the caller shows the window.
    Event_Open();
}

QString updateAvailable::updFPath()
{
    // The support folder comes from the application state at each call.
    return AppState::instance()->supportLoc() + QStringLiteral("/updF");
}

void updateAvailable::Event_Open()
{
    // Built with the same address function that isChangeLog uses, so this page passes the
    // CancelLoad check.
    releaseHTML->LoadURL(WebServer::address(QLatin1String(WebServer::kChangeLog)).toString());
}

void updateAvailable::remBtn_Action()
{
    // Closing deletes the notice, and nothing is written to updF.
    close();
}

void updateAvailable::skipBtn_Action()
{
    const QString path = updFPath();
    // The message names the full path, so the user can see which file could not be written.
    const auto failed = [&] {
        Notifier::message(QStringLiteral("The version to skip could not be saved in ") + path + QStringLiteral("."), this);
    };
    // Written beside it and renamed over it: a link in its place is replaced, never written through.
    if (!SafeFile::replace(path, updVers.toUtf8()))
        failed();
}
