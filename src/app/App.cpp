/*
 * Wraps Qt's application object around the run-wide AppState. Its constructor hooks Notifier's
 * message boxes, and it turns application state changes into Event_Activate and Event_Deactivate.
 * Desktop file-open events go through Event_OpenDocument, which stores the PDF path and passes it
 * on to the extraction handler. notify catches any exception that escapes an event handler, names
 * its type with the current call stack, and hands both to reportUnhandled, which shows them and
 * then runs the end hook or exits at once. The extraction handler and the end hook live in
 * function-local statics, so the static setters work before any App exists.
 */
#include "app/App.h"

#include "admin/MainMod.h"
#include "install/ExtractionImage.h"
#include "platform/Notifier.h"
#include "platform/PlatformWords.h"
#include "platform/ShellQuote.h"
#include "port/MainWindowPort.h"
#include "settings/UtilityMod.h"
#include "widgets/LayoutFont.h"
#include "widgets/MessageBoxes.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLocale>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <typeinfo>

namespace {

// Function-local static, so the handler can be set before the application object exists; it stays
// empty until setExtractionDocumentHandler is called.
std::function<void(const QString &)> &extractionDocumentHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

std::function<void()> &unhandledErrorEnd()
{
    static std::function<void()> end;
    return end;
}

// status is 0 only when demangling succeeded; otherwise the raw mangled name is kept.
// __cxa_demangle returns malloc'd memory, so it is released with std::free, and free(nullptr) does
// nothing when demangling failed.
QString demangle(const char *name)
{
    int status = 0;
    char *readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && readable ? readable : name);
    std::free(readable);
    return result;
}

// One frame of backtrace_symbols ("file(symbol+0x1f) [0x...]") with its symbol readable.
QString readableFrame(const char *frame)
{
    // For "file(sym+0x1f) [0x...]", open is the index of '(' and plus is the first '+' after it;
    // the text between them is demangled, giving "sym in file".
    const QString text = QString::fromLocal8Bit(frame);
    const qsizetype open = text.indexOf(u'(');
    const qsizetype plus = text.indexOf(u'+', open);
    // A frame with no parenthesis, with no '+', or with nothing between them (only an offset, as
    // in "file(+0x1f)") is returned as it came.
    if (open < 0 || plus <= open + 1)
        return text;
    const QString symbol = demangle(text.mid(open + 1, plus - open - 1).toLatin1().constData());
    return symbol + QStringLiteral(" in ") + text.left(open);
}

// The call stack of the code that catches, innermost frame first, without this helper.
QStringList currentStack()
{
    // At most 64 frames are taken, so in deeper stacks the outermost frames are lost.
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    QStringList stack;
    // Starts at 1 to drop currentStack's own frame. When backtrace_symbols fails and returns null,
    // each frame falls back to its address in hexadecimal.
    for (int i = 1; i < count; ++i)
        stack << (symbols ? readableFrame(symbols[i]) : QStringLiteral("0x%1").arg(quintptr(frames[i]), 0, 16));
    std::free(symbols);
    return stack;
}

// Only the frontmost window repaints with the new active state.
void repaintFrontWindow()
{
    // activeWindow is null while the application is inactive, so the first visible top-level
    // widget, in the order topLevelWidgets gives, is repainted instead.
    QWidget *front = QApplication::activeWindow();
    if (!front) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                front = w;
                break;
            }
        }
    }
    if (front)
        front->update();
}

} // namespace

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Widgets without a font of their own (tables, text views, menus) take the layouts' system
    // font, so every text of the utility is in one family.
    setFont(layoutFont(QStringLiteral("System"), 12));
    setApplicationName(QLatin1String(PlatformWords::kApplicationName));
    setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
    // A message from below the windows' layers names no parent: it hangs from the main window.
    Notifier::setBoxes([](const Notifier::Shown &shown, QWidget *parent) {
        return MessageBoxes::show(shown, parent ? parent : MainWindowPort::currentSheetParent());
    });
    // Compares with the stored isActive so that repeated non-active states cause no second call.
    // For example, Inactive followed by Hidden both count as not active, and the second one
    // returns early.
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        if (active == isActive)
            return;
        if (active)
            Event_Activate();
        else
            Event_Deactivate();
    });
}

App *App::instance()
{
    // The cast holds only because the one QCoreApplication is an App; before the App is
    // constructed this returns null.
    return static_cast<App *>(QCoreApplication::instance());
}

qint32 App::decimalCommaFlag(const QLocale &locale)
{
    // 0.01 written with two decimals is either "0.01" or "0,01", so a comma means the locale uses
    // a decimal comma, for example "0,01" gives 1.
    return locale.toString(0.01, 'f', 2).contains(u',') ? 1 : 0;
}

void App::Event_Open()
{
    isComma = decimalCommaFlag(QLocale::system());
    setSupportLoc(defaultSupportFolder());
    UtilityMod::SetDriverType();
    // The line end becomes a lone carriage return (character 13), and spe becomes the double-quote
    // character (34).
    UtilityMod::eol = QString(QChar(13));
    UtilityMod::spe = QString(QChar(34));
}

void App::createSupportFolder(const QString &folder)
{
    // Both commands go through doSecureShell with the folder shell-quoted, so a path with spaces
    // stays one argument. mkdir -p does not fail when the folder exists, and chmod -R sets 755 on
    // the folder and everything in it.
    MainMod::doSecureShell(QStringLiteral("/bin/mkdir -p ") + Shell::quote(folder), MainMod::Kind::Files);
    MainMod::doSecureShell(QStringLiteral("/bin/chmod -R 755 ") + Shell::quote(folder), MainMod::Kind::Files);
}

void App::Event_OpenDocument(const QString &item)
{
    // An empty item, a path that is missing or is a folder, or a name hasPdfExtension rejects all
    // end here, and extractionImage is left untouched.
    if (item.isEmpty() || !QFileInfo(item).isFile() || !hasPdfExtension(item))
        return;
    const QString path = QFileInfo(item).absoluteFilePath();
    // The path is stored even when the extraction window is closed. The handler receives it only
    // when the main window's extracWinOpen flag is set and a handler is installed.
    UtilityMod::extractionImage = path;
    MainWindowPort *window = MainWindowPort::current();
    if (window && window->flags().extracWinOpen && extractionDocumentHandler())
        extractionDocumentHandler()(path);
}

void App::setExtractionDocumentHandler(std::function<void(const QString &)> handler)
{
    extractionDocumentHandler() = std::move(handler);
}

QString App::unhandledErrorText(const UnhandledError &error)
{
    // For example, className "std::runtime_error" with frames "a in x" and "b in y" gives
    // "std::runtime_error\n\na in x\nb in y".
    return error.className + u'\n' + u'\n' + error.stack.join(u'\n');
}

bool App::Event_UnhandledException(const UnhandledError *error)
{
    if (error)
        Notifier::message(unhandledErrorText(*error));
    return false;
}

void App::setUnhandledErrorEnd(std::function<void()> end)
{
    unhandledErrorEnd() = std::move(end);
}

void App::reportUnhandled(const UnhandledError &error)
{
    // Event_UnhandledException returns false in every case, so control always goes on to the end
    // hook or the exit.
    if (Event_UnhandledException(&error))
        return;
    // An installed end hook replaces the exit, and control then returns to notify, which reports
    // the event as not handled.
    if (unhandledErrorEnd()) {
        unhandledErrorEnd()();
        return;
    }
    // The state is not trusted any more: end without running more of the application.
    std::fflush(nullptr);
    std::_Exit(1);
}

bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        // typeid on the reference gives the dynamic type, so a derived exception caught here as
        // std::exception is named by its own class.
        reportUnhandled({demangle(typeid(e).name()), currentStack()});
    } catch (...) {
        // For thrown values that are not std::exception (an int, an unrelated class), the runtime
        // still reports the thrown type; a null type falls back to "unknown exception".
        const std::type_info *type = abi::__cxa_current_exception_type();
        reportUnhandled({type ? demangle(type->name()) : QStringLiteral("unknown exception"), currentStack()});
    }
    return false;
}

bool App::event(QEvent *event)
{
    // FileOpen events are consumed here and never reach QApplication::event.
    if (event->type() == QEvent::FileOpen) {
        Event_OpenDocument(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

void App::Event_Activate()
{
    // The flag is set before the repaint so that the front window paints with the new state.
    isActive = true;
    repaintFrontWindow();
}

void App::Event_Deactivate()
{
    isActive = false;
    repaintFrontWindow();
}
