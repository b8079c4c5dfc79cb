#include "widgets/PopupMenu.h"
#include "widgets/WindowLayout.h"

#include "QtPrint.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kDevice = QStringLiteral("Argox OS-214 plus series PPLA - Using CUPS USB Backend");

// The tooltip follows the current row: the whole text while it shows elided, none while it
// fits, also when the field's width or the row's text changes.
TEST(PopupMenu, TheTooltipGivesTheCurrentRowWholeOnlyWhileItIsElided)
{
    QWidget window;
    window.resize(600, 100);
    QComboBox *popup = WindowLayout::popupMenu(&window, "printerPop", {0, 0, 256, 20}, kDevice + QStringLiteral("\rmm"), 0);
    ASSERT_NE(qobject_cast<PopupMenu *>(popup), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(popup->toolTip(), kDevice);
    popup->setCurrentIndex(1);
    EXPECT_EQ(popup->toolTip(), QString());
    popup->setItemText(1, kDevice);
    EXPECT_EQ(popup->toolTip(), kDevice) << "the current row's text changed in place";
    popup->resize(popup->fontMetrics().horizontalAdvance(kDevice) + 80, 20);
    EXPECT_EQ(popup->toolTip(), QString()) << "widened to fit";
}

} // namespace
