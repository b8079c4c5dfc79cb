/*
 * Checks the main window's menu bar and how presses drag the window. The help items hand their
 * URLs to a captured handler instead of opening them. Each named item must have its text and
 * shortcut, and the edit items must act on the focused field. Presses on the background move the
 * window once dragging is applied, but presses on the controls passed in, here the tab bar, do
 * not, and turning moving off stops them again.
 */
#include "WindowFixture.h"

#include "app/FullDrag.h"
#include "app/MenuBar1.h"
#include "platform/Notifier.h"
#include "widgets/GridDisplayListbox.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>

namespace {

using WindowMenuTest = MainWindowTest;

TEST_F(WindowMenuTest, HelpItemsOpenTheHelpPageAndAMailToSupport)
{
    // The help page's URL is this base plus "tolvane-driver/help/", and the mail link is "mailto:"
    // plus the support address.
    const ScopedEnvironment base("TOLVANE_WEB_BASE", "http://127.0.0.1:8080/");
    const ScopedEnvironment support("TOLVANE_SUPPORT_ADDRESS", "help@example.test");
    QStringList opened;
    // Catches the two URLs in the order the items are triggered; the handler is cleared right
    // after the triggers.
    Notifier::setUrlHandler([&](const QString &url) { opened << url; });
    MenuBar1 *bar = MenuBar1::instance();
    bar->HelpSetup->trigger();
    bar->HelpEmailTech->trigger();
    Notifier::setUrlHandler(nullptr);
    EXPECT_EQ(opened, QStringList({QStringLiteral("http://127.0.0.1:8080/tolvane-driver/help/"),
                                   QStringLiteral("mailto:help@example.test")}));
}

TEST_F(WindowMenuTest, TheWindowsMenuBarIsTheApplicationsWithItsItems)
{
    MenuBar1 *bar = MenuBar1::instance();
    // The application's one menu bar belongs to the main window.
    EXPECT_EQ(bar->window(), window);
    const struct {
        const char *name;
        const char *text;
        QKeySequence shortcut;
    } items[] = {
        {"FileQuit", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"EditUndo", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"EditCut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"EditCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"EditPaste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"EditClear", "Clear", QKeySequence()},
        {"HelpSetup", "Setup Guides", QKeySequence()},
        {"HelpEmailTech", "Contact Customer Support", QKeySequence()},
    };
    // Each item is looked up by its object name; an item with no shortcut must compare equal to an
    // empty key sequence.
    for (const auto &item : items) {
        const QAction *action = bar->item(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromLatin1(item.text)) << item.name;
        EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
    }
    // The untitled item is a separator and has no shortcut.
    EXPECT_TRUE(bar->UntitledMenu0->isSeparator());
    EXPECT_TRUE(bar->UntitledMenu0->shortcut().isEmpty());
}

TEST_F(WindowMenuTest, EditItemsWorkOnTheFocusedField)
{
    auto *field = qobject_cast<QLineEdit *>(window->control("EditField3"));
    ASSERT_NE(field, nullptr);
    // The field has to be visible to take the focus, so its page is shown first.
    window->PagePanel3->setCurrentIndex(7);
    window->activateWindow();
    field->setFocus();
    // Lets the activation and the focus take effect before checking them.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    field->selectAll();
    MenuBar1::instance()->EditClear->trigger();
    EXPECT_EQ(field->text(), QString());
    MenuBar1::instance()->EditUndo->trigger();
    // Undo brings back the field's starting text, "My Printer", which Clear removed.
    EXPECT_EQ(field->text(), QStringLiteral("My Printer"));
}

TEST_F(WindowMenuTest, TheBackgroundMovesTheWindowButTheTabBarKeepsItsPresses)
{
    // Before dragging is applied, a press on the title strip does not move the window.
    EXPECT_FALSE(FullDrag::pressMovesWindow(window, {5, 20}));
    // The tab bar is passed as a control that keeps its own presses.
    FullDrag::applyToWindow(window, {window->MainTabs});
    const struct {
        QPoint at;
        bool moves;
    } cases[] = {
        {{5, 20}, true},      // title strip
        {{5, 300}, true},     // content below the wizard's page
        {{300, 100}, true},   // over a label of the first page
        {{120, 60}, false},   // the tab bar
        {{700, 60}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FullDrag::pressMovesWindow(window, c.at), c.moves) << c.at.x() << ", " << c.at.y();

    // Turning moving off makes even the title strip keep its presses.
    FullDrag::setMovable(window, false);
    EXPECT_FALSE(FullDrag::pressMovesWindow(window, {5, 20}));
    // Null windows and controls are skipped.
    FullDrag::applyToWindow(nullptr, {nullptr});
}

} // namespace
