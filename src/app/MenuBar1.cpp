/*
 * Builds the application's one menu bar lazily in instance() and keeps it in a QPointer, so a
 * deleted bar is rebuilt on the next request. Edit items call editFocused, which looks at
 * whichever widget has focus when the item fires and forwards the command to a line edit,
 * rich-text or plain-text control, ignoring any other focus target. Quit is queued to the
 * application's quit, and the Help items get their handlers from Window1::AddMenuHandlers. Every
 * menu and action is named after its member, so item() can find it by name.
 */
#include "app/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

enum class Edit { Undo, Cut, Copy, Paste, Clear };

// A multi-line text control (editable or a viewer).
template <typename Text>
void editText(Text *text, Edit command)
{
    switch (command) {
    case Edit::Undo: text->undo(); break;
    case Edit::Cut: text->cut(); break;
    case Edit::Copy: text->copy(); break;
    case Edit::Paste: text->paste(); break;
    case Edit::Clear:
        // Clear deletes only in an editable control. textCursor returns a copy, but
        // removeSelectedText on that copy still edits the shared document.
        if (!text->isReadOnly())
            text->textCursor().removeSelectedText();
        break;
    }
}

// The edit commands work on the focused text control, as text fields and viewers do
// with their own keys.
void editFocused(Edit command)
{
    QWidget *focus = QApplication::focusWidget();
    // qobject_cast on a null focus widget gives null too, so with nothing focused every branch is
    // skipped.
    if (auto *field = qobject_cast<QLineEdit *>(focus)) {
        switch (command) {
        case Edit::Undo: field->undo(); break;
        case Edit::Cut: field->cut(); break;
        case Edit::Copy: field->copy(); break;
        case Edit::Paste: field->paste(); break;
        // del removes the selection, or the character after the cursor when nothing is selected.
        case Edit::Clear: field->del(); break;
        }
    } else if (auto *text = qobject_cast<QTextEdit *>(focus)) {
        editText(text, command);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        editText(plain, command);
    }
}

QAction *makeItem(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {})
{
    auto *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setVisible(true);
    action->setShortcut(shortcut);
    return action;
}

QMenu *makeMenu(QMenuBar *bar, const char *name, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu's own action carries the name as well, so item() given a menu's name finds that
    // action.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

MenuBar1 *MenuBar1::instance()
{
    // The QPointer turns null once the bar is deleted, for example with the window it was
    // reparented to, and the next call builds a new bar.
    static QPointer<MenuBar1> bar;
    if (!bar)
        bar = new MenuBar1;
    return bar;
}

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    // Inside the window on every desktop, where the main window gives it its place.
    setNativeMenuBar(false);

    // "Cmd" of the stored shortcuts is Ctrl here.
    FileMenu = makeMenu(this, "FileMenu", QStringLiteral("&File"));
    FileQuit = makeItem(FileMenu, "FileQuit", QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    FileQuit->setMenuRole(QAction::QuitRole);
    // Queued, so quit runs from the event loop after the action's trigger handling has returned,
    // not inside it.
    connect(FileQuit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    EditMenu = makeMenu(this, "EditMenu", QStringLiteral("&Edit"));
    EditUndo = makeItem(EditMenu, "EditUndo", QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    UntitledMenu0 = EditMenu->addSeparator();
    UntitledMenu0->setObjectName(QStringLiteral("UntitledMenu0"));
    EditCut = makeItem(EditMenu, "EditCut", QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy = makeItem(EditMenu, "EditCopy", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste = makeItem(EditMenu, "EditPaste", QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    EditClear = makeItem(EditMenu, "EditClear", QStringLiteral("Clear"));
    // Each lambda reads the focus widget when the item is triggered, not when the menu was built.
    connect(EditUndo, &QAction::triggered, this, [] { editFocused(Edit::Undo); });
    connect(EditCut, &QAction::triggered, this, [] { editFocused(Edit::Cut); });
    connect(EditCopy, &QAction::triggered, this, [] { editFocused(Edit::Copy); });
    connect(EditPaste, &QAction::triggered, this, [] { editFocused(Edit::Paste); });
    connect(EditClear, &QAction::triggered, this, [] { editFocused(Edit::Clear); });

    HelpMenu = makeMenu(this, "HelpMenu", QStringLiteral("Help"));
    HelpSetup = makeItem(HelpMenu, "HelpSetup", QStringLiteral("Setup Guides"));
    HelpEmailTech = makeItem(HelpMenu, "HelpEmailTech", QStringLiteral("Contact Customer Support"));
}

QAction *MenuBar1::item(const QString &name) const
{
    // findChild searches recursively and returns the first match, or null when nothing has that
    // name.
    return findChild<QAction *>(name);
}
