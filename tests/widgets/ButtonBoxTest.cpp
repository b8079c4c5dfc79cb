/*
 * Tests MainMod::gradient on bare images and pictures, and ButtonBox inside a real shown window.
 * Host builds a white 200 x 80 window holding one 120 x 30 button. It connects the button's six
 * signals so that each appends its name to events, and it drives the pointer through the window
 * handle so that Qt itself decides enter, leave and grabs. The looks are checked by grabbing the
 * button and comparing chosen pixels with near(), which allows a per-channel tolerance. The
 * behaviour is checked by comparing the recorded signal names in order. App::instance()->isActive
 * is shared state, which Host sets on entry and restores on exit.
 */
#include "widgets/ButtonBox.h"
#include "widgets/Gradient.h"

#include "Artifacts.h"
#include "QtPrint.h"
#include "app/App.h"

#include <QPainter>
#include <QPicture>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A shown window holding one 120 x 30 button, recording what the button raises.
struct Host {
    Host()
    {
        window.resize(200, 80);
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(QColor(0xFF, 0xFF, 0xFF)));
        button = new ButtonBox(&window);
        button->setGeometry(40, 25, 120, 30);
        button->text = QStringLiteral("Continue");
        // Each pair holds a member-function pointer to a signal and the name to record. The braced
        // list deduces its element type from the first std::pair.
        for (auto [signal, name] : {std::pair{&ButtonBox::Action, "Action"}, {&ButtonBox::MouseDown, "MouseDown"},
                                    {&ButtonBox::MouseEnter, "MouseEnter"}, {&ButtonBox::MouseExit, "MouseExit"},
                                    {&ButtonBox::MouseUp, "MouseUp"}, {&ButtonBox::Open, "Open"}}) {
            // The name is copied into a QString captured by value, so the lambda does not hold the
            // loop's const char*.
            QObject::connect(button, signal, [this, n = QString(name)] { events << n; });
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Hover looks depend on the application being active. The destructor restores this because
        // one test switches it off.
        App::instance()->isActive = true;
        // Qt drops a move to where the pointer already is: start from a known place.
        move(QPoint(0, 0));
        move(QPoint(1, 1));
        // Whatever the settling moves raised is dropped, and Open is put back so that every
        // expected list starts with it.
        events.clear();
        events << QStringLiteral("Open");
    }
    ~Host() { App::instance()->isActive = true; }

    QImage shot(const QString &name) { return TestSupport::saveGrab(button, name); }

    // Real pointer input through the window, so that Qt decides enter, leave and grabs.
    static constexpr QPoint kCentre{100, 40};
    static constexpr QPoint kOutside{5, 5};
    // Events go to the QWindow rather than to the widget, so Qt's own routing produces enter,
    // leave and mouse grabs.
    void move(QPoint at) { QTest::mouseMove(window.windowHandle(), at); }
    void press(QPoint at) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at); }
    void release(QPoint at) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at); }

    QWidget window;
    ButtonBox *button;
    QStringList events;
};

// True when the colours differ by at most `tolerance` in every channel.
::testing::AssertionResult near(const QColor &actual, const QColor &expected, int tolerance = 3)
{
    // Alpha is not compared: only the red, green and blue channels must each lie within the
    // tolerance.
    const bool ok = std::abs(actual.red() - expected.red()) <= tolerance
                    && std::abs(actual.green() - expected.green()) <= tolerance
                    && std::abs(actual.blue() - expected.blue()) <= tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not near "
                                         << expected.name().toStdString();
}

// Whether any pixel of the picture has this colour (within a small tolerance).
bool contains(const QImage &image, const QColor &colour)
{
    // Linear scan that stops at the first match, with a looser tolerance of 8 per channel so that
    // blended text pixels can still match.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), colour, 8))
                return true;
    return false;
}

TEST(Gradient, RowsRunFromTheTopColourToTheBottomColour)
{
    QImage target(10, 100, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    {
        QPainter g(&target);
        // The last argument is 0 here. The next test, which passes 20, shows that this value
        // rounds the corners.
        MainMod::gradient(g, QColor(0, 0, 200), QColor(200, 100, 0), 0);
    }
    EXPECT_EQ(target.pixelColor(5, 0), QColor(0, 0, 200));
    // The rows blend by y / height rather than y / (height - 1). At y = 50 of 100 the colour is
    // halfway: (100, 50, 100). At y = 99 it is (200 * 0.99, 100 * 0.99, 200 - 198) = (198, 99, 2),
    // so the bottom colour itself is never reached.
    EXPECT_EQ(target.pixelColor(5, 50), QColor(100, 50, 100));
    EXPECT_EQ(target.pixelColor(5, 99), QColor(198, 99, 2));
}

TEST(Gradient, OnlyTheRoundedRectangleIsFilled)
{
    QImage target(40, 40, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    {
        QPainter g(&target);
        MainMod::gradient(g, QColor(10, 10, 10), QColor(10, 10, 10), 20);
    }
    // With rounding 20, the top-left pixel falls outside the curve, while the middle of the top
    // edge at (20, 0) is fully opaque.
    EXPECT_EQ(target.pixelColor(0, 0).alpha(), 0) << "the corner is cut";
    EXPECT_EQ(target.pixelColor(20, 0).alpha(), 255);
    EXPECT_EQ(target.pixelColor(20, 20), QColor(10, 10, 10));
}

TEST(Gradient, AnEmptyTargetDrawsNothing)
{
    // A picture records every drawing command: an empty target must add none.
    QPicture untouched;
    {
        QPainter g(&untouched);
    }
    QPicture drawn;
    {
        QPainter g(&drawn);
        MainMod::gradient(g, Qt::red, Qt::blue, 5);
    }
    // Equal byte sizes mean that the gradient call recorded no commands into the picture.
    EXPECT_EQ(drawn.size(), untouched.size());

    QImage target(10, 10, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    {
        QPainter g(&target);
        // The last two arguments are made negative in turn. Neither call may touch any pixel of
        // the image.
        MainMod::gradient(g, Qt::red, Qt::blue, 5, 0, 0, 10, -2);
        MainMod::gradient(g, Qt::red, Qt::blue, 5, 0, 0, -2, 10);
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(target.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

TEST(ButtonBox, TheDefaultsPaintTheNormalButtonPreset)
{
    Host h;
    const QImage image = h.shot("ButtonBox-normal");
    // Row 0 and row 29 are the top and bottom edges of the 30-pixel-high button, so both are
    // border pixels. The pixels at (4, 2) and (4, 27) sit just inside, at the gradient's ends.
    EXPECT_TRUE(near(image.pixelColor(60, 0), QColor(0x99, 0x99, 0x99))) << "border";
    EXPECT_TRUE(near(image.pixelColor(60, 29), QColor(0x99, 0x99, 0x99))) << "border";
    EXPECT_TRUE(near(image.pixelColor(4, 2), QColor(0xFE, 0xFE, 0xFE), 2)) << "top of the gradient";
    EXPECT_TRUE(near(image.pixelColor(4, 27), QColor(0xF3, 0xF5, 0xF3), 2)) << "bottom of the gradient";
    EXPECT_TRUE(contains(image, QColor(0x42, 0x3E, 0x3E))) << "text colour";
    EXPECT_EQ(h.button->textFont, "System");
    EXPECT_EQ(h.button->textSize, 12);
    // The preset leaves textInset false.
    EXPECT_FALSE(h.button->textInset) << "the preset draws no shadow";
}

TEST(ButtonBox, TheDefaultButtonIsBlueAndItsPressedGradientRunsTheOtherWay)
{
    Host h;
    h.button->isDefault = true;
    const QImage normal = h.shot("ButtonBox-default");
    EXPECT_TRUE(near(normal.pixelColor(60, 0), QColor(0x13, 0x75, 0xE3))) << "border";
    EXPECT_TRUE(near(normal.pixelColor(4, 2), QColor(0x2D, 0x94, 0xFA), 3));
    EXPECT_TRUE(near(normal.pixelColor(4, 27), QColor(0x24, 0x7D, 0xF9), 3));
    EXPECT_TRUE(contains(normal, QColor(0xFF, 0xFF, 0xFF))) << "white text";

    h.move(Host::kCentre);
    h.press(Host::kCentre);
    const QImage pressed = h.shot("ButtonBox-default-down");
    // The pressed top, #247CF9, is close to the unpressed bottom, #247DF9, and the reverse holds
    // at the bottom, so the pressed gradient runs the other way.
    EXPECT_TRUE(near(pressed.pixelColor(4, 2), QColor(0x24, 0x7C, 0xF9), 3));
    EXPECT_TRUE(near(pressed.pixelColor(4, 27), QColor(0x2D, 0x93, 0xFA), 3));
    // The release ends the pressed state and the mouse grab before Host is destroyed.
    h.release(Host::kCentre);
}

TEST(ButtonBox, EachLookIsDrawnFromItsOwnColours)
{
    Host h;
    // With UseDefaultColors off, the colour fields below are used. Each look's start and end are
    // set equal, so any row shows that look's flat colour.
    h.button->UseDefaultColors = false;
    h.button->fillColour = QColor(0xC0, 0xC0, 0xC0);
    h.button->endColour = QColor(0xC0, 0xC0, 0xC0);
    h.button->highlightColour = QColor(0x20, 0xA0, 0x20);
    h.button->overEndColour = QColor(0x20, 0xA0, 0x20);
    h.button->mouseDownColour = QColor(0xA0, 0x20, 0x20);
    h.button->downEndColour = QColor(0xA0, 0x20, 0x20);
    h.button->textInset = true;

    EXPECT_TRUE(near(h.shot("ButtonBox-custom-normal").pixelColor(4, 15), QColor(0xC0, 0xC0, 0xC0)));
    h.move(Host::kCentre);
    // Asserted so that the hover grab cannot pass by accident when Qt raised no enter.
    ASSERT_TRUE(h.button->mouseOver);
    EXPECT_TRUE(near(h.shot("ButtonBox-custom-over").pixelColor(4, 15), QColor(0x20, 0xA0, 0x20)));
    h.press(Host::kCentre);
    EXPECT_TRUE(near(h.shot("ButtonBox-custom-down").pixelColor(4, 15), QColor(0xA0, 0x20, 0x20)));
    // Dragged out while pressed: the normal look.
    h.move(Host::kOutside);
    EXPECT_TRUE(near(h.shot("ButtonBox-custom-dragged-out").pixelColor(4, 15), QColor(0xC0, 0xC0, 0xC0)));
    h.release(Host::kOutside);
}

TEST(ButtonBox, HoverAndPressedLooksOfThePreset)
{
    Host h;
    h.move(Host::kCentre);
    const QImage over = h.shot("ButtonBox-over");
    // The preset's hover fill is flat #FEFEFE: the bottom no longer darkens.
    EXPECT_TRUE(near(over.pixelColor(4, 27), QColor(0xFE, 0xFE, 0xFE), 2));
    h.press(Host::kCentre);
    const QImage down = h.shot("ButtonBox-down");
    EXPECT_TRUE(near(down.pixelColor(4, 2), QColor(0xF2, 0xF4, 0xF2), 2));
    h.release(Host::kCentre);
}

TEST(ButtonBox, AnInactiveApplicationShowsTheNormalFillUnderThePointer)
{
    Host h;
    App::instance()->isActive = false;
    h.move(Host::kCentre);
    // The bottom pixel keeps the normal preset's #F3F5F3, not the flat hover #FEFEFE seen in the
    // hover test.
    EXPECT_TRUE(near(h.shot("ButtonBox-over-inactive").pixelColor(4, 27), QColor(0xF3, 0xF5, 0xF3), 2));
}

TEST(ButtonBox, AClickRaisesItsEventsInOrderAndEndsInTheNormalLook)
{
    Host h;
    h.move(Host::kCentre);
    h.press(Host::kCentre);
    h.release(Host::kOutside);
    // MouseUp comes after Action, and MouseExit comes last because the pointer ended outside.
    EXPECT_EQ(h.events, QStringList({"Open", "MouseEnter", "MouseDown", "Action", "MouseUp", "MouseExit"}))
        << "a release outside the button still acts";
    EXPECT_FALSE(h.button->mouseOver);
    EXPECT_FALSE(h.button->mouseIsDown);
}

TEST(ButtonBox, ThePointerLeavingRaisesMouseExit)
{
    Host h;
    h.move(Host::kCentre);
    h.move(Host::kOutside);
    EXPECT_EQ(h.events, QStringList({"Open", "MouseEnter", "MouseExit"}));
    EXPECT_FALSE(h.button->mouseOver);
}

TEST(ButtonBox, ADisabledButtonRefusesPressesButReportsThePointer)
{
    Host h;
    h.button->setEnabled(false);
    const QImage image = h.shot("ButtonBox-disabled");
    h.move(Host::kCentre);
    h.press(Host::kCentre);
    h.release(Host::kCentre);
    h.move(Host::kOutside);
    // Enter and exit are still raised, but the press and the release raise nothing.
    EXPECT_EQ(h.events, QStringList({"Open", "MouseEnter", "MouseExit"}));
    // Drawn 50 points more transparent over the white window.
    EXPECT_TRUE(near(image.pixelColor(60, 0), QColor(0xCC, 0xCC, 0xCC), 3));
}

TEST(ButtonBox, AFailingActionHandlerIsDroppedAndMouseUpIsNotRaised)
{
    Host h;
    // Connected after Host's recorder, so Action is recorded first and then this handler throws.
    // The button must absorb the exception, skip MouseUp and still clear mouseIsDown.
    QObject::connect(h.button, &ButtonBox::Action, [] { throw std::runtime_error("owner failed"); });
    h.move(Host::kCentre);
    h.press(Host::kCentre);
    h.release(Host::kCentre);
    EXPECT_EQ(h.events, QStringList({"Open", "MouseEnter", "MouseDown", "Action"}));
    EXPECT_FALSE(h.button->mouseIsDown);
}

TEST(ButtonBox, PushRaisesMouseUpThenAction)
{
    Host h;
    // Drops the leading Open so that only what push() raises is compared.
    h.events.clear();
    h.button->push();
    EXPECT_EQ(h.events, QStringList({"MouseUp", "Action"}));
}

TEST(ButtonBox, AnUntitledTextTakesTheTrimmedCaption)
{
    struct Case {
        QString text, caption, expected;
    };
    // "Untitled" matches in any case, and so does empty text. A caption that trims to nothing
    // leaves the text as it was, and other text is never replaced.
    const std::vector<Case> cases = {
        {"Untitled", "  Install  ", "Install"},
        {"", " Quit", "Quit"},
        {"untitled", "   ", "untitled"},
        {"Keep", "Other", "Keep"},
    };
    for (const Case &c : cases) {
        ButtonBox button;
        button.resize(80, 20);
        button.text = c.text;
        button.Caption = c.caption;
        // Grabbing paints the button, and the text is checked only after that paint.
        button.grab();
        EXPECT_EQ(button.text, c.expected) << c.text.toStdString() << " / " << c.caption.toStdString();
    }
}

TEST(ButtonBox, TheSelectedTabIsUnderlinedUnlessThereIsNoBorder)
{
    // Without a fill the underline stands out from the white window behind.
    Host h;
    h.button->UseDefaultColors = false;
    h.button->hasBackColour = false;
    h.button->borderColour = QColor(0x30, 0x30, 0x30);
    h.button->endColour = QColor(0xE0, 0x10, 0x10);
    h.button->isTab = true;
    h.button->Index = 2;
    h.button->selected = 2;
    // Index equals selected, so the bottom row 29 is drawn in endColour. With selected at 1, the
    // same row shows the border colour instead.
    EXPECT_TRUE(near(h.shot("ButtonBox-tab-selected").pixelColor(60, 29), QColor(0xE0, 0x10, 0x10)));
    h.button->selected = 1;
    EXPECT_TRUE(near(h.shot("ButtonBox-tab").pixelColor(60, 29), QColor(0x30, 0x30, 0x30)));
    h.button->selected = 2;
    h.button->borderWidth = 0;
    // With no border, the bottom row shows the white window behind the button.
    EXPECT_TRUE(near(h.shot("ButtonBox-tab-no-border").pixelColor(60, 29), QColor(0xFF, 0xFF, 0xFF)));
}

TEST(ButtonBox, PopupTriangleAndPicture)
{
    Host h;
    h.button->popupMenu = true;
    h.button->hasImage = true;
    h.button->text.clear();
    h.button->buttonImage = QImage(16, 16, QImage::Format_ARGB32);
    h.button->buttonImage.fill(QColor(0xE0, 0x10, 0x10));
    const QImage image = h.shot("ButtonBox-popup-image");
    // The button is 120 x 30, so its middle is at (60, 15), where the red 16 x 16 picture lands.
    EXPECT_TRUE(near(image.pixelColor(60, 15), QColor(0xE0, 0x10, 0x10)));
    // (117, 27) lies near the bottom-right corner, where the popup triangle is drawn in the text
    // colour. The wide tolerance of 40 allows for edge blending.
    EXPECT_TRUE(near(image.pixelColor(117, 27), QColor(0x42, 0x3E, 0x3E), 40)) << "triangle";
}

TEST(ButtonBox, AZeroSizedButtonPaintsNothing)
{
    // Each size has a zero width or a zero height. Any pixel that is not the green host background
    // fails the test.
    for (const QSize size : {QSize(0, 0), QSize(50, 0), QSize(0, 20)}) {
        QWidget host;
        host.resize(60, 30);
        host.setAutoFillBackground(true);
        host.setPalette(QPalette(QColor(0, 255, 0)));
        auto *button = new ButtonBox(&host);
        button->setGeometry(QRect(QPoint(5, 5), size));
        button->Caption = QStringLiteral("Go");
        // Grabbing the host paints its children, so a stray stroke from the button would show in
        // the image.
        const QImage image = host.grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixelColor(x, y), QColor(0, 255, 0)) << size.width() << "x" << size.height() << " at "
                                                                     << x << "," << y;
    }
}

} // namespace
