#include "widgets/SegmentedControl.h"

#include "platform/InputDrop.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Presses `button` as a screen reader does and lets its click run out on the button's timer.
void pressAccessibly(QAbstractButton *button)
{
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(access && access->actionInterface());
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(button->isDown()) << "the press did not begin";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isDown(); }, 10000));
}

} // namespace

// A segment pressed through the accessibility interface during a wait: neither the control
// nor its group reports a click, no button changes, and the choice stays; a check box in
// the same window keeps its state too. After the wait the same press chooses.
TEST(SegmentedControl, AnAccessibilityPressDuringAWaitKeepsTheChoice)
{
    QWidget window;
    window.resize(200, 80);
    SegmentedControl control(&window);
    control.resize(160, 24);
    control.appendSegment(QStringLiteral("Peel"), 80);
    control.appendSegment(QStringLiteral("Rewind"), 80);
    control.setSelectedIndex(0);
    QCheckBox box(QStringLiteral("Shared"), &window);
    box.move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(&control, &SegmentedControl::segmentClicked);
    int toggles = 0;
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(control.segment(0)),
                               static_cast<QAbstractButton *>(control.segment(1)),
                               static_cast<QAbstractButton *>(&box)})
        QObject::connect(b, &QAbstractButton::toggled, [&] { ++toggles; });
    {
        const InputDrop busy;
        pressAccessibly(control.segment(1));
        pressAccessibly(&box);
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_EQ(toggles, 0);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(control.selectedIndex(), 0);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(clicked.count(), 0);

    pressAccessibly(control.segment(1));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 1);
    EXPECT_EQ(control.selectedIndex(), 1);
}
