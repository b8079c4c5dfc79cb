#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every message box of the utility goes through here, so tests can capture the texts
// instead of blocking on a modal dialog.
namespace Notifier {

// Message boxes carry the application's name as their title and are at least titleWidth()
// wide, so that no window manager has to cut the title.
int titleWidth(const QString &title);
// Room for a title bar's buttons (close, minimise, maximise) and its margins.
inline constexpr int kTitleBarButtons = 3 * 32 + 2 * 16;

// Shows a modal message box with one OK button.
void message(const QString &text, QWidget *parent = nullptr);

// Shows a modal message box with a main text, an explanation and the given buttons;
// returns the index of the button pressed.
int dialog(const QString &text, const QString &explanation, const QStringList &buttons,
           QWidget *parent = nullptr);

// One shown message, as tests read it.
struct Shown {
    QString text;
    QString explanation;
    QStringList buttons;
};

// Replaces the modal boxes: each message goes to the handler, which returns the button
// index to answer (ignored for plain messages). Pass nullptr to restore the boxes.
using Handler = std::function<int(const Shown &)>;
void setHandler(Handler handler);

// The modal boxes: what shows a message while no handler is set. The application
// installs them at its start (MessageBoxes::show); this layer holds no window of its
// own. Without them a message goes to the log and is answered with its first button.
using Boxes = std::function<int(const Shown &, QWidget *parent)>;
void setBoxes(Boxes boxes);

// Opens an address (web page, mail, folder) with the desktop's handler (xdg-open); when
// none takes it, a message names what could not be opened. Tests can capture it.
void openUrl(const QString &url);
using UrlHandler = std::function<void(const QString &)>;
void setUrlHandler(UrlHandler handler);

} // namespace Notifier
