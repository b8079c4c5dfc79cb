/*
 * Tests the two install windows: the shared "Collecting" sheet shown inside a main window, and the
 * errors dialog that lists failures. Each test checks fixed sizes, positions, fonts and texts,
 * saves a screen grab, then closes the window so later tests start fresh.
 */
#include "admin/collectWindow.h"
#include "admin/errors.h"
#include "platform/PlatformWords.h"
#include "widgets/Label.h"
#include "widgets/ProgressWheel.h"

#include "AdminTestSupport.h"
#include "Artifacts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(CollectWindow, IsASharedWhiteSheetWithCentredTextAndWheel)
{
    QWidget mainWindow;
    mainWindow.resize(736, 420);
    mainWindow.show();

    // instance() hands back one shared sheet each time it is asked until that sheet is closed.
    collectWindow *sheet = collectWindow::instance();
    EXPECT_EQ(collectWindow::instance(), sheet);
    sheet->ShowWithin(&mainWindow);
    sheet->loader()->startAnimation();
    // The "\r" breaks become "\n" in the label (checked below), while text() keeps the string as
    // it was set.
    sheet->setText("Installing Updated Driver\r\rPlease Wait");

    EXPECT_EQ(sheet->size(), QSize(438, 132));
    EXPECT_EQ(sheet->windowTitle(), "Collecting");
    EXPECT_EQ(sheet->parentWidget(), &mainWindow);
    EXPECT_EQ(sheet->palette().color(QPalette::Window), QColor(255, 255, 255));
    // Label centre: 65 + 308/2 = 219, half the sheet's 438 width.
    EXPECT_EQ(sheet->StaticText1()->geometry(), QRect(65, 14, 308, 64));
    EXPECT_EQ(sheet->StaticText1()->text(), "Installing Updated Driver\n\nPlease Wait");
    EXPECT_EQ(sheet->StaticText1()->font().pixelSize(), 16);
    EXPECT_TRUE(sheet->StaticText1()->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(sheet->text(), "Installing Updated Driver\r\rPlease Wait");
    // Wheel centre: 195 + 48/2 = 219, the same centre as the label.
    EXPECT_EQ(sheet->loader()->geometry(), QRect(195, 85, 48, 31));
    EXPECT_TRUE(sheet->loader()->isSpinning());
    TestSupport::saveGrab(sheet, "collectWindow");

    // Showing it again leaves it as it is; closing it ends the shared instance.
    sheet->ShowWithin(&mainWindow);
    EXPECT_EQ(sheet->text(), "Installing Updated Driver\r\rPlease Wait");
    sheet->close();
    // Once closed, no instance exists; the next instance() call makes a new sheet with its default
    // text.
    EXPECT_FALSE(collectWindow::exists());
    QCoreApplication::processEvents();
    EXPECT_EQ(collectWindow::instance()->text(), "Collecting Printer Information\r\rPlease Wait");
    // Closes the new sheet so it does not carry over into later tests.
    collectWindow::instance()->close();
}

TEST(ErrorsWindow, ListsRowsUnderItsHeadingAndClosesOnReturn)
{
    errors window;
    // The application's title, as every window of its own has.
    EXPECT_EQ(window.windowTitle(), PlatformWords::kApplicationName);
    EXPECT_EQ(window.size(), QSize(600, 400));
    EXPECT_EQ(window.Label1()->text(), "The following errors were encountered while installing the driver.");
    EXPECT_EQ(window.Listbox1()->geometry(), QRect(20, 52, 560, 296));
    EXPECT_EQ(window.PushButton1()->geometry(), QRect(440, 360, 140, 20));
    // "&&" shows one ampersand; a single one would mark a shortcut letter.
    EXPECT_EQ(window.PushButton1()->text(), "Close && Quit");
    EXPECT_TRUE(window.PushButton1()->isDefault());

    // Fourteen rows of 30 px make 420 px, more than the list's 296 px, so the scroll bar must
    // show.
    for (int i = 1; i <= 14; ++i)
        window.Listbox1()->addItem(QStringLiteral("Could not copy updated part %1").arg(i));
    bool closedByReturn = false;
    // exec() runs its own event loop, so the checks run from a zero timer inside it; Return
    // triggers the default button, which ends exec() with Accepted.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(window.Listbox1()->visualItemRect(window.Listbox1()->item(0)).height(), 30);
        EXPECT_TRUE(window.Listbox1()->verticalScrollBar()->isVisible());
        TestSupport::saveGrab(&window, "errors");
        QTest::keyClick(&window, Qt::Key_Return);
        closedByReturn = !window.isVisible();
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(closedByReturn);
}

} // namespace
