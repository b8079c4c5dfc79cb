#include "WindowFixture.h"

#include "Artifacts.h"
#include "CutControls.h"
#include "QtPrint.h"

#include "admin/Window1Admin.h"
#include "app/App.h"
#include "maintenance/MaintenanceTab.h"
#include "platform/Modifiers.h"
#include "settings/UtilityMod.h"
#include "widgets/GridDisplayListbox.h"

#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include "widgets/ProgressWheel.h"
#include "widgets/Rectangle.h"
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>
#include <QWindow>

#include <functional>

namespace {

using WindowLayoutTest = MainWindowTest;

// The window's height on a wizard page: 320 but for the taller and shorter pages.
int wizardHeight(int page)
{
    static const QMap<int, int> other = {{11, 383}, {14, 313}, {16, 383}};
    return other.value(page, 320);
}

QRect windowRect(Window1 *window, const char *name)
{
    const QWidget *w = window->control(QString::fromLatin1(name));
    return w ? QRect(w->mapTo(window, QPoint()), w->size()) : QRect();
}

::testing::AssertionResult colourNear(const QImage &image, QPoint at, QColor expected, int tolerance = 3)
{
    const QColor actual = image.pixelColor(at);
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << at.x() << ", " << at.y() << ") is "
                                         << actual.name().toStdString() << ", not " << expected.name().toStdString();
}

TEST_F(WindowLayoutTest, FrameControlsStandWhereTheLayoutPutsThem)
{
    const struct {
        const char *name;
        QRect rect;
    } cases[] = {
        {"mainPanel", {0, 43, 736, 657}},
        {"Rectangle1", {-1, 43, 738, 658}},
        {"checkingInstallLbl", {101, 63, 535, 130}},
        {"loadCanv", {325, 195, 83, 72}},
        {"unCompBtn", {326, 223, 82, 20}},
        {"MainTabs", {0, 43, 736, 40}},
        {"TabPanel1", {0, 83, 736, 602}},
        {"PagePanel3", {0, 83, 736, 592}},
        {"titleTxt", {10, 0, 266, 39}},
        {"makeLbl", {276, 3, 236, 34}},
        {"ListBox1", {782, 370, 292, 41}},
        {"ListBox2", {782, 285, 292, 41}},
        {"PopupMenu3", {782, 253, 80, 20}},
        {"advSettBtn", {782, 338, 134, 20}},
        {"BonjourControl1", {760, 7, 32, 32}},
        // Controls of the pages, placed through the frame's panels.
        {"startNextBtn", {318, 271, 100, 20}},
        {"printerPop", {239, 155, 256, 20}},
        {"maintTestBtn", {419, 141, 171, 28}},
        {"Rectangle6", {-1, 534, 738, 150}},
        {"port", {199, 96, 391, 20}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(windowRect(window, c.name), c.rect) << c.name;

    EXPECT_EQ(window->width(), 736);
    EXPECT_EQ(window->height(), 316);
    EXPECT_EQ(window->mainPanel->currentIndex(), 0);
    EXPECT_EQ(window->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(window->PagePanel3->count(), 24);
    EXPECT_EQ(window->TabPanel1->widget(2), window->control("maintenanceTab"));
    EXPECT_TRUE(window->loadCanv->isVisibleTo(window->Rectangle1));
    EXPECT_FALSE(window->unCompBtn->isVisibleTo(window->Rectangle1));
    EXPECT_FALSE(window->unCompBtn->isEnabled());
    EXPECT_FALSE(window->advSettBtn->isVisibleTo(window));
    EXPECT_FALSE(Window1Admin::shared().tmPoller()->isActive());
    EXPECT_EQ(Window1Admin::shared().tmPoller()->interval(), 10);
    EXPECT_FALSE(window->IPCheckTimer->isActive());
    EXPECT_EQ(window->IPCheckTimer->interval(), 1000);
    EXPECT_EQ(window->MainTabs->itemCount(), 3);
    EXPECT_EQ(window->MainTabs->selectedCell(), 0);
}

TEST_F(WindowLayoutTest, TitleStripTabBarAndContentHaveTheirColours)
{
    const QImage image = grabWindow();
    EXPECT_TRUE(colourNear(image, {5, 20}, QColor(0x327BBC)));
    // The white line at 70 % transparency over the strip's blue.
    EXPECT_TRUE(colourNear(image, {5, 42}, QColor(0x70, 0xA2, 0xD0)));
    // The selected Install cell merges with the content; the Maintenance cell is dark;
    // every cell has the dark top line.
    EXPECT_TRUE(colourNear(image, {220, 75}, QColor(0xFAFAFA)));
    EXPECT_TRUE(colourNear(image, {700, 75}, QColor(0x2D3136)));
    EXPECT_TRUE(colourNear(image, {600, 43}, QColor(40, 44, 49)));
    EXPECT_TRUE(colourNear(image, {220, 43}, QColor(40, 44, 49)));
    EXPECT_TRUE(colourNear(image, {5, 300}, QColor(0xFAFAFA)));
    // The title labels are white on the strip.
    EXPECT_EQ(window->titleTxt->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(window->makeLbl->palette().color(QPalette::WindowText), QColor(Qt::white));

    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    ASSERT_TRUE(heightBecomes(Window1::kMaintenanceHeight));
    const QImage maintenance = grabWindow();
    EXPECT_TRUE(colourNear(maintenance, {220, 75}, QColor(0x2D3136)));
    EXPECT_TRUE(colourNear(maintenance, {700, 75}, QColor(0xFAFAFA)));
    // The printer chooser strip.
    EXPECT_TRUE(colourNear(maintenance, {5, 100}, QColor(0xE8E8E8)));
}

TEST_F(WindowLayoutTest, ScreenshotsOfEveryWizardPageAndTheMaintenanceTab)
{
    UtilityMod::SetDriverType();
    window->makeLbl->setText(QStringLiteral("For ") + App::instance()->driverType);
    // The pages as laid out: no page change (the printer page's would run a discovery).
    const QSignalBlocker noPageChange(window->PagePanel3);
    for (int page = 0; page < window->PagePanel3->count(); ++page) {
        window->PagePanel3->setCurrentIndex(page);
        window->setWindowHeight(wizardHeight(page));
        const QString name = window->PagePanel3->widget(page)->objectName();
        const QImage image = TestSupport::saveGrab(
            window, QStringLiteral("window-page-%1-%2").arg(page, 2, 10, QLatin1Char('0')).arg(name));
        EXPECT_EQ(image.size(), QSize(736, wizardHeight(page))) << name.toStdString();
    }

    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    ASSERT_TRUE(heightBecomes(Window1::kMaintenanceHeight));
    TestSupport::saveGrab(window, QStringLiteral("window-maintenance"));

    Modifiers::setForTesting(Modifiers::State{.option = true});
    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    ASSERT_TRUE(heightBecomes(Window1::kDebugHeight));
    TestSupport::saveGrab(window, QStringLiteral("window-maintenance-debug"));

    window->mainPanel->setCurrentIndex(1);
    TestSupport::saveGrab(window, QStringLiteral("window-status-screen"));
}

// On every wizard page, the Maintenance tab with and without its debug section and the status
// screen, no control is cut by the window's edge or by the panel it lies on.
TEST_F(WindowLayoutTest, NoControlShowsOnlyInPart)
{
    const QSignalBlocker noPageChange(window->PagePanel3);
    for (int page = 0; page < window->PagePanel3->count(); ++page) {
        window->PagePanel3->setCurrentIndex(page);
        window->setWindowHeight(wizardHeight(page));
        EXPECT_EQ(TestSupport::cutControls(window), QStringList())
            << window->PagePanel3->widget(page)->objectName().toStdString();
    }

    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    ASSERT_TRUE(heightBecomes(Window1::kMaintenanceHeight));
    EXPECT_EQ(TestSupport::cutControls(window), QStringList()) << "maintenance";
    Modifiers::setForTesting(Modifiers::State{.option = true});
    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    ASSERT_TRUE(heightBecomes(Window1::kDebugHeight));
    EXPECT_EQ(TestSupport::cutControls(window), QStringList()) << "maintenance with the debug section";
    window->mainPanel->setCurrentIndex(1);
    EXPECT_EQ(TestSupport::cutControls(window), QStringList()) << "status screen";
}

// Qt hands a window's size limits to the platform (on X11 to the window manager) each time
// they change. The offscreen platform answers each hand-over with a warning: that is where
// the test looks at the limits the window manager would get.
std::function<void()> *sizeHintsHandedOver = nullptr;
QtMessageHandler otherMessages = nullptr;

void watchSizeHints(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (sizeHintsHandedOver && text.contains(QLatin1String("propagateSizeHints")))
        (*sizeHintsHandedOver)();
    else
        otherMessages(type, context, text);
}

// The user cannot resize the window, and the window manager must never see it resizable, not
// even while the program changes its height: one that saw a range of heights would give the
// window a resize handle along its bottom, and some keep it once the range is gone.
TEST_F(WindowLayoutTest, TheHeightChangesWithoutTheWindowEverBecomingResizable)
{
    QWindow *handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    int handOvers = 0;
    QStringList ranges;
    std::function<void()> check = [&] {
        ++handOvers;
        const QSize min = handle->minimumSize();
        const QSize max = handle->maximumSize();
        if (min.width() < max.width() || min.height() < max.height())
            ranges << QStringLiteral("%1x%2 to %3x%4 at height %5")
                          .arg(min.width()).arg(min.height()).arg(max.width()).arg(max.height()).arg(window->height());
    };
    sizeHintsHandedOver = &check;
    otherMessages = qInstallMessageHandler(watchSizeHints);
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(otherMessages);
        sizeHintsHandedOver = nullptr;
    });

    const struct {
        const char *how;
        std::function<void()> change;
        int height;
    } cases[] = {
        {"taller at once", [this] { window->setWindowHeight(383); }, 383},
        {"shorter at once", [this] { window->setWindowHeight(313); }, 313},
        {"taller, animated", [this] { window->animateHeight(533); }, 533},
        {"shorter, animated", [this] { window->SmoothResize(320); }, 320},
        {"a change on its way overtaken",
         [this] {
             window->animateHeight(685);
             EXPECT_TRUE(QTest::qWaitFor([this] { return window->height() > 320; }));
             window->SmoothResize(316);
         },
         316},
        {"the Maintenance tab", [this] { window->MainTabs->setSelectedCell(Window1::kMaintenanceTab); },
         Window1::kMaintenanceHeight},
    };
    for (const auto &c : cases) {
        c.change();
        ASSERT_TRUE(heightBecomes(c.height)) << c.how;
        EXPECT_EQ(handle->minimumSize(), QSize(736, c.height)) << c.how;
        EXPECT_EQ(handle->maximumSize(), QSize(736, c.height)) << c.how;
        EXPECT_GT(handOvers, 0) << c.how;
        EXPECT_EQ(ranges, QStringList()) << c.how;
        ranges.clear();
        handOvers = 0;
    }
}

} // namespace
